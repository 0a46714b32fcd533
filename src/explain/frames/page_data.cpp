#include "explain/frames/page_data.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>

#include "explain/drawing/labels.h"
#include "explain/drawing/plane.h"
#include "language/language.h"

namespace {

// The bytes writeJsonString escapes.
constexpr auto jsonEscaped = [] {
    std::array<bool, 256> escaped{};
    for (int c = 0; c < 0x20; ++c) escaped[c] = true;
    for (const unsigned char c : {'"', '\\', '<', '>', '&'}) escaped[c] = true;
    return escaped;
}();

}  // namespace

void writeJsonString(TextOut& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out << '"';
    std::size_t plain = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        if (!jsonEscaped[c]) continue;
        out << text.substr(plain, k - plain);
        if (c == '\n') {
            out << "\\n";
        } else if (c == '"' || c == '\\') {
            out << '\\' << static_cast<char>(c);
        } else {
            const char escape[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            out << std::string_view(escape, 6);
        }
        plain = k + 1;
    }
    out << text.substr(plain) << '"';
}

namespace {

void jsonNumber(TextOut& out, double value) {
    if (std::isfinite(value)) {
        out.fixed2(value);
    } else {
        out << "null";
    }
}

void jsonCoordinate(TextOut& out, float value) {
    if (std::isfinite(value)) {
        out << (value == 0 ? 0.0f : value);
    } else {
        out << "null";
    }
}

template <typename Each>
void jsonArray(TextOut& out, int64_t size, Each&& each) {
    out << '[';
    for (int64_t k = 0; k < size; ++k) {
        if (k > 0) out << ',';
        each(k);
    }
    out << ']';
}

// The frame kinds in FrameKind's order: the name the page knows each by,
// and what its heading says.
struct KindName {
    FrameKind kind;
    std::string_view name;
    std::string_view text;
};
constexpr KindName frameKinds[] = {
    {FrameKind::records, "records", N_("the sorted records")},
    {FrameKind::baseCase, "baseCase", N_("a base case")},
    {FrameKind::joinStarts, "joinStarts", N_("a join starts")},
    {FrameKind::step, "step", N_("a step")},
    {FrameKind::tangents, "tangents", N_("the tangents found")},
    {FrameKind::joinFails, "joinFails", N_("the join fails")},
    {FrameKind::relinked, "relinked", N_("the halves relinked")},
    {FrameKind::exactHull, "exactHull", N_("the exact hull linked")},
    {FrameKind::leftOut, "leftOut", N_("a range built, its joins left out")},
    {FrameKind::finalCheck, "finalCheck", N_("the final check")},
    {FrameKind::outline, "outline", N_("the outline")},
};
static_assert(std::size(frameKinds) == static_cast<std::size_t>(FrameKind::outline) + 1, "every kind has its name");
static_assert([] {
    for (std::size_t k = 0; k < std::size(frameKinds); ++k)
        if (static_cast<std::size_t>(frameKinds[k].kind) != k) return false;
    return true;
}(), "the kinds are named in FrameKind's order, as the frames give them by number");

// The numbers of a frame's string in their order, by the names the page
// reads them by: the data's "format" names them from this table, so an
// order changed here is read in its new order there.
struct FrameField {
    std::string_view name;
    int64_t (*value)(const PageFrame&);
};
constexpr FrameField frameFields[] = {
    {"kind", [](const PageFrame& f) -> int64_t { return static_cast<int64_t>(f.kind); }},
    {"consoleEnd", [](const PageFrame& f) -> int64_t { return f.consoleEnd; }},
    {"line", [](const PageFrame& f) -> int64_t { return static_cast<int64_t>(f.line); }},
    {"range", [](const PageFrame& f) -> int64_t { return f.range; }},
    {"leftCycle", [](const PageFrame& f) -> int64_t { return f.leftCycle; }},
    {"rightCycle", [](const PageFrame& f) -> int64_t { return f.rightCycle; }},
    {"upperLeft", [](const PageFrame& f) -> int64_t { return f.ends.upperLeft; }},
    {"upperRight", [](const PageFrame& f) -> int64_t { return f.ends.upperRight; }},
    {"lowerLeft", [](const PageFrame& f) -> int64_t { return f.ends.lowerLeft; }},
    {"lowerRight", [](const PageFrame& f) -> int64_t { return f.ends.lowerRight; }},
    {"end", [](const PageFrame& f) -> int64_t { return f.end; }},
    {"fixed", [](const PageFrame& f) -> int64_t { return f.fixed; }},
    {"from", [](const PageFrame& f) -> int64_t { return f.from; }},
    {"to", [](const PageFrame& f) -> int64_t { return f.to; }},
    {"prev", [](const PageFrame& f) -> int64_t { return f.prev; }},
    {"next", [](const PageFrame& f) -> int64_t { return f.next; }},
    {"code", [](const PageFrame& f) -> int64_t { return f.code; }},
    {"action", [](const PageFrame& f) -> int64_t { return f.action; }},
    {"steps", [](const PageFrame& f) -> int64_t { return f.steps; }},
    {"missed", [](const PageFrame& f) -> int64_t { return f.missed; }},
};
// after the fields, as many as there are: the records cut off
constexpr std::string_view frameRest = "cutOff";

// A range as an array of its numbers, and a cycle, its records after its fields.
struct RangeField {
    std::string_view name;
    int32_t PageRange::*value;
};
constexpr RangeField rangeFields[] = {
    {"lo", &PageRange::lo}, {"hi", &PageRange::hi}, {"depth", &PageRange::depth}, {"parent", &PageRange::parent}};
struct CycleField {
    std::string_view name;
    int32_t PageCycle::*value;
};
constexpr CycleField cycleFields[] = {{"from", &PageCycle::from}, {"until", &PageCycle::until}, {"range", &PageCycle::range}};
constexpr std::string_view cycleRest = "records";

// The names of the numbers above, in their order: the frame data says what
// it holds, and a page that reads other names refuses it rather than draw
// the wrong numbers. Arrays only, no object inside: same-output.sh cuts the
// member out by a plain pattern to compare with builds that wrote none.
void writeFormat(TextOut& out) {
    const auto names = [&](const auto& table, std::string_view rest) {
        out << '[';
        for (const auto& field : table) {
            if (&field != std::begin(table)) out << ',';
            writeJsonString(out, field.name);
        }
        if (!rest.empty()) {
            out << ',';
            writeJsonString(out, rest);
        }
        out << ']';
    };
    out << "{\"frame\":";
    names(frameFields, frameRest);
    out << ",\"kind\":";
    names(frameKinds, {});
    out << ",\"range\":";
    names(rangeFields, {});
    out << ",\"cycle\":";
    names(cycleFields, cycleRest);
    out << '}';
}

// A frame as one string of its numbers, comma separated: its fields, then
// the records cut off. A string, not an array: the browser parses tens of
// thousands of short strings far faster than as many arrays of numbers, and
// the page reads the numbers of the few frames it shows.
void frameString(TextOut& out, const PageFrame& f) {
    // formatted in one piece: the page's frames run to tens of thousands
    char text[std::size(frameFields) * 21 + 1];
    char* end = text;
    *end++ = '"';
    for (const FrameField& field : frameFields) {
        if (end - text > 1) *end++ = ',';
        end = std::to_chars(end, std::end(text), field.value(f)).ptr;
    }
    out << std::string_view(text, static_cast<std::size_t>(end - text));
    for (const int32_t record : f.cutOff) out << ',' << record;
    out << '"';
}

// The page's record numbers are of this size.
constexpr double pageLabelSize = 12;

// The records whose numbers a frame's account names: the ends of the
// tangent it holds, the end that steps, the fixed one, the stepping end's
// neighbours and where it moves to.
std::vector<int32_t> namedRecords(const PageFrame& f) {
    std::vector<int32_t> named;
    for (const int32_t i : {f.from, f.fixed, f.prev, f.next, f.to, f.ends.upperLeft, f.ends.upperRight, f.ends.lowerLeft, f.ends.lowerRight})
        if (i >= 0 && std::find(named.begin(), named.end(), i) == named.end()) named.push_back(i);
    return named;
}

bool finitePoint(const HullVertex& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The records of `v` inside `box`, in order, up to `most` + 1 of them (more
// is as good as too many): v is sorted by x, so they lie in one stretch.
std::vector<int32_t> recordsInside(const HullVertex* v, int32_t count, const Box& box, int32_t most) {
    std::vector<int32_t> inside;
    const HullVertex* first = std::lower_bound(v, v + count, box.minX, [](const HullVertex& p, double x) { return p.x < x; });
    for (int32_t i = static_cast<int32_t>(first - v); i < count && v[i].x <= box.maxX; ++i) {
        if (!finitePoint(v[i]) || v[i].y < box.minY || v[i].y > box.maxY) continue;
        inside.push_back(i);
        if (static_cast<int32_t>(inside.size()) > most) break;
    }
    return inside;
}

// Each range's own view, as the page's: its records' box framed as a
// picture of the page frames it. [centreX, centreY, scale] for each.
void rangeViews(TextOut& out, const HullVertex* v, const PageData& data) {
    jsonArray(out, static_cast<int64_t>(data.ranges.size()), [&](int64_t k) {
        const PageRange& r = data.ranges[static_cast<std::size_t>(k)];
        const Frame frame(boxOf(v, r.lo, r.hi, true), pageCanvas);
        out << '[' << frame.centreX() << ',' << frame.centreY() << ',' << frame.scale() << ']';
    });
}

}  // namespace

void writeFrameLabels(TextOut& out, const HullVertex* v, const PageData& data, int32_t k, const Frame& view) {
    constexpr double dot = 4.5;     // a record's square, and a pixel
    constexpr double reach = 10.5;  // the marks a step puts on a record, with their strokes
    constexpr double lineHalf = 2;  // the widest line mark, a tangent, and a pixel
    const int32_t count = data.count;
    const PageFrame& f = data.frames[static_cast<std::size_t>(k)];
    LabelPlacer labels(Rect{2, 2, pageCanvas.width - 2, pageCanvas.height - 2}, pageLabelSize);
    const auto px = [&](int32_t i) { return view.px(v[i].x); };
    const auto py = [&](int32_t i) { return view.py(v[i].y); };
    const Box seen = view.visible();
    // the records in the view are numbered when they are few; the named ones always
    const std::vector<int32_t> inside = recordsInside(v, count, seen, pageLabelledRecords);
    const bool few = static_cast<int32_t>(inside.size()) <= pageLabelledRecords;
    for (const int32_t i : few ? inside : recordsInside(v, count, seen, count)) labels.blockRecord(px(i), py(i), dot);
    const std::vector<int32_t> named = namedRecords(f);
    for (const int32_t i : named)
        if (finitePoint(v[i])) labels.blockDot(px(i), py(i), reach);
    for (const int32_t i : f.cutOff)
        if (finitePoint(v[i])) labels.blockDot(px(i), py(i), reach);
    // every line a step may draw, whichever of them this frame shows
    const auto line = [&](int32_t a, int32_t b) {
        if (a >= 0 && b >= 0) labels.blockLine(px(a), py(a), px(b), py(b), lineHalf);
    };
    line(f.ends.upperLeft, f.ends.upperRight);
    line(f.ends.lowerLeft, f.ends.lowerRight);
    line(f.from, f.fixed);
    line(f.from, f.to);

    out << '[';
    std::vector<int32_t> labelled;  // the first record of each place labelled
    const auto label = [&](int32_t i, bool surely, double gap) {
        int32_t start = i;
        while (start > 0 && v[start - 1].x == v[i].x && v[start - 1].y == v[i].y) --start;
        if (std::find(labelled.begin(), labelled.end(), start) != labelled.end()) return;
        const std::string text = recordsLabel(start, samePlaceEnd(v, start, count - 1));
        const auto characters = static_cast<int32_t>(text.size());
        const std::optional<LabelSpot> spot =
            surely ? labels.placeSurely(px(i), py(i), gap, characters) : labels.place(px(i), py(i), gap, characters);
        if (!spot) return;
        if (!labelled.empty()) out << ',';
        labelled.push_back(start);
        out << '[';
        writeJsonString(out, text);
        out << ',';
        jsonNumber(out, spot->x);
        out << ',';
        jsonNumber(out, spot->y);
        out << ']';
    };
    const auto shown = [&](int32_t i) {
        const double x = px(i), y = py(i);
        return finitePoint(v[i]) && x >= 0 && x <= pageCanvas.width && y >= 0 && y <= pageCanvas.height;
    };
    for (const int32_t i : named)
        if (shown(i)) label(i, true, reach + 1.5);
    if (few)
        for (const int32_t i : inside) label(i, false, dot + 1.5);
    out << ']';
}

void writePageData(TextOut& out, const HullVertex* v, const PageData& data) {
    const int32_t count = data.count;
    const Frame frame(count > 0 ? boxOf(v, 0, count - 1, true) : Box{0, 0, 0, 0}, pageCanvas);
    out << "{\"count\":" << count << ",\"fullDepth\":" << data.fullDepth << ",\"format\":";
    writeFormat(out);
    out << ",\"view\":{\"width\":" << int32_t(pageCanvas.width) << ",\"height\":" << int32_t(pageCanvas.height)
        << ",\"centreX\":" << frame.centreX() << ",\"centreY\":" << frame.centreY() << ",\"scale\":" << frame.scale()
        << ",\"middle\":" << pageCanvas.top + (pageCanvas.height - pageCanvas.top - pageCanvas.bottom) / 2 << '}';
    out << ",\"x\":";
    jsonArray(out, count, [&](int64_t i) { jsonCoordinate(out, v[i].x); });
    out << ",\"y\":";
    jsonArray(out, count, [&](int64_t i) { jsonCoordinate(out, v[i].y); });
    out << ",\"textPair\":";
    jsonArray(out, static_cast<int64_t>(data.textPair.size()), [&](int64_t i) { out << data.textPair[i]; });
    out << ",\"labelSize\":" << int32_t(pageLabelSize) << ",\"rangeViews\":";
    rangeViews(out, v, data);
    out << ",\"console\":";
    writeJsonString(out, data.console);
    out << ",\"notice\":";
    writeJsonString(out, data.notice);
    out << ",\"missed\":";
    jsonArray(out, std::ssize(data.missed), [&](int64_t k) { out << data.missed[k]; });
    out << ",\"procedure\":";
    jsonArray(out, procedureLines, [&](int64_t k) { writeJsonString(out, procedureText(static_cast<ProcedureLine>(k))); });
    out << ",\"kinds\":";
    jsonArray(out, std::ssize(frameKinds), [&](int64_t k) { writeJsonString(out, language::translated(frameKinds[k].text)); });
    out << ",\"ranges\":";
    jsonArray(out, static_cast<int64_t>(data.ranges.size()), [&](int64_t k) {
        const PageRange& r = data.ranges[k];
        for (const RangeField& field : rangeFields) out << (&field == rangeFields ? '[' : ',') << r.*field.value;
        out << ']';
    });
    out << ",\"cycles\":";
    jsonArray(out, static_cast<int64_t>(data.cycles.size()), [&](int64_t k) {
        const PageCycle& c = data.cycles[k];
        for (const CycleField& field : cycleFields) out << (&field == cycleFields ? '[' : ',') << c.*field.value;
        for (const int32_t at : c.records) out << ',' << at;
        out << ']';
    });
    out << ",\"frames\":";
    jsonArray(out, static_cast<int64_t>(data.frames.size()), [&](int64_t k) { frameString(out, data.frames[k]); });
    out << ",\"texts\":";
    jsonArray(out, static_cast<int64_t>(data.frames.size()), [&](int64_t k) { writeJsonString(out, data.frames[k].text); });
    out << "}";
}
