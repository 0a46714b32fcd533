// What fresh memory costs: maps MIB MiB of anonymous memory, has every page
// of it mapped at once (MADV_POPULATE_WRITE, as the program's prefault
// does), and unmaps it, on ordinary pages and on transparent huge pages
// (MADV_HUGEPAGE): right after the previous run of the same size, and
// again after a pause of PAUSE seconds.
//   fresh_pages MIB PAUSE
// Prints one line per case: the milliseconds to map and fill, and to unmap.
// On a virtual machine whose host takes back the guest's free memory in
// large blocks (free page reporting), huge pages freed a while ago must be
// backed by the host afresh, which ordinary pages, reused from small free
// blocks, seldom need.
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::size_t hugePage = std::size_t{2} << 20;

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool runOnce(const char* label, std::size_t bytes, bool huge) {
    const auto start = std::chrono::steady_clock::now();
    const std::size_t mapped = bytes + hugePage;
    void* block = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return false;
    const auto at = (reinterpret_cast<std::uintptr_t>(block) + hugePage - 1) / hugePage * hugePage;
    void* aligned = reinterpret_cast<void*>(at);
    madvise(aligned, bytes, huge ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
    if (madvise(aligned, bytes, MADV_POPULATE_WRITE) != 0) return false;
    const double filled = millisecondsSince(start);
    const auto unmapStart = std::chrono::steady_clock::now();
    munmap(block, mapped);
    std::printf("  %-36s map and fill %8.1f ms, unmap %6.1f ms\n", label, filled, millisecondsSince(unmapStart));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fresh_pages MIB PAUSE\n");
        return 2;
    }
    const std::size_t bytes = std::strtoull(argv[1], nullptr, 10) << 20;
    const unsigned pause = static_cast<unsigned>(std::atoi(argv[2]));
    bool ok = runOnce("4 KiB pages", bytes, false) && runOnce("4 KiB pages, again", bytes, false) &&
              runOnce("huge pages", bytes, true) && runOnce("huge pages, right after", bytes, true);
    sleep(pause);
    ok = ok && runOnce("huge pages, after the pause", bytes, true);
    sleep(pause);
    ok = ok && runOnce("4 KiB pages, after the pause", bytes, false);
    if (!ok) std::fprintf(stderr, "fresh_pages: the memory could not be mapped\n");
    return ok ? 0 : 1;
}
