// Runs commands side by side and reports, per command, its wall times, the
// largest peak resident memory over its runs, and its time against the first
// command's:
//   measure_run RUNS DIR -- [<INPUT] CMD ARGS... -- [<INPUT] CMD ARGS...
// Each command runs in DIR with standard output and error to /dev/null,
// DISPLAY unset and, given "<FILE" first, standard input from FILE. The
// commands take turns, round by round, so a change in the machine's load
// hits all of them alike, and the ratio of two commands' times in the same
// round is taken under the same load. Prints one line per command:
//   MEDIAN MIN MAX PEAK_KIB RATIO_MEDIAN RATIO_MIN RATIO_MAX
// the first three in seconds over its runs, the last three over the rounds
// of (first command's time) / (this command's time); 1 for the first.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Command {
    std::string input;
    std::vector<char*> argv;
    std::vector<double> seconds;
    long peakKib = 0;
};

bool runOnce(const char* dir, Command& c) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        if (chdir(dir) != 0) _exit(127);
        unsetenv("DISPLAY");
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 1);
        dup2(null, 2);
        if (!c.input.empty()) {
            const int in = open(c.input.c_str(), O_RDONLY);
            if (in < 0) _exit(127);
            dup2(in, 0);
        }
        execvp(c.argv[0], c.argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return false;
    c.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    c.peakKib = std::max(c.peakKib, usage.ru_maxrss);
    return WIFEXITED(status) && WEXITSTATUS(status) != 127;
}

struct Spread {
    double median, min, max;
};

Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::string(argv[3]) != "--") {
        std::fprintf(stderr, "usage: measure_run RUNS DIR -- [<INPUT] CMD ARGS... [-- ...]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    if (runs < 1) {
        std::fprintf(stderr, "measure_run: RUNS must be at least 1\n");
        return 2;
    }
    const char* dir = argv[2];
    std::vector<Command> commands;
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "--") {
            commands.emplace_back();
            continue;
        }
        Command& c = commands.back();
        if (c.argv.empty() && argv[i][0] == '<') {
            c.input = argv[i] + 1;
        } else {
            c.argv.push_back(argv[i]);
        }
    }
    for (Command& c : commands) c.argv.push_back(nullptr);
    for (int r = 0; r < runs; ++r) {
        for (Command& c : commands) {
            if (!runOnce(dir, c)) {
                std::fprintf(stderr, "measure_run: %s could not run\n", c.argv[0]);
                return 1;
            }
        }
    }
    for (const Command& c : commands) {
        std::vector<double> ratios;
        for (int r = 0; r < runs; ++r) ratios.push_back(commands.front().seconds[r] / c.seconds[r]);
        const Spread t = spreadOf(c.seconds);
        const Spread q = spreadOf(ratios);
        std::printf("%.4f %.4f %.4f %ld %.4f %.4f %.4f\n", t.median, t.min, t.max, c.peakKib, q.median, q.min, q.max);
    }
}
