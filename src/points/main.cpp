// hullview-points: writes a koord.txt of a named shape for hullview.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <string>

#include "system/out_of_memory.h"
#include "points/arguments.h"
#include "points/point_writer.h"
#include "points/shapes.h"
#include "language/language.h"

namespace {

// Exit status for a failed write or for memory running out; a command line that can't be used
// gives badUsage.
constexpr int failure = 1;
constexpr int badUsage = 2;
// The line for memory running out, in the language in use (a literal of the catalogue).
const char* outOfMemory() { return TR("hullview-points: out of memory\n").data(); }

int fail(const char* what, int error) {
    std::fprintf(stderr, "hullview-points: %s: %s\n", what, std::strerror(error));
    return failure;
}

// The errno of the failed write, or 0.
int writeUsage() {
    const std::string text = usageText();
    // fputs may only fill the stream's buffer, so a full disk may not show until the flush.
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    return errno;
}

int run(int argc, char** argv) {
    const std::span<char* const> args(argv + 1, argv + argc);
    const auto badLanguage = language::choose(args);
    // The line main handed over was taken while English was still in use; this one is in the
    // language just chosen, even when --lang was wrong.
    reportOutOfMemoryAtTerminate(outOfMemory());
    if (badLanguage) {
        std::fprintf(stderr, "hullview-points: %s\n", badLanguage->c_str());
        return badUsage;
    }
    Request request;
    std::string error;
    switch (parseArguments(args, request, error)) {
        case Parsed::help:
            // `why` keeps the errno before the calls that build and print the message can change
            // it.
            if (const int why = writeUsage(); why != 0) return fail(TR("cannot write the usage").data(), why);
            return 0;
        // parseArguments has already put the program's name in front, unlike choose, whose message
        // gets it above.
        case Parsed::bad: std::fprintf(stderr, "%s\n", error.c_str()); return badUsage;
        case Parsed::run: break;
    }
    if (const int why = writePoints(request, stdout); why != 0) return fail(TR("cannot write the points").data(), why);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Set before run does any work, so that a line is in place from the start.
    reportOutOfMemoryAtTerminate(outOfMemory());
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs(outOfMemory(), stderr);
        return failure;
    }
}
