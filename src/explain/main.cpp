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

#include "explain/census.h"
#include "explain/explainer.h"
#include "explain/frames.h"
#include "explain/output_files.h"
#include "explain/page.h"
#include "explain/page_html.h"
#include "explain/picture_book.h"
#include "explain/text_out.h"
#include "hull/sort.h"
#include "input/file.h"
#include "input/out_of_memory.h"
#include "input/vertex_file.h"

namespace {

constexpr const char* usage =
    "usage: hullview-explain [FILE] [--html PAGE] [--svg DIR] [--help]\n"
    "Tells how hullview builds the convex hull of the points in FILE (koord.txt in\n"
    "the current directory by default), read, sorted and built by hullview's own\n"
    "code: the sorted records, every base case, every step of every tangent search\n"
    "with its code and the trace it printed, every join's tangents and cut-off\n"
    "records, failed joins, the final check and the outline.\n"
    "  --html PAGE  also write PAGE, one HTML file that steps through the build\n"
    "             frame by frame in a browser (keys: arrows, Page Up/Down, Home,\n"
    "             End, Space); a large build's deeper joins are each one frame\n"
    "  --svg DIR  also write DIR, made anew: a picture of the records, of each\n"
    "             base case and join (those of the top depths, at most 200), of\n"
    "             the outline, and index.html, which shows them beside the account\n"
    "  -h, --help print this text and exit\n"
    "Exit status: 0 done; 1 FILE cannot be read, PAGE or DIR cannot be made, a write\n"
    "failed or memory ran out; 2 bad usage.\n";

struct Options {
    std::string file = "koord.txt";
    std::optional<std::string> pictureDir;
    std::optional<std::string> page;
    bool help = false;
};

constexpr int usageError = 2;
constexpr int failure = 1;
constexpr const char* outOfMemory = "hullview-explain: out of memory\n";

// One line on standard error: a failure, or what the tool left out.
void note(std::string_view message) {
    std::fprintf(stderr, "hullview-explain: %.*s\n", static_cast<int>(message.size()), message.data());
}

int fail(int status, std::string_view message) {
    note(message);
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
        } else if (arg == "--html") {
            if (k + 1 >= argc) return "--html needs a file (see --help)";
            options.page = argv[++k];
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

// Before anything is told: whether the page and the folder asked for can be
// made, their temporary places beside them taken; why not, when not.
std::optional<std::string> prepare(const Options& options, int32_t count, StagedFile& page, StagedFolder& folder) {
    std::string error;
    if (options.page) {
        if (!pageHasModule())
            return "no page made: this hullview-explain was built without the page's WebAssembly module "
                   "(no wasm32-wasi toolchain when it was configured; scripts/install-deps.sh view installs it, "
                   "then configure and build again)";
        if (count > pageRecordLimit)
            return "no page made: " + pointsText(count) + " are more than a page draws (at most " +
                   std::to_string(pageRecordLimit) + ")";
        if (!page.prepare(*options.page, error)) return error;
    }
    if (options.pictureDir && !folder.prepare(*options.pictureDir, error)) return error;
    return std::nullopt;
}

std::string pageOf(const std::string& title, std::string_view koord) {
    std::string page;
    TextOut html(page);
    writePage(html, title, koord);
    return page;
}

// The whole of the file at `path`, for the page, which holds it; false with
// errno set when it cannot be read. At most pageTextLimit bytes and one more
// are read: `text` longer than the limit is too large for a page.
bool readWholeFile(const char* path, std::string& text) {
    const OwnedFile file = openForReading(path);
    if (!file) return false;
    char chunk[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        text.append(chunk, got);
        if (static_cast<int64_t>(text.size()) > pageTextLimit) return true;
        if (got < sizeof chunk) return !std::ferror(file.get());
    }
}

// The points of the file, into a started array: with a page, read from the
// whole text as the page reads it; the text in `koord`.
ReadResult readPoints(const Options& options, VertexArray& array, std::string& koord) {
    if (!options.page) return readVertices(options.file.c_str(), array);
    if (!startVertexArray(array)) return ReadResult::allocationFailed;
    if (!readWholeFile(options.file.c_str(), koord)) return ReadResult::openFailed;
    if (static_cast<int64_t>(koord.size()) > pageTextLimit) return ReadResult::ok;
    int64_t stoppedAt = 0;
    return readTextPairs(koord, array, stoppedAt);
}

int explain(const Options& options) {
    VertexArray array;
    std::string koord;
    const ReadResult read = readPoints(options, array, koord);
    const int readError = errno;
    // the array is allocated before the file is opened, so it is freed on every way out
    const std::unique_ptr<HullVertex, decltype(&std::free)> owner(array.vertices, &std::free);
    switch (read) {
        case ReadResult::openFailed: return fail(failure, because("cannot read " + options.file, readError));
        case ReadResult::allocationFailed: return fail(failure, "out of memory reading " + options.file);
        case ReadResult::ok: break;
    }
    if (static_cast<int64_t>(koord.size()) > pageTextLimit)
        return fail(failure, "no page made: " + options.file + " is larger than a page holds (at most " +
                                 std::to_string(pageTextLimit >> 20) + " MiB)");
    HullVertex* v = array.vertices;
    const int32_t count = array.vertexCount;
    StagedFile pageFile;
    StagedFolder folder;
    if (const auto error = prepare(options, count, pageFile, folder)) return fail(failure, *error);
    std::setvbuf(stdout, nullptr, _IONBF, 0);  // the account has a buffer of its own
    TextOut out(stdout);
    sortVertices(v, count);
    std::optional<BuildCensus> census;
    if (options.page || options.pictureDir) census = takeCensus(v, count);
    std::optional<PictureBook> pictures;
    if (options.pictureDir) pictures.emplace(*census);
    std::optional<FrameRecorder> frames;
    if (options.page) frames.emplace(*census);
    tellBuild(out, v, count, pictures ? &*pictures : nullptr, frames ? &*frames : nullptr);
    if (!out.flush()) return fail(failure, because("cannot write the account", out.error()));
    const std::string title = "hullview-explain: " + pointsText(count) + " of " + options.file;
    std::string error;
    if (pictures) {
        pictures->finish(title);
        if (!folder.commit(pictures->files(), error)) return fail(failure, error);
        if (!pictures->notice().empty()) note(*options.pictureDir + ": " + pictures->notice());
    }
    if (frames) {
        const PageData data = frames->finish();
        if (!pageFile.commit(pageOf(title, koord), error)) return fail(failure, error);
        if (!data.notice.empty()) note(*options.page + ": " + data.notice);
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
