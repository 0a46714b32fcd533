#include "explain/picture_book.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

#include "explain/text_out.h"
#include "hull/cycle.h"
#include "input/file.h"

namespace {

void writeEscaped(TextOut& out, std::string_view text) {
    std::size_t plain = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c != '&' && c != '<' && c != '>' && c != '"') continue;
        out << text.substr(plain, k - plain);
        out << (c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : "&quot;");
        plain = k + 1;
    }
    out << text.substr(plain);
}

// The records of the cycle through `start` within lo..hi, from it.
std::vector<int32_t> cycleOf(const HullVertex* v, int32_t start, int32_t lo, int32_t hi) {
    std::vector<int32_t> cycle;
    for (const int32_t i : NextWalk::cycle(v, start, lo, hi)) cycle.push_back(i);
    return cycle;
}

std::string writeFailure(const std::filesystem::path& path, int error) {
    return "cannot write " + path.string() + ": " + std::strerror(error);
}

}  // namespace

bool prepareFolder(const std::filesystem::path& dir, std::string& error) {
    std::error_code failure;
    std::filesystem::create_directories(dir, failure);
    if (failure) {
        error = "cannot create " + dir.string() + ": " + failure.message();
        return false;
    }
    const std::filesystem::path indexPath = dir / "index.html";
    const OwnedFile index(std::fopen(indexPath.c_str(), "w"));
    if (!index) {
        const int why = errno;
        error = "cannot write in " + dir.string() + ": " + std::strerror(why);
        return false;
    }
    return true;
}

namespace {

bool writeFile(const std::filesystem::path& path, const std::string& content, std::string& error) {
    std::FILE* stream = std::fopen(path.c_str(), "w");
    if (stream == nullptr) {
        error = writeFailure(path, errno);
        return false;
    }
    const bool written = std::fwrite(content.data(), 1, content.size(), stream) == content.size();
    const int why = errno;
    const bool closed = std::fclose(stream) == 0;
    if (written && closed) return true;
    error = writeFailure(path, written ? errno : why);
    return false;
}

}  // namespace

bool writeFolder(const PictureBook& book, const std::filesystem::path& dir, std::string& error) {
    for (const PictureBook::File& file : book.files()) {
        if (!writeFile(dir / file.name, file.content, error)) return false;
    }
    return true;
}

std::string PictureBook::joinFileName(int32_t number) {
    std::string digits = std::to_string(number);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return "join-" + digits + ".svg";
}

bool PictureBook::wants(int32_t lo, int32_t hi) const {
    return joins_ < picturedJoins && hi - lo + 1 <= picturedJoinRecords;
}

void PictureBook::joinBegins(const HullVertex* v, int32_t lo, int32_t mid, int32_t hi) {
    current_ = JoinPicture{};
    current_.lo = lo;
    current_.mid = mid;
    current_.hi = hi;
    current_.leftCycle = cycleOf(v, lo, lo, mid);
    current_.rightCycle = cycleOf(v, mid + 1, mid + 1, hi);
    steps_ = 0;
}

void PictureBook::step(const StepEvent& step) {
    ++steps_;
    if (step.to != step.from) current_.moves.push_back(WalkMove{step.end, step.from, step.to, steps_});
}

void PictureBook::tangentsFound(const Tangents& t) {
    current_.upperLeft = t.upperLeft;
    current_.upperRight = t.upperRight;
    current_.lowerLeft = t.lowerLeft;
    current_.lowerRight = t.lowerRight;
}

void PictureBook::joinFails() { current_.failed = true; }

void PictureBook::joinEnds(const HullVertex* v, int32_t count, std::string account) {
    JoinPicture& p = current_;
    p.joined = cycleOf(v, p.lo, p.lo, p.hi);
    std::vector<bool> kept(static_cast<std::size_t>(p.hi - p.lo + 1), false);
    for (const int32_t i : p.joined) kept[i - p.lo] = true;
    for (const auto* half : {&p.leftCycle, &p.rightCycle})
        for (const int32_t i : *half)
            if (!kept[i - p.lo]) p.cutOff.push_back(i);
    ++joins_;
    std::string caption = "join " + std::to_string(p.lo) + ".." + std::to_string(p.hi);
    writeSvg(joinFileName(joins_), caption, std::move(account),
             [&](TextOut& out) { writeJoinSvg(out, v, count, p); });
}

void PictureBook::outline(const HullVertex* v, int32_t count, int32_t lo, std::string account) {
    const std::vector<int32_t> cycle = cycleOf(v, lo, lo, count - 1);
    writeSvg(outlineFileName, "the outline", std::move(account),
             [&](TextOut& out) { writeOutlineSvg(out, v, count, cycle); });
}

void PictureBook::writeSvg(const std::string& file, const std::string& caption, std::string account,
                           const std::function<void(TextOut&)>& draw) {
    if (account.size() > shownAccountBytes) {
        account.resize(shownAccountBytes);
        account += "\n... (the rest is in the account on standard output)\n";
    }
    entries_.push_back(Entry{file, caption, std::move(account)});
    std::string svg;
    {
        TextOut out(svg);
        draw(out);
    }
    files_.push_back(File{file, std::move(svg)});
}

void PictureBook::finish(const std::string& title) {
    using namespace index_layout;
    std::string index;
    {
        TextOut out(index);
        out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
        writeEscaped(out, title);
        out << "</title>\n<style>\n"
            << "body { margin: 0; background: #ffffff; color: #1b1b1b; font: 13px/1.35 monospace; }\n"
            << ".heading { height: " << heading << "px; box-sizing: border-box; margin: 0; padding: 16px; "
            << "font: bold 18px sans-serif; overflow: hidden; }\n"
            << ".band { position: relative; height: " << band << "px; overflow: hidden; }\n"
            << ".band:nth-child(odd) { background: #f3f3ef; }\n"
            << ".band img { position: absolute; left: " << pictureLeft << "px; top: " << pictureTop
            << "px; width: " << int32_t(pictureWidth) << "px; height: " << int32_t(pictureHeight) << "px; }\n"
            << ".band h2 { position: absolute; left: " << 2 * pictureLeft + int32_t(pictureWidth)
            << "px; top: 8px; margin: 0; font: bold 14px sans-serif; }\n"
            << ".band pre { position: absolute; left: " << 2 * pictureLeft + int32_t(pictureWidth)
            << "px; right: 16px; top: 32px; bottom: 20px; margin: 0; overflow: auto; }\n"
            << "</style>\n</head>\n<body>\n<div class=\"heading\">";
        writeEscaped(out, title);
        out << "</div>\n";
        for (const Entry& entry : entries_) {
            out << "<div class=\"band\">\n<img src=\"" << entry.file << "\" width=\"" << int32_t(pictureWidth)
                << "\" height=\"" << int32_t(pictureHeight) << "\" alt=\"";
            writeEscaped(out, entry.caption);
            out << "\">\n<h2>";
            writeEscaped(out, entry.caption);
            out << "</h2>\n<pre>";
            writeEscaped(out, entry.account);
            out << "</pre>\n</div>\n";
        }
        out << "</body>\n</html>\n";
    }
    files_.push_back(File{"index.html", std::move(index)});
}
