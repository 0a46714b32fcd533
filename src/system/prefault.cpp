/*
 * Trims a block to the whole pages inside it and passes that range to madvise, ignoring the
 * result.
 */
#include "system/prefault.h"

#if defined(__wasi__)

// WebAssembly's memory has no pages to map ahead: nothing to advise.
void prefaultPages(void*, std::size_t) noexcept {}

#else

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void prefaultPages(void* block, std::size_t bytes) noexcept {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    // With 4096-byte pages, 8192 bytes at address 5000 give 8192 to 12288.
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t last = (start + bytes) / page * page;
    // With no whole page inside, last can fall below first and the unsigned difference would wrap.
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
}

#endif
