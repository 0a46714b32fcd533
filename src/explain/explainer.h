#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "explain/account.h"
#include "explain/frames.h"
#include "explain/picture_book.h"
#include "explain/text_out.h"
#include "hull/doubled_area.h"
#include "hull/observer.h"

// The observer that the explanation hands to the program's own build: every
// event goes to the account, to the page's frames when a page is made, and
// to the pictures when they are; the account's lines of each event go with
// it to those that show them.
class Explainer : public NoObserver {
public:
    static constexpr bool watching = true;

    // `pictures` and `frames` may be null: none made. `count` is the number of records.
    Explainer(TextOut& out, PictureBook* pictures, FrameRecorder* frames, int32_t count)
        : out_(out), account_(out), pictures_(pictures), frames_(frames), count_(count) {}

    Account& account() { return account_; }

    // Before the build: the count and the sorted records.
    void records(const HullVertex* v, int32_t count) {
        if (frames_ != nullptr) frames_->records(v, count);
        picturing_ = pictures_ != nullptr;
        tell([&] { account_.records(v, count); });
        if (pictures_ != nullptr) pictures_->records(v, count, take());
    }
    // Fewer than two records: no build.
    void noHull(int32_t count) {
        tell([&] { account_.noHull(count); });
    }

    void baseCase(const HullVertex* v, int32_t lo, int32_t hi) {
        if (frames_ != nullptr) frames_->baseCase(v, lo, hi);
        picturing_ = pictures_ != nullptr && pictures_->wants(lo, hi);
        tell([&] { account_.baseCase(v, lo, hi, hi - lo == 2 ? doubledArea(v[lo], v[lo + 1], v[hi]) : 0.0f); });
        if (picturing_) pictures_->baseCase(v, count_, lo, hi, take());
    }
    void joinBegins(const HullVertex* v, int32_t lo, int32_t mid, int32_t hi) {
        if (frames_ != nullptr) frames_->joinBegins(v, lo, mid, hi);
        picturing_ = pictures_ != nullptr && pictures_->wants(lo, hi);
        if (picturing_) pictures_->joinBegins(v, lo, mid, hi);
        tell([&] { account_.joinBegins(v, lo, mid, hi); });
    }
    void trace(std::string_view piece) {
        if (frames_ != nullptr) frames_->trace(piece);
        account_.trace(piece);
    }
    void step(const HullVertex* v, const StepEvent& step) {
        if (frames_ != nullptr) frames_->step(v, step);
        tell([&] { account_.step(v, step); });
        if (picturing_) pictures_->step(step);
    }
    void searchCutOff(const HullVertex*, Search search, int64_t steps) {
        if (frames_ != nullptr) frames_->searchCutOff(search, steps);
    }
    void tangentsFound(const HullVertex* v, const Tangents& tangents) {
        if (frames_ != nullptr) frames_->tangentsFound(tangents);
        tell([&] { account_.tangentsFound(v, tangents); });
        if (picturing_) pictures_->tangentsFound(tangents);
    }
    void joinFails(const HullVertex* v, int32_t lo, int32_t hi, JoinFailure failure) {
        if (frames_ != nullptr) frames_->joinFails(lo, hi, failure);
        tell([&] { account_.joinFails(v, lo, hi, failure); });
        if (picturing_) pictures_->joinFails();
    }
    void relinked(const HullVertex* v, const Tangents& tangents) {
        if (frames_ != nullptr) frames_->relinked(v, tangents);
    }
    void exactHullLinked(const HullVertex* v, int32_t lo, int32_t hi) {
        if (frames_ != nullptr) frames_->exactHullLinked(v, lo, hi);
        tell([&] { account_.exactHullLinked(v, lo, hi); });
    }
    void joinEnds(const HullVertex* v, int32_t lo, int32_t hi) {
        if (frames_ != nullptr) frames_->joinEnds(v, lo, hi);
        tell([&] { account_.joinEnds(v, lo, hi); });
        if (picturing_) pictures_->joinEnds(v, count_, take());
        picturing_ = false;
    }
    void finalCheck(const HullVertex* v, int32_t lo, int32_t hi, bool kept) {
        if (frames_ != nullptr) frames_->finalCheck(lo, hi, kept);
        picturing_ = pictures_ != nullptr;
        tell([&] { account_.finalCheck(v, lo, hi, kept); });
    }
    void buildEnds(const HullVertex* v, int32_t lo, int32_t hi) {
        if (frames_ != nullptr) frames_->buildEnds(v, lo, hi);
        picturing_ = pictures_ != nullptr;
        tell([&] { account_.buildEnds(v, lo, hi); });
        if (pictures_ != nullptr) pictures_->outline(v, count_, lo, take());
        picturing_ = false;
    }

private:
    // Runs one of the account's hooks; what it writes also goes to the
    // frames and to the picture under way, where they show it.
    template <typename Tell>
    void tell(Tell&& tell) {
        const bool framing = frames_ != nullptr && frames_->wantsText();
        if (!framing && !picturing_) {
            tell();
            return;
        }
        out_.startCapture();
        tell();
        const std::string lines = out_.takeCapture();
        if (framing) frames_->text(lines);
        if (picturing_) pictureText_ += lines;
    }
    // The account's lines of the picture under way.
    std::string take() { return std::exchange(pictureText_, std::string()); }

    TextOut& out_;
    Account account_;
    PictureBook* pictures_;
    FrameRecorder* frames_;
    int32_t count_;
    bool picturing_ = false;
    std::string pictureText_;
};

// Tells the build of the sorted records `v`: the account on `out`, the
// pictures and the frames to those given (either may be null).
void tellBuild(TextOut& out, HullVertex* v, int32_t count, PictureBook* pictures, FrameRecorder* frames);
