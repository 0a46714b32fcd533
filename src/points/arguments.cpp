/*
 * Turns the command line into a Request or an error message, and builds the text of --help. A help
 * flag anywhere wins; otherwise collect goes through the arguments once, reads --scale into the
 * request on the spot and sets the positional ones aside, and parsePositional then reads those by
 * their place. The parsers report failure as false with the reason in `error`, and the first
 * failure ends the work. The request may be partly filled by then, so it is to be used only after
 * Parsed::run.
 */
#include "points/arguments.h"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "language/format.h"
#include "language/language.h"

namespace {

constexpr std::string_view synopsis = "hullview-points SHAPE COUNT [SEED] [--scale S] [--lang sr|en]";

// The whole of `text` as a number of type T; false for anything else.
template <typename T>
bool parseWhole(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops without an error at the first character it can't use, so "12x" reads as 12
    // and only the comparison with `end` refuses it. Empty text, a leading '+' and, for unsigned
    // types, a '-' come back as errors in `ec`, as does a value too large for T.
    return ec == std::errc{} && ptr == end;
}

#if !defined(__cpp_lib_to_chars)
// A standard library without std::from_chars for floating point (libc++ 14,
// the WebAssembly build of the page): strtod, on the texts from_chars takes
// whole, which have no white space or '+' in front and are not hex.
template <>
bool parseWhole(std::string_view text, double& value) {
    if (text.empty() || text[0] == '+' || text.find_first_of(" \t\n\v\f\rxX") != std::string_view::npos) return false;
    // strtod needs a terminating null, which a string_view does not promise, hence the copy.
    const std::string whole(text);
    char* end = nullptr;
    value = std::strtod(whole.c_str(), &end);
    // Text that overflows, such as 1e999, passes here as infinity; parseScale's upper limit turns
    // it away.
    return end == whole.c_str() + whole.size();
}
#endif

bool parseCount(std::string_view text, Request& request, std::string& error) {
    std::uint64_t count = 0;
    // The range is checked in 64 bits before the narrowing, so 4294967297 is refused instead of
    // wrapping round to 1.
    if (parseWhole(text, count) && count >= 1 && count <= largestCount) {
        request.count = static_cast<std::uint32_t>(count);
        return true;
    }
    error = language::format(TR("COUNT must be a whole number from 1 to {0}, not '{1}'"), largestCount, text);
    return false;
}

bool parseSeed(std::string_view text, Request& request, std::string& error) {
    // Every 64-bit value is a valid seed, so the overflow check of from_chars is the whole range
    // check. For "12x" the 12 is already in request.seed when this fails.
    if (parseWhole(text, request.seed)) return true;
    error = language::format(TR("SEED must be a whole number from 0 to 18446744073709551615, not '{0}'"), text);
    return false;
}

bool parseScale(std::string_view text, Request& request, std::string& error) {
    double scale = 0;
    // the comparisons also turn away NaN
    if (parseWhole(text, scale) && scale >= smallestScale && scale <= largestScale) {
        request.scale = scale;
        return true;
    }
    error = language::format(TR("--scale must be a number from 1e-30 to 1e30, not '{0}'"), text);
    return false;
}

bool parseShape(std::string_view text, Request& request, std::string& error) {
    // findShape leaves request.shape as it was when the name is unknown.
    if (findShape(text, request.shape)) return true;
    error = language::format(TR("unknown shape '{0}'; see --help"), text);
    return false;
}

bool isHelp(std::string_view arg) {
    return arg == "--help" || arg == "-h";
}

// Sorts the arguments into positional ones and --scale; false on an
// unknown option or a --scale without its value.
bool collect(std::span<char* const> args, std::vector<std::string_view>& positional, Request& request,
             std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--scale") {
            // Checked before the ++i below, which would otherwise read past the last argument.
            if (i + 1 == args.size()) {
                error = TR("--scale needs a value");
                return false;
            }
            // The next argument is taken as the value whatever it looks like: "--scale --lang"
            // complains of the number '--lang'. When --scale is given twice, the later value
            // stays.
            if (!parseScale(args[++i], request, error)) return false;
        } else if (arg.starts_with("--scale=")) {
            // 8 is the length of "--scale=". With nothing after the '=', the empty text fails in
            // parseScale.
            if (!parseScale(arg.substr(8), request, error)) return false;
        } else if (const int taken = language::languageArguments(args, i); taken > 0) {
            // The loop's own ++i accounts for the remaining one: for "--lang sr", taken is 2 and i
            // moves by 1 here.
            i += taken - 1;  // read before, by language::fromArguments
        } else if (arg.starts_with("--")) {
            error = language::format(TR("unknown option '{0}'; see --help"), arg);
            return false;
        } else {
            // A single dash does not make an option, so "-5" lands here and is refused later as a
            // COUNT or SEED.
            positional.push_back(arg);
        }
    }
    return true;
}

bool parsePositional(const std::vector<std::string_view>& positional, Request& request, std::string& error) {
    // The number of arguments is checked first, so that the indexing below is valid.
    if (positional.size() < 2) {
        error = language::format(TR("usage: {0}; see --help"), synopsis);
        return false;
    }
    if (positional.size() > 3) {
        // Index 3 is the first argument after SEED.
        error = language::format(TR("too many arguments, from '{0}' on; see --help"), positional[3]);
        return false;
    }
    if (!parseShape(positional[0], request, error) || !parseCount(positional[1], request, error)) return false;
    // Without a third argument the seed keeps the default that Request gives it.
    return positional.size() < 3 || parseSeed(positional[2], request, error);
}

}  // namespace

Parsed parseArguments(std::span<char* const> args, Request& request, std::string& error) {
    // A pass of its own before any parsing, so that --help works even beside arguments that are
    // wrong, as in "--scale x --help".
    for (const char* arg : args) {
        if (isHelp(arg)) return Parsed::help;
    }
    std::vector<std::string_view> positional;
    // Options are read before the positional arguments, so a bad option is reported ahead of a bad
    // shape or count.
    if (!collect(args, positional, request, error) || !parsePositional(positional, request, error)) {
        error = "hullview-points: " + error;
        return Parsed::bad;
    }
    return Parsed::run;
}

std::string usageText() {
    std::string text = language::format(TR("usage: {0}\n"), synopsis);
    text += TR("Writes COUNT points of SHAPE to standard output as a koord.txt for\n"
               "hullview, one \"x y\" per line. The same SEED (default 1) gives the same\n"
               "file on every machine.\n"
               "\n"
               "Shapes, in the box (100, 100)-(900, 600), which hullview's window frames\n"
               "and which keeps clear of its axes:\n");
    for (const ShapeInfo& s : allShapes()) {
        // Pads names to 13 columns, so the descriptions line up with those of the options below:
        // "disc" gets 9 spaces, "unit-square" 2. The subtraction is unsigned, so a name must not
        // be longer than 13 characters. The table holds the descriptions in English, and they are
        // translated here, when the language is known.
        text += "  " + std::string(s.name) + std::string(13 - std::string_view(s.name).size(), ' ') +
                std::string(language::translated(s.description)) + "\n";
    }
    text += TR("\n"
               "  COUNT        from 1 to 1073741824\n"
               "  SEED         from 0 to 18446744073709551615\n"
               "  --scale S    multiply the box and the shape in it by S, from 1e-30 to 1e30\n"
               "  --lang L     write messages in L: sr (Serbian, in Latin script) or en;\n"
               "               without it, as the locale says (LC_ALL, LC_MESSAGES, LANG):\n"
               "               Serbian for sr and sh, Cyrillic locales too, English otherwise\n"
               "  --help       print this text\n");
    return text;
}
