#pragma once

// The pictures of --svg, drawn from the frames of the build.
//   1. svg.h: one picture each of the records, a base case, a join, the outline
//   2. picture_book.h, here: every picture from the frames, and index.html (PictureBook)
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "explain/account/census.h"
#include "explain/frames/frames.h"
#include "explain/svg/svg.h"
#include "hull/observer.h"
#include "hull/hull_vertex.h"

// At most this many ranges get a picture, those of the top depths of the
// recursion: one page that still loads at once and a folder of a few
// megabytes, however large the input. What is left out is said on the
// index page (and by the tool on standard error).
inline constexpr int32_t picturedRanges = 200;
// The account beside a picture on the index page is cut after this many
// bytes (an outline of a million records); the full account has it all.
inline constexpr std::size_t shownAccountBytes = 64 * 1024;

// The deepest depth of the recursion whose ranges, with all above, fit in
// picturedRanges; the deepest of the build when all fit.
int32_t picturedDepth(const BuildCensus& census);

// The pictures of one build, drawn from its frames: one SVG of the sorted
// records, one per pictured base case and join, one of the final outline,
// and an index.html that shows them in order beside their parts of the
// account. They are kept in memory; the tool writes them.
class PictureBook {
public:
    struct File {
        std::string name;
        std::string content;
    };

    explicit PictureBook(const BuildCensus& census);

    // The frames to draw from: every range down to this depth in full, each
    // frame with all of the account's lines for it.
    FrameRecorder recorder() const;
    // Draws every picture from the frames of the build of the sorted
    // records `v`, and makes index.html, titled `title`.
    void draw(const HullVertex* v, const PageData& data, const std::string& title);

    // The files made, in order, index.html last.
    const std::vector<File>& files() const { return files_; }
    // What the pictures leave out, in a sentence; empty when nothing.
    const std::string& notice() const { return notice_; }

    // The file names of the pictures, in order.
    static std::string joinFileName(int32_t number);
    static std::string baseCaseFileName(int32_t number);
    static constexpr const char* recordsFileName = "records.svg";
    static constexpr const char* outlineFileName = "outline.svg";
    // Whether `name` is one of the files a picture book makes.
    static bool isOwnFileName(const std::string& name);

private:
    struct Entry {
        std::string file;
        std::string caption;
        std::string account;
    };
    void writeSvg(const std::string& file, const std::string& caption, std::string account,
                  const std::function<void(TextOut&)>& draw);
    void writeIndex(const std::string& title);

    BuildCensus census_;
    int32_t depth_;
    std::string notice_;
    std::vector<Entry> entries_;
    std::vector<File> files_;
};

// The layout of index.html, fixed so that each picture sits at a known
// place: a heading band, the notice band when something is left out, then
// one band per picture, the picture at its left.
namespace index_layout {
inline constexpr int heading = 56;
inline constexpr int noticeBand = 72;
inline constexpr int band = 400;
inline constexpr int pictureLeft = 16;
inline constexpr int pictureTop = 20;  // within its band
}  // namespace index_layout
