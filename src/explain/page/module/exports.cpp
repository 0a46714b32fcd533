// The entry of the WebAssembly module the page carries (builder.js is its
// other side): plain C functions over the module's memory. Text goes in as
// bytes the page wrote into a block from hv_alloc, and every answer comes
// out as the bytes of hv_answer, kept until the next call.
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "explain/frames/page_data.h"
#include "explain/page/module/page_build.h"
#include "language/language.h"

#define HV_EXPORT(name) extern "C" __attribute__((export_name(name)))

namespace {

// libc++ without exceptions has a failed operator new return null, and the
// code that asked would write through it, into whatever lies at the bottom
// of memory: the module traps at the failure instead, and the page makes
// its instance anew (builder.js).
[[maybe_unused]] const bool newTraps = [] {
    std::set_new_handler([] { __builtin_trap(); });
    return true;
}();

std::string answer;
int32_t pairsRead = 0;
int64_t stoppedAt = -1;
std::vector<PlacedPair> placed;
PageBuild last;  // the last build, for its frames' record numbers

}  // namespace

HV_EXPORT("hv_alloc") void* hvAlloc(std::size_t size) { return std::malloc(size > 0 ? size : 1); }
HV_EXPORT("hv_release") void hvRelease(void* block) { std::free(block); }

HV_EXPORT("hv_answer") const char* hvAnswer() { return answer.data(); }
HV_EXPORT("hv_answer_size") std::size_t hvAnswerSize() { return answer.size(); }

// The language of the words the module writes for a person from now on
// (the account, the procedure, the frames' headings, hullview-points'
// messages): 0 English, 1 Serbian. The page says it before every call.
HV_EXPORT("hv_use_language") void hvUseLanguage(int32_t which) {
    language::use(which == 1 ? language::Language::serbian : language::Language::english);
}

HV_EXPORT("hv_text_limit") int64_t hvTextLimit() { return pageTextLimit; }
HV_EXPORT("hv_record_limit") int32_t hvRecordLimit() { return pageRecordLimit; }

// Builds the `size` bytes at `text` as koord.txt: 0 with the PageData as the
// answer, 1 with more points than a page draws, 2 when memory ran out. How
// far reading went is in hv_pairs_read and hv_stopped_at either way; when
// built, hv_placed is where the pairs read lie in the text.
HV_EXPORT("hv_build") int32_t hvBuild(const char* text, std::size_t size) {
    answer.clear();
    answer.shrink_to_fit();  // the last build's frames, which may be large
    placed = {};
    last = PageBuild{};
    PageBuild build = buildPage(std::string_view(text, size));
    pairsRead = build.pairs;
    stoppedAt = build.stoppedAt;
    answer = std::move(build.json);
    placed = std::move(build.placed);
    const auto result = static_cast<int32_t>(build.result);
    if (build.result == PageBuildResult::built) last = std::move(build);
    return result;
}

// The record numbers of frame `frame` of the last build, drawn in the view
// of the page centred on (centreX, centreY) at `scale`, as the answer
// (writeFrameLabels): 0, or 1 when there is no such frame.
HV_EXPORT("hv_labels") int32_t hvLabels(int32_t frame, double centreX, double centreY, double scale) {
    answer.clear();
    if (!last.records || frame < 0 || frame >= static_cast<int32_t>(last.data.frames.size()) || !(scale > 0)) return 1;
    TextOut out(answer);
    writeFrameLabels(out, last.records.get(), last.data, frame, Frame(pageCanvas, centreX, centreY, scale));
    return 0;
}
HV_EXPORT("hv_pairs_read") int32_t hvPairsRead() { return pairsRead; }
HV_EXPORT("hv_stopped_at") int64_t hvStoppedAt() { return stoppedAt; }
// hv_pairs_read PlacedPairs of 16 bytes, in the order of the text: x and y
// as floats, then the byte offsets of x and of the byte after y.
HV_EXPORT("hv_placed") const PlacedPair* hvPlaced() { return placed.data(); }
static_assert(sizeof(PlacedPair) == 16);

// The exercise of a point file's text with a person's moves: the `size`
// bytes at `block` are the text's `textSize` bytes, then the moves in their
// wire form (explain/exercise/exercise.h). 0 with its JSON as the answer,
// 1 with more points than a page draws, 2 when memory ran out.
HV_EXPORT("hv_exercise") int32_t hvExercise(const char* block, std::size_t size, std::size_t textSize) {
    answer.clear();
    answer.shrink_to_fit();
    const std::string_view all(block, size);
    const std::size_t split = textSize < size ? textSize : size;
    return static_cast<int32_t>(exercisePage(all.substr(0, split), all.substr(split), answer));
}

// The shapes and their arguments' ranges, as the answer (see shapesJson).
HV_EXPORT("hv_shapes") void hvShapes() { answer = shapesJson(); }

// hullview-points' arguments, `size` bytes at `args`, each ended by a zero
// byte: 0 with the text it writes as the answer, 1 with its message.
HV_EXPORT("hv_shape") int32_t hvShape(const char* args, std::size_t size) {
    std::vector<std::string> list;
    for (std::string_view rest(args, size); !rest.empty();) {
        const std::size_t end = rest.find('\0');
        list.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return shapeText(list, answer) ? 0 : 1;
}
