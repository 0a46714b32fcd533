#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// A fresh directory under the system's temporary directory, removed again
// when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `content` to the file `name` in the directory.
    void write(const std::string& name, const std::string& content) const;

private:
    std::filesystem::path path_;
};

struct RunOptions {
    std::chrono::milliseconds timeout{30000};
    // Shell text put before "exec BINARY", e.g. "ulimit -v 100000;".
    std::string shellPrefix;
    // Keep DISPLAY; without it the program does its console work and GLUT
    // then gives up, so the run ends by itself.
    bool keepDisplay = false;
    std::vector<std::string> extraEnvironment;
    // Shell redirection of standard output in place of the capture, e.g.
    // ">/dev/full" or ">&-" (closed); `out` then stays empty.
    std::string stdoutRedirect;
};

struct RunResult {
    int exitStatus = -1;  // -1 when ended by a signal
    int signal = 0;
    bool timedOut = false;
    std::string out;
    std::string err;
};

// Runs the real program in `workDir` and collects what it wrote.
RunResult runProgram(const std::filesystem::path& workDir, const RunOptions& options = {});

// The real program running in the background, for tests that talk to its
// window while it runs. Killed when the object goes, if still running.
class BackgroundProgram {
public:
    BackgroundProgram(const std::filesystem::path& workDir, const RunOptions& options = {});
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    int pid() const { return pid_; }
    bool running();
    // Sends `signal`, waits for the end and collects what it wrote.
    RunResult stop(int signal);

private:
    TempDir capture_;
    int pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
};

}  // namespace testing_support
