/*
 * Runs a program in a forked child with its output streams redirected to files, waits for it, then
 * reads the files back. Using files instead of pipes means the child cannot block on a full pipe
 * while the parent only waits.
 */
#include "support/command_runner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/program_runner.h"

namespace testing_support {

namespace {

std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

CommandResult runCommand(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir, const std::filesystem::path& outPath,
                         long addressSpaceKib) {
    const TempDir capture;
    const std::filesystem::path out = outPath.empty() ? capture.path() / "stdout" : outPath;
    const std::filesystem::path err = capture.path() / "stderr";
    // The pointers refer to the caller's strings, which outlive the call; execvp needs the closing
    // null.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        // Opened before chdir, so a relative outPath is resolved against the caller's directory,
        // not workDir.
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit skips the exit handlers and stream buffers copied from the parent by fork.
        if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0) _exit(127);
        if (chdir(workDir.c_str()) != 0) _exit(127);
        unsetenv("DISPLAY");
        // the companions write in the locale's language: English for the
        // tests, whatever the machine's locale; a test of another runs env
        setenv("LC_ALL", "C.UTF-8", 1);
        // Set last, so that the limit, which survives exec, is in force for as little of the setup
        // as possible.
        if (addressSpaceKib > 0) {
            const rlimit limit{rlim_t(addressSpaceKib) * 1024, rlim_t(addressSpaceKib) * 1024};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
        }
        execvp(program.c_str(), argv.data());
        // Reached only when execvp fails.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    CommandResult result;
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    if (outPath.empty()) result.out = slurp(out);
    result.err = slurp(err);
    return result;
}

}  // namespace testing_support
