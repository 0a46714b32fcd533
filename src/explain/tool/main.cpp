// hullview-explain: the program's own build, told step by step.
//   1. options.h: the command line and --help
//   2. output_files.h: the page and the folder, written all or nothing
//   3. grade.h: --grade, attempt files of the page's exercise graded anew
//   4. main.cpp, here: read, sort, tell the account, then draw the pictures
//      and write the page
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "explain/account/census.h"
#include "explain/account/explainer.h"
#include "explain/frames/frames.h"
#include "explain/tool/grade.h"
#include "explain/tool/options.h"
#include "explain/tool/output_files.h"
#include "explain/tool/shown_name.h"
#include "explain/frames/page_data.h"
#include "explain/page/page_html.h"
#include "explain/svg/picture_book.h"
#include "explain/account/text_out.h"
#include "hull/sort.h"
#include "system/file.h"
#include "system/out_of_memory.h"
#include "input/vertex_file.h"
#include "language/format.h"
#include "language/language.h"

namespace {

constexpr int usageError = 2;
constexpr int failure = 1;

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

// Before anything is told: whether the page and the folder asked for can be
// made, their temporary places beside them taken; why not, when not.
std::optional<std::string> prepare(const Options& options, int32_t count, StagedFile& page, StagedFolder& folder) {
    std::string error;
    if (options.page) {
        if (!pageHasModule())
            return std::string(TR("no page made: this hullview-explain was built without the page's WebAssembly module "
                                  "(no wasm32-wasi toolchain when it was configured; scripts/install-deps.sh view "
                                  "installs it, then configure and build again)"));
        if (count > pageRecordLimit)
            return language::format(TR("no page made: {0} are more than a page draws (at most {1})"), pointsText(count),
                                    pageRecordLimit);
        if (!page.prepare(*options.page, error)) return error;
    }
    if (options.pictureDir && !folder.prepare(*options.pictureDir, error)) return error;
    return std::nullopt;
}

// The page, opening in --lang's language when it was given, else the browser's.
std::string pageOf(const std::string& title, std::string_view koord, const Options& options) {
    std::string page;
    TextOut html(page);
    writePage(html, title, koord, options.language ? language::code(*options.language) : std::string_view(),
              shownFileName(options.file));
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
        case ReadResult::openFailed:
            return fail(failure, because(language::format(TR("cannot read {0}"), options.file), readError));
        case ReadResult::allocationFailed: return fail(failure, language::format(TR("out of memory reading {0}"), options.file));
        case ReadResult::ok: break;
    }
    if (static_cast<int64_t>(koord.size()) > pageTextLimit)
        return fail(failure, language::format(TR("no page made: {0} is larger than a page holds (at most {1} MiB)"),
                                              options.file, pageTextLimit >> 20));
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
    std::optional<PageData> frames;
    if (options.pictureDir) {
        pictures.emplace(*census);
        FrameRecorder recorder = pictures->recorder();
        tellBuild(out, v, count, recorder);
        frames = recorder.finish();
    } else {
        tellBuild(out, v, count);
    }
    if (!out.flush()) return fail(failure, because(std::string(TR("cannot write the account")), out.error()));
    const std::string title = language::format(TR("hullview-explain: {0} of {1}"), pointsText(count),
                                                 shownFileName(options.file));
    std::string error;
    if (pictures) {
        pictures->draw(v, *frames, title);
        if (!folder.commit(pictures->files(), error)) return fail(failure, error);
        if (!pictures->notice().empty()) note(*options.pictureDir + ": " + pictures->notice());
    }
    if (options.page) {
        // the page makes its frames itself, from the text it holds
        if (!pageFile.commit(pageOf(title, koord, options), error)) return fail(failure, error);
        const std::string notice = pageNotice(*census, pageDepth(*census));
        if (!notice.empty()) note(*options.page + ": " + notice);
    }
    return 0;
}

// The line for memory running out, in the language in use: a literal of
// the catalogue, so that it stays valid wherever it is printed from.
const char* outOfMemory() { return TR("hullview-explain: out of memory\n").data(); }

int run(int argc, char** argv) {
    const auto badLanguage = language::choose(std::span<char* const>(argv + 1, argv + argc));
    reportOutOfMemoryAtTerminate(outOfMemory());
    if (badLanguage) return fail(usageError, *badLanguage);
    Options options;
    if (const auto error = parseOptions(argc, argv, options)) return fail(usageError, *error);
    if (options.help) {
        const std::string_view usage = usageText();
        if (std::fwrite(usage.data(), 1, usage.size(), stdout) != usage.size() || std::fflush(stdout) != 0) {
            const int why = errno;
            return fail(failure, because(std::string(TR("cannot write the usage")), why));
        }
        return 0;
    }
    if (options.grade) return gradeAttempts(options.attempts, options.csv);
    return explain(options);
}

}  // namespace

int main(int argc, char** argv) {
    reportOutOfMemoryAtTerminate(outOfMemory());
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs(outOfMemory(), stderr);
        return failure;
    }
}
