// hullview-explain: the program's own build, told step by step.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "explain/explainer.h"
#include "explain/picture_book.h"
#include "explain/text_out.h"
#include "hull/build.h"
#include "input/out_of_memory.h"
#include "input/vertex_file.h"

namespace {

constexpr const char* usage =
    "usage: hullview-explain [FILE] [--svg DIR] [--help]\n"
    "Tells how hullview builds the convex hull of the points in FILE (koord.txt in\n"
    "the current directory by default), read, sorted and built by hullview's own\n"
    "code: the sorted records, every base case, every step of every tangent search\n"
    "with its code and the trace it printed, every join's tangents and cut-off\n"
    "records, failed joins, the final check and the outline.\n"
    "  --svg DIR  also write into DIR (created if missing) one picture per join\n"
    "             (the first 200 joins of at most 256 records), one of the final\n"
    "             outline, and index.html, which shows them beside the account\n"
    "  -h, --help print this text and exit\n"
    "Exit status: 0 done; 1 FILE cannot be read, DIR cannot be used, a write\n"
    "failed or memory ran out; 2 bad usage.\n";

struct Options {
    std::string file = "koord.txt";
    std::optional<std::string> pictureDir;
    bool help = false;
};

constexpr int usageError = 2;
constexpr int failure = 1;
constexpr const char* outOfMemory = "hullview-explain: out of memory\n";

int fail(int status, std::string_view message) {
    std::fprintf(stderr, "hullview-explain: %.*s\n", static_cast<int>(message.size()), message.data());
    return status;
}

// What failed, and why in the system's words.
std::string because(std::string_view what, int error) { return std::string(what) + ": " + std::strerror(error); }

// Reads the command line into `options`; an error message when it is not usable.
std::optional<std::string> parse(int argc, char** argv, Options& options) {
    bool fileGiven = false;
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--svg") {
            if (k + 1 >= argc) return "--svg needs a folder (see --help)";
            options.pictureDir = argv[++k];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown option '" + std::string(arg) + "' (see --help)";
        } else if (fileGiven) {
            return "more than one FILE given (see --help)";
        } else {
            options.file = arg;
            fileGiven = true;
        }
    }
    return std::nullopt;
}

int explain(const Options& options) {
    VertexArray array;
    const ReadResult read = readVertices(options.file.c_str(), array);
    const int readError = errno;
    // the array is allocated before the file is opened, so it is freed on every way out
    const std::unique_ptr<HullVertex, decltype(&std::free)> owner(array.vertices, &std::free);
    switch (read) {
        case ReadResult::openFailed: return fail(failure, because("cannot read " + options.file, readError));
        case ReadResult::allocationFailed: return fail(failure, "out of memory reading " + options.file);
        case ReadResult::ok: break;
    }
    std::optional<PictureBook> pictures;
    if (options.pictureDir) {
        std::string error;
        if (!prepareFolder(*options.pictureDir, error)) return fail(failure, error);
        pictures.emplace();
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);  // the account has a buffer of its own
    TextOut out(stdout);
    HullVertex* v = array.vertices;
    const int32_t count = array.vertexCount;
    sortVertices(v, count);
    Explainer explainer(out, pictures ? &*pictures : nullptr, count);
    explainer.account().records(v, count);
    if (count >= 2) {
        buildHull(v, 0, count - 1, explainer);
    } else {
        explainer.account().noHull(count);
    }
    if (!out.flush()) return fail(failure, because("cannot write the account", out.error()));
    if (pictures) {
        std::string error;
        pictures->finish("hullview-explain: " + pointsText(count) + " of " + options.file);
        if (!writeFolder(*pictures, *options.pictureDir, error)) return fail(failure, error);
    }
    return 0;
}

int run(int argc, char** argv) {
    Options options;
    if (const auto error = parse(argc, argv, options)) return fail(usageError, *error);
    if (options.help) {
        if (std::fputs(usage, stdout) < 0 || std::fflush(stdout) != 0) {
            const int why = errno;
            return fail(failure, because("cannot write the usage", why));
        }
        return 0;
    }
    return explain(options);
}

}  // namespace

int main(int argc, char** argv) {
    reportOutOfMemoryAtTerminate(outOfMemory);
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs(outOfMemory, stderr);
        return failure;
    }
}
