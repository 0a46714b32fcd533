#pragma once

#include <cstdint>

#include "explain/account.h"
#include "explain/picture_book.h"
#include "explain/text_out.h"
#include "hull/build.h"
#include "hull/build_observer.h"

// The observer that the explanation hands to the program's own build: every
// event goes to the account, and those of pictured joins to the pictures
// too, with the join's part of the account captured for the index page.
class Explainer {
public:
    static constexpr bool watching = true;

    // `pictures` may be null: no pictures. `count` is the number of records.
    Explainer(TextOut& out, PictureBook* pictures, int32_t count)
        : out_(out), account_(out), pictures_(pictures), count_(count) {}

    Account& account() { return account_; }

    void baseCase(const HullVertex* v, int32_t lo, int32_t hi) {
        account_.baseCase(v, lo, hi, hi - lo == 2 ? tripleArea(v, lo) : 0.0f);
    }
    void joinBegins(const HullVertex* v, int32_t lo, int32_t mid, int32_t hi) {
        picturing_ = pictures_ != nullptr && pictures_->wants(lo, hi);
        if (picturing_) {
            out_.startCapture();
            pictures_->joinBegins(v, lo, mid, hi);
        }
        account_.joinBegins(v, lo, mid, hi);
    }
    void trace(const char* text, std::size_t length) { account_.trace(text, length); }
    void step(const HullVertex* v, TangentEnd end, int32_t fixedEnd, int32_t from, int32_t to, int code, bool moved) {
        account_.step(v, end, fixedEnd, from, to, code, moved);
        if (picturing_) pictures_->step(end, from, to, moved);
    }
    void tangentsFound(const HullVertex* v, int32_t upperLeft, int32_t upperRight, int32_t lowerLeft,
                       int32_t lowerRight) {
        account_.tangentsFound(v, upperLeft, upperRight, lowerLeft, lowerRight);
        if (picturing_) pictures_->tangentsFound(upperLeft, upperRight, lowerLeft, lowerRight);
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
