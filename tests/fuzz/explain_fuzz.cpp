// The explanation on arbitrary bytes as koord.txt: the account and the
// pictures are made in memory with no crash and no undefined behaviour, and
// the trace the account quotes is, byte for byte, what the program's own
// observer prints for the same records.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/console_trace.h"
#include "explain/account/census.h"
#include "explain/account/explainer.h"
#include "explain/frames/frames.h"
#include "explain/svg/picture_book.h"
#include "explain/account/text_out.h"
#include "explain_checks.h"
#include "hull/build.h"
#include "input/vertex_file.h"

namespace {

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "explain_fuzz: %s\n", why);
    std::abort();
}

// The records of the bytes, read as the program reads koord.txt, sorted.
std::vector<HullVertex> recordsOf(const uint8_t* data, size_t size) {
    std::FILE* in = std::tmpfile();
    if (in == nullptr || std::fwrite(data, 1, size, in) != size) fail("no scratch file");
    std::rewind(in);
    VertexArray array;
    if (!startVertexArray(array)) fail("no memory");
    PairReader reader(in);
    if (readPairs(reader, array) != ReadResult::ok) fail("reading failed");
    std::fclose(in);
    std::vector<HullVertex> v(array.vertices, array.vertices + array.vertexCount);
    std::free(array.vertices);
    sortVertices(v.data(), static_cast<int32_t>(v.size()));
    return v;
}

// What the program prints of the build of `v` after its count line.
std::string programTrace(std::vector<HullVertex> v) {
    char* text = nullptr;
    size_t length = 0;
    std::FILE* console = open_memstream(&text, &length);
    if (console == nullptr) fail("no memory stream");
    {
        ConsoleTrace trace(console);
        buildHull(v.data(), 0, static_cast<int32_t>(v.size()) - 1, trace);
    }
    std::fclose(console);
    std::string printed(text, length);
    std::free(text);
    return printed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<HullVertex> v = recordsOf(data, size);
    const auto count = static_cast<int32_t>(v.size());
    const std::string printed = count >= 2 ? programTrace(v) : std::string();

    std::string account;
    const BuildCensus census = takeCensus(v.data(), count);
    PictureBook pictures(census);
    FrameRecorder pictureFrames = pictures.recorder();
    std::vector<HullVertex> copy = v;
    {
        TextOut out(account);
        tellBuild(out, v.data(), count, pictureFrames);
    }
    pictures.draw(v.data(), pictureFrames.finish(), "fuzz");
    if (explain_checks::quotedTrace(account) != printed) fail("the account quotes another trace than the program prints");
    if (pictures.files().empty() || pictures.files().back().name != "index.html") fail("no index page");
    // the page's own frames, within its budgets
    FrameRecorder frames(census, pageDepth(census));
    {
        TextOut discarded;
        tellBuild(discarded, copy.data(), count, frames);
    }
    const PageData page = frames.finish();
    if (page.frames.empty() || page.console != std::string(CountLine(count).text()) + printed) fail("the page holds another console");
    for (std::size_t k = 1; k < page.frames.size(); ++k)
        if (page.frames[k].consoleEnd < page.frames[k - 1].consoleEnd) fail("the console goes back between frames");
    if (page.frames.back().consoleEnd != static_cast<int64_t>(page.console.size())) fail("the last frame is short of the console");
    return 0;
}
