#pragma once

#include <optional>
#include <string>

// hullview-explain's command line: what it takes, and its --help.

struct Options {
    std::string file = "koord.txt";
    std::optional<std::string> pictureDir;
    std::optional<std::string> page;
    bool help = false;
};

// The text of --help.
extern const char* const usageText;

// Reads the command line into `options`; an error message when it is not usable.
std::optional<std::string> parseOptions(int argc, char** argv, Options& options);
