#pragma once

#include <functional>
#include <vector>

#include "support/command_runner.h"

namespace testing_support {

struct LimitedRun {
    long kib;  // the address-space limit it ran under
    CommandResult result;
};

// Runs `command` under address-space limits (RLIMIT_AS, in KiB) raised step
// by step, from the lowest at which the program is loaded at all (neither
// killed by SIGSEGV in the exec nor given up on by the loader, status 127) up to the first at which it ends with status 0, and gives
// every run on the way: those that ran out of memory somewhere. Steps are
// 4 KiB for the first 512 KiB, where the C++ runtime and the first buffers
// are set up, and 64 KiB after that. Empty if the program never loads or
// never succeeds within a GiB; the test then sees no failure to check.
std::vector<LimitedRun> runsShortOfMemory(const std::function<CommandResult(long kib)>& command);

}  // namespace testing_support
