#include <cstdio>

#include "driver/output_check.h"
#include "driver/program.h"
#include "viewer/viewer.h"

int main(int argc, char** argv) {
    // The trace, which can run to hundreds of megabytes, collects in its own
    // buffer and goes out in large writes (ConsoleTrace); everything else is
    // a line or two. So standard output keeps no buffer: each of those
    // writes goes straight out, not copied through a buffer first.
    std::setvbuf(stdout, nullptr, _IONBF, 0);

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
