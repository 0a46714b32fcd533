#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The account: the program's own build told in words, event by event.
#include "explain/account/text_out.h"  // 1. text out: one large buffer, numbers by to_chars (TextOut)
#include "explain/account/census.h"    // 2. census: what a build tells, depth by depth (takeCensus)
#include "explain/account/account.h"   // 3. account: the words for each event (Account)
                                       // 4. the explainer, below: the build's observer that tells
                                       //    the account and hands each event, with its lines, on
#include "hull/build.h"
#include "hull/observer.h"

// Whoever the explainer hands the events on to: the observer's hooks, each
// called before the account tells the same event, then text() with the
// account's lines for it when wantsText(). Deriving from NoListener gives
// the empty ones.
struct NoListener : NoObserver {
    // Before the build: the count and the sorted records.
    void records(const HullVertex*, int32_t /*count*/) {}
    bool wantsText() const { return false; }
    void text(std::string_view /*lines*/) {}
};

// The observer that the explanation hands to the program's own build.
template <typename Listener = NoListener>
class Explainer : public NoObserver {
public:
    static constexpr bool watching = true;

    Explainer(TextOut& out, Listener& listener) : out_(out), account_(out), listener_(listener) {}

    void records(const HullVertex* v, int32_t count) {
        listener_.records(v, count);
        tell([&] { account_.records(v, count); });
    }
    // Fewer than two records: no build.
    void noHull(int32_t count) {
        tell([&] { account_.noHull(count); });
    }

    void baseCase(const HullVertex* v, const BaseCaseEvent& event) {
        listener_.baseCase(v, event);
        tell([&] { account_.baseCase(v, event); });
    }
    void joinBegins(const HullVertex* v, int32_t lo, int32_t mid, int32_t hi, int32_t depth) {
        listener_.joinBegins(v, lo, mid, hi, depth);
        tell([&] { account_.joinBegins(v, lo, mid, hi); });
    }
    void trace(std::string_view piece) {
        listener_.trace(piece);
        account_.trace(piece);
    }
    void step(const HullVertex* v, const StepEvent& step) {
        listener_.step(v, step);
        tell([&] { account_.step(v, step); });
    }
    void searchCutOff(const HullVertex* v, Search search, int64_t steps) { listener_.searchCutOff(v, search, steps); }
    void tangentsFound(const HullVertex* v, const Tangents& tangents) {
        listener_.tangentsFound(v, tangents);
        tell([&] { account_.tangentsFound(tangents); });
    }
    void joinFails(const HullVertex* v, int32_t lo, int32_t hi, JoinFailure failure) {
        listener_.joinFails(v, lo, hi, failure);
        tell([&] { account_.joinFails(lo, hi, failure); });
    }
    // What the relinking cut off, in ascending order, as the account and
    // the frames tell it: sorted once here for both.
    void relinked(const HullVertex* v, const Tangents& tangents, std::span<const int32_t> cutOff) {
        cutOff_.assign(cutOff.begin(), cutOff.end());
        std::sort(cutOff_.begin(), cutOff_.end());
        listener_.relinked(v, tangents, cutOff_);
        account_.relinked(cutOff_);
    }
    void exactHullLinked(const HullVertex* v, int32_t lo, int32_t hi) {
        listener_.exactHullLinked(v, lo, hi);
        tell([&] { account_.exactHullLinked(v, lo, hi); });
    }
    void joinEnds(const HullVertex* v, int32_t lo, int32_t hi) {
        listener_.joinEnds(v, lo, hi);
        tell([&] { account_.joinEnds(v, lo, hi); });
    }
    void finalCheck(const HullVertex* v, int32_t lo, int32_t hi, bool kept) {
        listener_.finalCheck(v, lo, hi, kept);
        tell([&] { account_.finalCheck(v, lo, hi, kept); });
    }
    void buildEnds(const HullVertex* v, int32_t lo, int32_t hi) {
        listener_.buildEnds(v, lo, hi);
        tell([&] { account_.buildEnds(v, lo, hi); });
    }

private:
    // Runs one of the account's hooks; what it writes also goes to the
    // listener, when it wants it.
    template <typename Tell>
    void tell(Tell&& tell) {
        if (!listener_.wantsText()) {
            tell();
            return;
        }
        out_.startCapture();
        tell();
        // kept by the writer, whose buffer for it then stays as large as it grew
        listener_.text(out_.endCapture());
    }

    TextOut& out_;
    Account account_;
    Listener& listener_;
    std::vector<int32_t> cutOff_;
};

// Tells the build of the sorted records `v` on `out`, every event handed on
// to `listener` as well.
template <typename Listener>
void tellBuild(TextOut& out, HullVertex* v, int32_t count, Listener& listener) {
    Explainer<Listener> explainer(out, listener);
    explainer.records(v, count);
    if (count >= 2) {
        buildHull(v, 0, count - 1, explainer);
    } else {
        explainer.noHull(count);
    }
}

// The account alone.
void tellBuild(TextOut& out, HullVertex* v, int32_t count);
