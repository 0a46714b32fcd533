/*
 * Holds the one buffer writeTrace fills; flushTrace writes out its first used bytes and empties
 * it.
 */
#include "hull/trace.h"

#include <cstdio>

std::FILE* traceStream = stdout;

namespace trace_detail {
char buffer[capacity];
std::size_t used = 0;
}  // namespace trace_detail

void flushTrace() {
    using namespace trace_detail;
    if (used > 0) fwrite_unlocked(buffer, 1, used, traceStream);
    used = 0;
}
