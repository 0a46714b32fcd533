#include <unistd.h>

#include <cstdio>

#include "driver/output_check.h"
#include "driver/program.h"
#include "viewer/viewer.h"

int main(int argc, char** argv) {
    // The trace can run to millions of lines: buffer it in large blocks
    // unless someone is watching it on a terminal. The buffer is given, as
    // glibc keeps its own 4 KiB one and ignores the size when it is not.
    static char outputBuffer[1 << 20];
    if (!isatty(fileno(stdout))) std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);

    OutputCheck output(stdout);
    VertexArray array;
    const int status = prepareScene(array, output);
    // Everything printed so far must survive the process being ended from
    // the window.
    const int outputError = output.flushAndLook();
    if (outputError != 0) reportFailedOutput(outputError);
    if (status != 0) return status;
    // The window still opens when the output failed; closing it then comes
    // back here, to end the run with status 1, instead of freeglut ending the
    // process with 0.
    runViewer(argc, argv, outputError == 0 ? WindowClose::endsProgram : WindowClose::returns);
    return outputError == 0 ? 0 : 1;
}
