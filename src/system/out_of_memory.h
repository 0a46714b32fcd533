#pragma once

#include <cstdio>
#include <cstdlib>
#include <exception>

// The companions end with a message and status 1 when memory runs out: they
// catch std::bad_alloc in main. But throwing it needs memory too, and when
// memory was already too short at start-up for the C++ runtime to set aside
// its reserve for exceptions, the throw itself fails and the runtime calls
// std::terminate with no exception at hand. This handler gives that case the
// same message; anything else that reaches std::terminate goes on to the
// runtime's own handler, which aborts, as a bug should.
namespace out_of_memory_detail {

inline const char* line = nullptr;
inline std::terminate_handler runtimeHandler = nullptr;

[[noreturn]] inline void onTerminate() {
    if (std::current_exception() == nullptr) {
        std::fputs(line, stderr);
        std::_Exit(1);
    }
    runtimeHandler();
    std::abort();
}

}  // namespace out_of_memory_detail

// `line` is the whole message, line break included, e.g.
// "hullview-points: out of memory\n".
inline void reportOutOfMemoryAtTerminate(const char* line) {
    out_of_memory_detail::line = line;
    out_of_memory_detail::runtimeHandler = std::set_terminate(out_of_memory_detail::onTerminate);
}
