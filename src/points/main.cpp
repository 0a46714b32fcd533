// hullview-points: writes a koord.txt of a named shape for hullview.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "points/arguments.h"
#include "points/point_writer.h"
#include "points/shapes.h"

namespace {

bool writePoints(const Request& request) {
    Draws draws(request.seed);
    PointWriter writer(stdout);
    for (std::uint32_t i = 0; i < request.count; ++i) {
        if (!writer.write(nextPoint(request.shape, draws, request.scale))) return false;
    }
    return writer.finish();
}

}  // namespace

int main(int argc, char** argv) {
    Request request;
    std::string error;
    switch (parseArguments(std::span<char* const>(argv + 1, argv + argc), request, error)) {
        case Parsed::help: std::fputs(usageText().c_str(), stdout); return std::fflush(stdout) == 0 ? 0 : 1;
        case Parsed::bad: std::fprintf(stderr, "%s\n", error.c_str()); return 2;
        case Parsed::run: break;
    }
    if (!writePoints(request)) {
        std::fprintf(stderr, "hullview-points: cannot write the points: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
