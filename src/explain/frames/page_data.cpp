#include "explain/frames/page_data.h"

#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>

#include "explain/drawing/labels.h"
#include "explain/drawing/plane.h"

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

std::string_view kindName(FrameKind kind) {
    switch (kind) {
        case FrameKind::records: return "the sorted records";
        case FrameKind::baseCase: return "a base case";
        case FrameKind::joinStarts: return "a join starts";
        case FrameKind::step: return "a step";
        case FrameKind::tangents: return "the tangents found";
        case FrameKind::joinFails: return "the join fails";
        case FrameKind::relinked: return "the halves relinked";
        case FrameKind::exactHull: return "the exact hull linked";
        case FrameKind::leftOut: return "a range built, its joins left out";
        case FrameKind::finalCheck: return "the final check";
        case FrameKind::outline: return "the outline";
    }
    return "";
}

// A frame as one string of its numbers, comma separated: its fields, then
// the records cut off. A string, not an array: the browser parses tens of
// thousands of short strings far faster than as many arrays of numbers, and
// the page reads the numbers of the few frames it shows.
void frameString(TextOut& out, const PageFrame& f) {
    const int64_t fields[] = {static_cast<int64_t>(f.kind), f.consoleEnd, static_cast<int64_t>(f.line), f.range,
                              f.leftCycle, f.rightCycle, f.ends.upperLeft, f.ends.upperRight, f.ends.lowerLeft,
                              f.ends.lowerRight, f.end, f.fixed, f.from, f.to, f.prev, f.next, f.code, f.action,
                              f.steps};
    // formatted in one piece: the page's frames run to tens of thousands
    char text[std::size(fields) * 21 + 1];
    char* end = text;
    *end++ = '"';
    for (const int64_t field : fields) {
        if (end - text > 1) *end++ = ',';
        end = std::to_chars(end, std::end(text), field).ptr;
    }
    out << std::string_view(text, static_cast<std::size_t>(end - text));
    for (const int32_t record : f.cutOff) out << ',' << record;
    out << '"';
}

// Record numbers where they cover no other number and no point.
void placedLabels(TextOut& out, const HullVertex* v, int32_t count, const Frame& frame) {
    constexpr double fontSize = 12;
    constexpr double radius = 3.5;
    // clear of the marks a step puts on a record, which reach 9 from it
    constexpr double gap = 10;
    out << "\"labelSize\":" << int32_t(fontSize) << ",\"labels\":[";
    if (count <= pageLabelledRecords) {
        LabelPlacer labels(Rect{2, 2, pageCanvas.width - 2, pageCanvas.height - 2}, fontSize);
        for (int32_t i = 0; i < count; ++i) labels.blockDot(frame.px(v[i].x), frame.py(v[i].y), radius + 1);
        bool first = true;
        for (int32_t i = 0; i < count; ++i) {
            const auto spot = labels.place(frame.px(v[i].x), frame.py(v[i].y), gap, digitCount(i));
            if (!spot) continue;
            if (!first) out << ',';
            first = false;
            out << '[' << i << ',';
            jsonNumber(out, spot->x);
            out << ',';
            jsonNumber(out, spot->y);
            out << ']';
        }
    }
    out << ']';
}

}  // namespace

void writePageData(TextOut& out, const HullVertex* v, const PageData& data) {
    const int32_t count = data.count;
    const Frame frame(count > 0 ? boxOf(v, 0, count - 1, true) : Box{0, 0, 0, 0}, pageCanvas);
    out << "{\"count\":" << count << ",\"fullDepth\":" << data.fullDepth;
    out << ",\"view\":{\"width\":" << int32_t(pageCanvas.width) << ",\"height\":" << int32_t(pageCanvas.height)
        << ",\"centreX\":" << frame.centreX() << ",\"centreY\":" << frame.centreY() << ",\"scale\":" << frame.scale()
        << ",\"middle\":" << pageCanvas.top + (pageCanvas.height - pageCanvas.top - pageCanvas.bottom) / 2 << '}';
    out << ",\"x\":";
    jsonArray(out, count, [&](int64_t i) { jsonCoordinate(out, v[i].x); });
    out << ",\"y\":";
    jsonArray(out, count, [&](int64_t i) { jsonCoordinate(out, v[i].y); });
    out << ',';
    placedLabels(out, v, count, frame);
    out << ",\"console\":";
    writeJsonString(out, data.console);
    out << ",\"notice\":";
    writeJsonString(out, data.notice);
    out << ",\"procedure\":";
    jsonArray(out, procedureLines, [&](int64_t k) { writeJsonString(out, procedureText(static_cast<ProcedureLine>(k))); });
    out << ",\"kinds\":";
    jsonArray(out, static_cast<int64_t>(FrameKind::outline) + 1,
              [&](int64_t k) { writeJsonString(out, kindName(static_cast<FrameKind>(k))); });
    out << ",\"ranges\":";
    jsonArray(out, static_cast<int64_t>(data.ranges.size()), [&](int64_t k) {
        const PageRange& r = data.ranges[k];
        out << '[' << r.lo << ',' << r.hi << ',' << r.depth << ',' << r.parent << ']';
    });
    out << ",\"cycles\":";
    jsonArray(out, static_cast<int64_t>(data.cycles.size()), [&](int64_t k) {
        const PageCycle& c = data.cycles[k];
        out << '[' << c.from << ',' << c.until << ',' << c.range;
        for (const int32_t at : c.records) out << ',' << at;
        out << ']';
    });
    out << ",\"frames\":";
    jsonArray(out, static_cast<int64_t>(data.frames.size()), [&](int64_t k) { frameString(out, data.frames[k]); });
    out << ",\"texts\":";
    jsonArray(out, static_cast<int64_t>(data.frames.size()), [&](int64_t k) { writeJsonString(out, data.frames[k].text); });
    out << "}";
}
