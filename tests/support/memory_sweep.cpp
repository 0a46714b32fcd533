#include "support/memory_sweep.h"

#include <csignal>

namespace testing_support {

namespace {

constexpr long fineStep = 4;
constexpr long fineRange = 512;
constexpr long coarseStep = 64;
constexpr long searchRange = 1L << 20;

// Under the lowest limits the kernel kills the program with SIGSEGV while
// it is being executed; above them the dynamic loader gives up with status
// 127. An abort is the program's own.
bool notLoaded(const CommandResult& result) { return result.signal == SIGSEGV || result.status == 127; }

// The lowest limit, to within fineStep, at which the program is loaded.
long loadingLimit(const std::function<CommandResult(long kib)>& command) {
    long kib = coarseStep;
    while (kib < searchRange && notLoaded(command(kib))) kib += coarseStep;
    for (kib -= coarseStep; kib < searchRange && notLoaded(command(kib));) kib += fineStep;
    return kib;
}

}  // namespace

std::vector<LimitedRun> runsShortOfMemory(const std::function<CommandResult(long kib)>& command) {
    std::vector<LimitedRun> runs;
    const long start = loadingLimit(command);
    for (long kib = start; kib < start + searchRange; kib += kib < start + fineRange ? fineStep : coarseStep) {
        CommandResult result = command(kib);
        if (result.status == 0) return runs;
        runs.push_back({kib, std::move(result)});
    }
    return {};
}

}  // namespace testing_support
