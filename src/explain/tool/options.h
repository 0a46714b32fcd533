#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/language.h"

// hullview-explain's command line: what it takes, and its --help.

struct Options {
    std::string file = "koord.txt";
    std::optional<std::string> pictureDir;
    std::optional<std::string> page;
    bool help = false;
    // --grade FILE...: attempt files to grade instead, in a table with --csv
    bool grade = false;
    bool csv = false;
    std::vector<std::string> attempts;
    std::optional<language::Language> language;  // --lang's; the locale's without it
};

// The text of --help, in the language in use.
std::string_view usageText();

// Reads the command line into `options`; an error message when it is not usable.
std::optional<std::string> parseOptions(int argc, char** argv, Options& options);

