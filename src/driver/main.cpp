#include <unistd.h>

#include <cstdio>

#include "driver/program.h"
#include "viewer/viewer.h"

int main(int argc, char** argv) {
    // The trace can run to millions of lines: buffer it in large blocks
    // unless someone is watching it on a terminal. The buffer is given, as
    // glibc keeps its own 4 KiB one and ignores the size when it is not.
    static char outputBuffer[1 << 20];
    if (!isatty(fileno(stdout))) std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);

    VertexArray array;
    const int status = prepareScene(array);
    // Everything printed so far must survive the process being ended from
    // the window.
    std::fflush(stdout);
    if (status != 0) return status;
    runViewer(argc, argv);
}
