#include "viewer/viewer.h"

#include <cstdlib>

[[noreturn]] void runViewer(int, char**) {
    std::exit(0);  // placeholder until the viewer lands
}
