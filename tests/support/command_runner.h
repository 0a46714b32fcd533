#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct CommandResult {
    int status = -1;  // -1 when ended by a signal
    int signal = 0;   // the signal that ended it, if one did
    std::string out;  // empty when standard output went to a file
    std::string err;
};

// Runs `program` (looked up in PATH when it has no slash) with `args` in
// `workDir`, without DISPLAY, and waits for it. Standard output goes to
// `outPath` when one is given, else it is collected. A nonzero
// `addressSpaceKib` limits the program's address space (RLIMIT_AS) to that
// many KiB; a program that then cannot even be loaded ends with status 127.
CommandResult runCommand(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir = std::filesystem::current_path(),
                         const std::filesystem::path& outPath = {}, long addressSpaceKib = 0);

}  // namespace testing_support
