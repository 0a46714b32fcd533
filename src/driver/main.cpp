#include <unistd.h>

#include <cstdio>

#include "driver/program.h"
#include "viewer/viewer.h"

int main(int argc, char** argv) {
    // The trace can run to millions of lines: buffer it in large blocks
    // unless someone is watching it on a terminal.
    if (!isatty(fileno(stdout))) std::setvbuf(stdout, nullptr, _IOFBF, 1 << 20);

    VertexArray array;
    const int status = prepareScene(array);
    // Everything printed so far must survive the process being ended from
    // the window.
    std::fflush(stdout);
    if (status != 0) return status;
    runViewer(argc, argv);
}
