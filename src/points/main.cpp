// hullview-points: writes a koord.txt of a named shape for hullview.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <span>
#include <string>

#include "system/out_of_memory.h"
#include "points/arguments.h"
#include "points/point_writer.h"
#include "points/shapes.h"

namespace {

constexpr int failure = 1;
constexpr int badUsage = 2;
constexpr const char* outOfMemory = "hullview-points: out of memory\n";

int fail(const char* what, int error) {
    std::fprintf(stderr, "hullview-points: %s: %s\n", what, std::strerror(error));
    return failure;
}

// The errno of the failed write, or 0.
int writeUsage() {
    const std::string text = usageText();
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    return errno;
}

int run(int argc, char** argv) {
    Request request;
    std::string error;
    switch (parseArguments(std::span<char* const>(argv + 1, argv + argc), request, error)) {
        case Parsed::help:
            if (const int why = writeUsage(); why != 0) return fail("cannot write the usage", why);
            return 0;
        case Parsed::bad: std::fprintf(stderr, "%s\n", error.c_str()); return badUsage;
        case Parsed::run: break;
    }
    if (const int why = writePoints(request, stdout); why != 0) return fail("cannot write the points", why);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    reportOutOfMemoryAtTerminate(outOfMemory);
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs(outOfMemory, stderr);
        return failure;
    }
}
