#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "points/shapes.h"

// What the command line asks for.
struct Request {
    Shape shape = Shape::uniform;
    std::uint32_t count = 0;
    std::uint64_t seed = 1;
    double scale = 1;
};

// The most points one file may hold; hullview counts them in a signed
// 32-bit integer and doubles its array's capacity past the count.
inline constexpr std::uint32_t largestCount = std::uint32_t{1} << 30;

enum class Parsed { run, help, bad };

// Reads the arguments after the program's name. `bad` comes with a one-line
// message (no line break) in `error`.
Parsed parseArguments(std::span<char* const> args, Request& request, std::string& error);

// The text of --help, line breaks included.
std::string usageText();
