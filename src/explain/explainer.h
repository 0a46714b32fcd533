#pragma once

#include <cstdint>

#include "explain/account.h"
#include "explain/picture_book.h"
#include "explain/text_out.h"
#include "hull/doubled_area.h"
#include "hull/observer.h"

// The observer that the explanation hands to the program's own build: every
// event goes to the account, and those of pictured joins to the pictures
// too, with the join's part of the account captured for the index page.
class Explainer : public NoObserver {
public:
    static constexpr bool watching = true;

    // `pictures` may be null: no pictures. `count` is the number of records.
    Explainer(TextOut& out, PictureBook* pictures, int32_t count)
        : out_(out), account_(out), pictures_(pictures), count_(count) {}

    Account& account() { return account_; }

    void baseCase(const HullVertex* v, int32_t lo, int32_t hi) {
        account_.baseCase(v, lo, hi, hi - lo == 2 ? doubledArea(v[lo], v[lo + 1], v[hi]) : 0.0f);
    }
    void joinBegins(const HullVertex* v, int32_t lo, int32_t mid, int32_t hi) {
        picturing_ = pictures_ != nullptr && pictures_->wants(lo, hi);
        if (picturing_) {
            out_.startCapture();
            pictures_->joinBegins(v, lo, mid, hi);
        }
        account_.joinBegins(v, lo, mid, hi);
    }
    void trace(std::string_view piece) { account_.trace(piece); }
    void step(const HullVertex* v, const StepEvent& step) {
        account_.step(v, step);
        if (picturing_) pictures_->step(step);
    }
    void tangentsFound(const HullVertex* v, const Tangents& tangents) {
        account_.tangentsFound(v, tangents);
        if (picturing_) pictures_->tangentsFound(tangents);
    }
    void joinFails(const HullVertex* v, int32_t lo, int32_t hi, JoinFailure failure) {
        account_.joinFails(v, lo, hi, failure);
        if (picturing_) pictures_->joinFails();
    }
    void joinEnds(const HullVertex* v, int32_t lo, int32_t hi) {
        account_.joinEnds(v, lo, hi);
        if (picturing_) pictures_->joinEnds(v, count_, out_.takeCapture());
        picturing_ = false;
    }
    void finalCheck(const HullVertex* v, int32_t lo, int32_t hi, bool kept) {
        if (pictures_ != nullptr) out_.startCapture();
        account_.finalCheck(v, lo, hi, kept);
    }
    void buildEnds(const HullVertex* v, int32_t lo, int32_t hi) {
        if (pictures_ != nullptr && !out_.capturing()) out_.startCapture();
        account_.buildEnds(v, lo, hi);
        if (pictures_ != nullptr) pictures_->outline(v, count_, lo, out_.takeCapture());
    }

private:
    TextOut& out_;
    Account account_;
    PictureBook* pictures_;
    int32_t count_;
    bool picturing_ = false;
};
