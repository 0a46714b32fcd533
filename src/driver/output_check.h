#pragma once

#include <cstdio>

// Standard output goes out in large buffered blocks, so a write that fails
// (a full disk, an I/O error) fails inside whichever call filled the buffer,
// and the calls after it carry on as if nothing happened. The stream keeps
// its error indicator set; errno tells why only until some later call
// changes it. So the output is looked at after each stretch of writing.
class OutputCheck {
public:
    explicit OutputCheck(std::FILE* stream) : stream_(stream) {}

    // Notes why, the first time the stream is seen to have failed.
    void look();
    // Sends out what is still buffered and looks once more. The errno of the
    // first failure seen, or 0 when everything went out.
    int flushAndLook();

private:
    std::FILE* stream_;
    int error_ = 0;
};

// Says on standard error, once, that the output failed and why.
void reportFailedOutput(int error);
