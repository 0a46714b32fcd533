#include "driver/output_check.h"

#include <cerrno>
#include <cstring>

void OutputCheck::look() {
    if (error_ != 0 || !std::ferror(stream_)) return;
    // A stream can fail without errno saying why; it is an I/O error then.
    error_ = errno != 0 ? errno : EIO;
}

int OutputCheck::flushAndLook() {
    // A failed flush sets the error indicator too; one that succeeds does
    // not clear what failed before it.
    std::fflush(stream_);
    look();
    return error_;
}

void reportFailedOutput(int error) {
    std::fprintf(stderr, "hullview: writing to standard output failed: %s\n", std::strerror(error));
}
