#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "explain/svg.h"
#include "hull/observer.h"
#include "hull/hull_vertex.h"

// Joins of more records than this get no picture: at a few hundred, points
// in a 480 by 360 picture already crowd each other and the walks' arrows
// and numbers can no longer be told apart.
inline constexpr int32_t picturedJoinRecords = 256;
// No more pictures than this, the first joins in the order they run: one
// page that still loads at once and a folder of a few megabytes, however
// large the input.
inline constexpr int32_t picturedJoins = 200;
// The account beside a picture on the index page is cut after this many
// bytes (an outline of a million records); the full account has it all.
inline constexpr std::size_t shownAccountBytes = 64 * 1024;

// The pictures of one build, made as the build runs: one SVG per pictured
// join, one of the final outline, and an index.html that shows them in
// order beside their parts of the account. They are kept in memory until
// they are written (writeFolder).
class PictureBook {
public:
    struct File {
        std::string name;
        std::string content;
    };

    // Whether the join of lo..hi that is about to run gets a picture.
    bool wants(int32_t lo, int32_t hi) const;
    // The events of a join that gets a picture, as the build tells them.
    void joinBegins(const HullVertex* v, int32_t lo, int32_t mid, int32_t hi);
    void step(const StepEvent& step);
    void tangentsFound(const Tangents& tangents);
    void joinFails();
    // Draws the join's picture; `account` is its part of the account.
    void joinEnds(const HullVertex* v, int32_t count, std::string account);
    // Draws the final outline's picture (the cycle from record lo).
    void outline(const HullVertex* v, int32_t count, int32_t lo, std::string account);
    // Makes index.html, once every picture is drawn.
    void finish(const std::string& title);

    // The files made so far, in order, index.html last.
    const std::vector<File>& files() const { return files_; }

    // The file names of the pictures, in order.
    static std::string joinFileName(int32_t number);
    static constexpr const char* outlineFileName = "outline.svg";

private:
    struct Entry {
        std::string file;
        std::string caption;
        std::string account;
    };
    void writeSvg(const std::string& file, const std::string& caption, std::string account,
                  const std::function<void(TextOut&)>& draw);

    std::vector<Entry> entries_;
    std::vector<File> files_;
    int32_t joins_ = 0;
    int32_t steps_ = 0;
    JoinPicture current_;
};

// Creates `dir` if missing and an index.html in it, before the build, so
// that a folder that cannot be used is reported before anything is told;
// false, with `error` set, when either fails.
bool prepareFolder(const std::filesystem::path& dir, std::string& error);

// Writes the book's files into `dir`; false, with `error` set, at the first
// that cannot be written.
bool writeFolder(const PictureBook& book, const std::filesystem::path& dir, std::string& error);

// The layout of index.html, fixed so that each picture sits at a known
// place: a heading band, then one band per picture, the picture at its left.
namespace index_layout {
inline constexpr int heading = 56;
inline constexpr int band = 400;
inline constexpr int pictureLeft = 16;
inline constexpr int pictureTop = 20;  // within its band
}  // namespace index_layout
