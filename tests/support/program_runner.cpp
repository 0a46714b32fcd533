/*
 * Runs the program under test through /bin/sh in a child process and hands back how it ended and
 * what it printed. Both ways of running share one path: spawnProgram forks with output going to
 * files in a fresh TempDir, waitpid reaps the child, and collect turns the wait status and the
 * files into a RunResult. That directory must outlive the child and the reading, so each run owns
 * one.
 */
#include "support/program_runner.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "hullview-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so the buffer must be writable and holds the real path
    // only afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& content) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out << content;
}

namespace {

// A file that cannot be opened gives an empty string, which is what `out` becomes when
// options.stdoutRedirect sends the output elsewhere.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

namespace {

// Starts the program in its own process group, output into `capture`.
pid_t spawnProgram(const fs::path& workDir, const RunOptions& options, const TempDir& capture) {
    const fs::path outFile = capture.path() / "stdout";
    const fs::path errFile = capture.path() / "stderr";
    const std::string stdoutRedirect =
        options.stdoutRedirect.empty() ? ">\"" + outFile.string() + "\"" : options.stdoutRedirect;
    // exec puts the program in the shell's place under the same pid, so a signal sent to that pid
    // reaches it and its death by signal shows in the wait status.
    const std::string script = options.shellPrefix + " exec \"" HULLVIEW_BINARY "\" " + stdoutRedirect + " 2>\"" +
                               errFile.string() + "\"";

    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        if (chdir(workDir.c_str()) != 0) _exit(127);
        if (!options.keepDisplay) unsetenv("DISPLAY");
        // putenv keeps the pointer, not a copy; the strings last in the child's memory until
        // execl.
        for (const std::string& assignment : options.extraEnvironment) putenv(const_cast<char*>(assignment.c_str()));
        setpgid(0, 0);
        execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

RunResult collect(int status, const TempDir& capture) {
    RunResult result;
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    result.out = slurp(capture.path() / "stdout");
    result.err = slurp(capture.path() / "stderr");
    return result;
}

}  // namespace

RunResult runProgram(const fs::path& workDir, const RunOptions& options) {
    const TempDir capture;
    const pid_t child = spawnProgram(workDir, options, capture);

    bool timedOut = false;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (std::chrono::steady_clock::now() > deadline) {
            timedOut = true;
            // The negative pid kills the whole process group, including anything the shell prefix
            // left running.
            kill(-child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    RunResult result = collect(status, capture);
    result.timedOut = timedOut;
    return result;
}

BackgroundProgram::BackgroundProgram(const fs::path& workDir, const RunOptions& options)
    : pid_(spawnProgram(workDir, options, capture_)) {}

BackgroundProgram::~BackgroundProgram() {
    if (!running()) return;
    kill(-pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
}

bool BackgroundProgram::running() {
    // A reaped pid must not be waited for again, so ended_ latches and status_ keeps the result
    // for stop.
    if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return !ended_;
}

RunResult BackgroundProgram::stop(int signal) {
    if (running()) {
        kill(pid_, signal);
        waitpid(pid_, &status_, 0);
        ended_ = true;
    }
    return collect(status_, capture_);
}

}  // namespace testing_support
