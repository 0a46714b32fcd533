// The account's words on events given by hand: the worked example's join
// exactly as its table runs, the nine codes, the quoting of the trace, and
// the base case's turn at its tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "explain/account/account.h"
#include "explain/account/text_out.h"
#include "hull/base_cases.h"
#include "explain_checks.h"

namespace {

using explain_checks::Capture;

// The rule is worked out by stepRule from the tangent and the code, while the action is taken as
// given, and nothing here compares the two. A case must therefore pass an action that fits its
// code, because the account prints the rule's words and the action on the same line.
StepEvent stepOf(TangentEnd end, int32_t fixedEnd, int32_t from, int32_t to, int code, StepAction action) {
    return StepEvent{end, fixedEnd, from, to, code, stepRule(isUpper(end), code), action};
}

// The six records of the worked example, sorted, with the links their base
// cases give, and the ten steps of its join as its table lists them.
TEST(Account, TheWorkedExampleStepByStep) {
    // The initialisers are x, y, prev and next, with -1 for a record not linked yet. The order
    // matters: the ranges used below, 0..2 and 3..5, are runs of indices into this array.
    std::vector<HullVertex> v = {{0, 1, -1, -1}, {2, 1, -1, -1}, {4, 2, -1, -1},
                                 {6, 9, -1, -1}, {7, 5, -1, -1}, {9, 2, -1, -1}};
    // Changes v in place. The account is handed v.data() with each event and reads the links as
    // they stand then, so links must be set before the event that reports them.
    auto link = [&](int32_t i, int32_t prev, int32_t next) {
        v[i].prev = prev;
        v[i].next = next;
    };
    // Declared outside the block that holds out, so that out is destroyed before capture.text() is
    // read. TextOut buffers what it is given, and text still waiting there would be absent from
    // the comparison. The other tests that capture output keep the same shape.
    Capture capture;
    {
        TextOut out(capture.stream());
        Account account(out);
        auto trace = [&](const char* text) { account.trace(text); };
        account.records(v.data(), 6);
        // Following next gives 0 -> 1 -> 2 -> 0. For (0, 1), (2, 1), (4, 2) the doubled area is 2
        // * 1 - 4 * 0 = 2, the area in the event; records 3..5 give 1 * -7 - 3 * -4 = 5 in the
        // same way.
        link(0, 2, 1), link(1, 0, 2), link(2, 1, 0);
        account.baseCase(v.data(), BaseCaseEvent{0, 2, 1, 2.0f, Turn::left});
        link(3, 5, 4), link(4, 3, 5), link(5, 4, 3);
        account.baseCase(v.data(), BaseCaseEvent{3, 5, 1, 5.0f, Turn::left});
        account.joinBegins(v.data(), 0, 2, 5);
        using enum TangentEnd;
        // Trace text is handed over before the step it belongs to, and the account puts whatever
        // came since the last step into that step's "writes". So "gore levo\n" and "9" below, two
        // calls, make up the writes of the fifth step.
        trace("7");
        // At x = 4 the line from record 0 to record 5 is at about 1.44 and at x = 2 about 1.22, so
        // record 2 (y 2) is above and record 1 (y 1) below: code 7. The upper end goes to the one
        // above, prev; with the same code the lower end, in the next step, goes to the one below,
        // next.
        account.step(v.data(), stepOf(upperLeft, 5, 0, 2, 7, StepAction::toPrev));
        account.step(v.data(), stepOf(lowerLeft, 5, 0, 1, 7, StepAction::toNext));
        account.step(v.data(), stepOf(upperRight, 2, 5, 4, 9, StepAction::toPrev));
        account.step(v.data(), stepOf(lowerRight, 1, 5, 5, 9, StepAction::stay));
        trace("gore levo\n");
        trace("9");
        account.step(v.data(), stepOf(upperLeft, 4, 2, 1, 9, StepAction::toPrev));
        trace("gore desno\n");
        account.step(v.data(), stepOf(upperRight, 1, 4, 3, 7, StepAction::toPrev));
        trace("gore levo\n");
        trace("7");
        account.step(v.data(), stepOf(upperLeft, 3, 1, 0, 7, StepAction::toPrev));
        trace("gore desno\n");
        account.step(v.data(), stepOf(upperRight, 0, 3, 3, 1, StepAction::stay));
        trace("gore levo\n");
        account.step(v.data(), stepOf(upperLeft, 3, 0, 0, 1, StepAction::stay));
        account.step(v.data(), stepOf(lowerLeft, 5, 1, 1, 9, StepAction::stay));
        account.tangentsFound(Tangents{0, 3, 1, 5});
        // The upper tangent 0-3 is linked through v[0].prev and v[3].next, the lower tangent 1-5
        // through v[1].next and v[5].prev. Following next then gives 0 -> 1 -> 5 -> 3 -> 0, which
        // passes by 2 and 4, the records reported as cut off. The links must be in place before
        // joinEnds, which prints the outline from them.
        v[0].prev = 3, v[3].next = 0, v[1].next = 5, v[5].prev = 1;
        const int32_t cutOff[] = {2, 4};
        account.relinked(cutOff);
        account.joinEnds(v.data(), 0, 5);
        account.finalCheck(v.data(), 0, 5, true);
        account.buildEnds(v.data(), 0, 5);
    }
    EXPECT_EQ(capture.text(), explain_checks::workedExampleAccount);
}

// The words run in code order: code - 1 is 3 * prev + next, with below 0, on 1 and above 2. Code 6
// gives 5 = 3 * 1 + 2, so prev is on the line and next above it. The values just outside the
// range, 0 and 10, get a phrase of their own.
TEST(Account, TheWordsForTheNineCodes) {
    const char* const words[] = {
        "prev below, next below", "prev below, next on", "prev below, next above",
        "prev on, next below",    "prev on, next on",    "prev on, next above",
        "prev above, next below", "prev above, next on", "prev above, next above",
    };
    for (int code = 1; code <= 9; ++code) EXPECT_EQ(codeMeaning(code), words[code - 1]) << "code " << code;
    EXPECT_EQ(codeMeaning(0), "not one of the nine codes");
    EXPECT_EQ(codeMeaning(10), "not one of the nine codes");
}

// A step of each kind of stay and move, one line each: which neighbour a
// move went to (also on a half of two records, where prev is next),
// whether a stay was for want of an inward neighbour, and the rule that made
// the step, in its own tangent's words.
TEST(Account, StepLines) {
    struct Case {
        const char* name;
        TangentEnd end;
        int32_t from, to;
        int code;
        StepAction action;
        const char* line;
    };
    // records 0 and 1 a half of two, 2 (prev 3, next 4) one of three
    std::vector<HullVertex> v = {{0, 0, 1, 1}, {1, 0, 0, 0}, {5, 0, 3, 4}, {6, 1, 4, 2}, {6, -1, 2, 3}};
    // The expected lines pair up codes whose meaning depends on the tangent. Code 8 moves an upper
    // end to prev but leaves a lower end where it is, not inward; code 9 moves an upper end and
    // makes a lower end stay because it touches. In the cases of two records prev and next are
    // both 1, so the numbers cannot tell the neighbours apart and the words must come from the
    // action.
    const Case cases[] = {
        {"ToPrev", TangentEnd::upperRight, 2, 3, 8, StepAction::toPrev,
         "  1. upper right 2 -> 3 (fixed 0; prev 3, next 4), code 8: prev above, next on, moves to prev ("
         "the upper tangent leaves no record above it: a neighbour above shows this line is not it yet, so the end moves there, to prev if both are); writes nothing\n"},
        {"ToNext", TangentEnd::lowerRight, 2, 4, 7, StepAction::toNext,
         "  1. lower right 2 -> 4 (fixed 0; prev 3, next 4), code 7: prev above, next below, moves to next ("
         "the lower tangent leaves no record below it: a neighbour below shows this line is not it yet, so the end moves there, to prev if both are); writes nothing\n"},
        {"TwoRecordsWrongSide", TangentEnd::upperLeft, 0, 1, 9, StepAction::toPrev,
         "  1. upper left 0 -> 1 (fixed 2; prev 1, next 1), code 9: prev above, next above, moves to prev ("
         "the upper tangent leaves no record above it: a neighbour above shows this line is not it yet, so the end moves there, to prev if both are); writes nothing\n"},
        {"TwoRecordsOnTheLine", TangentEnd::upperLeft, 0, 1, 5, StepAction::toNext,
         "  1. upper left 0 -> 1 (fixed 2; prev 1, next 1), code 5: prev on, next on, moves to next ("
         "the upper tangent leaves no record above it: neither neighbour is, so the end slides along the line to one on it, towards the other half); writes nothing\n"},
        {"UpperNotInward", TangentEnd::upperRight, 2, 2, 4, StepAction::stayNotInward,
         "  1. upper right 2 stays (fixed 0; prev 3, next 4), code 4: prev on, next below, stays, not inward ("
         "the upper tangent leaves no record above it: neither neighbour is, and none on the line lies towards the other half, so the end stays); writes nothing\n"},
        {"UpperNothingAbove", TangentEnd::upperRight, 2, 2, 1, StepAction::stay,
         "  1. upper right 2 stays (fixed 0; prev 3, next 4), code 1: prev below, next below, stays ("
         "the upper tangent leaves no record above it: neither neighbour is, nor on the line, so this end touches it); writes nothing\n"},
        {"LowerNotInward", TangentEnd::lowerRight, 2, 2, 8, StepAction::stayNotInward,
         "  1. lower right 2 stays (fixed 0; prev 3, next 4), code 8: prev above, next on, stays, not inward ("
         "the lower tangent leaves no record below it: neither neighbour is, and none on the line lies towards the other half, so the end stays); writes nothing\n"},
        {"LowerNothingBelow", TangentEnd::lowerRight, 2, 2, 9, StepAction::stay,
         "  1. lower right 2 stays (fixed 0; prev 3, next 4), code 9: prev above, next above, stays ("
         "the lower tangent leaves no record below it: neither neighbour is, nor on the line, so this end touches it); writes nothing\n"},
    };
    for (const Case& c : cases) {
        Capture capture;
        {
            TextOut out(capture.stream());
            Account account(out);
            // The fixed end lies in the other half: record 2 for an upper left end on the half
            // 0..1, record 0 for the right ends on the half 2..4. A new Account per case starts
            // the numbering again, which is why each expected line begins with 1.
            account.step(v.data(), stepOf(c.end, c.end == TangentEnd::upperLeft ? 2 : 0, c.from, c.to, c.code, c.action));
        }
        EXPECT_EQ(capture.text(), c.line) << c.name;
    }
}

TEST(Account, TraceQuotedSoThatItReadsBack) {
    // The last text is built with an explicit length of 3 from bytes outside printable ASCII,
    // which must come out as two hex digits each. The empty text still gets its pair of quotes.
    const struct {
        std::string text;
        const char* quoted;
    } cases[] = {
        {"", R"("")"},
        {"7", R"("7")"},
        {"gore levo\n9", R"("gore levo\n9")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {std::string("\x01\x7f\xff", 3), R"("\x01\x7f\xff")"},
    };
    for (const auto& c : cases) {
        Capture capture;
        {
            TextOut out(capture.stream());
            writeQuoted(out, c.text);
        }
        const std::string quoted = capture.text();
        EXPECT_EQ(quoted, c.quoted);
        // Checked as well as the exact form: the quoted text, read back, must give the same bytes.
        EXPECT_EQ(explain_checks::unquoted(quoted), c.text) << quoted;
    }
}

// The base case of three records at its tolerance: 0.01 of doubled area is
// a turn, anything smaller counts as a left turn; no number at all, as the
// links take it, a right one.
TEST(Account, BaseCaseTurnAtTheTolerance) {
    // The float next to -0.01f on the side of zero. It shows that the bound itself, -0.01f, is
    // still a right turn while the very next smaller magnitude already counts as left; printed in
    // full it is -0.009999999.
    const float justInside = std::nextafter(-0.01f, 0.0f);
    const struct {
        float area;
        const char* words;
    } cases[] = {
        {2.0f, "is 2, a left turn: "},
        {0.01f, "is 0.01, a left turn: "},
        {-0.01f, "is -0.01, a right turn: "},
        {justInside, "is -0.009999999, below 0.01 in magnitude, so it counts as a left turn: "},
        {0.0f, "is 0, below 0.01 in magnitude, so it counts as a left turn: "},
        {std::nanf(""), "is nan, not a number, so it counts as a right turn: "},
    };
    std::vector<HullVertex> v = {{0, 0, 2, 1}, {1, 0, 0, 2}, {2, 0, 1, 0}};
    for (const auto& c : cases) {
        Capture capture;
        {
            TextOut out(capture.stream());
            Account account(out);
            // The turn comes from turnOf, so its decision and the account's wording are tested
            // together. The links in v are set by hand and stay the same, which is why the
            // expected text ends in 0 -> 1 -> 2 -> 0 even for a right turn.
            account.baseCase(v.data(), BaseCaseEvent{0, 2, 0, c.area, turnOf(c.area)});
        }
        EXPECT_EQ(capture.text(), std::string("base case 0..2: doubled area of 0, 1, 2 ") + c.words + "0 -> 1 -> 2 -> 0\n")
            << c.area;
    }
}

// Why a join failed, in each of the four ways, and the exact hull of its
// range that replaces its outline: records 0..3, linked 0 -> 3 -> 0 after
// the failure.
TEST(Account, AFailedJoinSaysWhy) {
    const struct {
        JoinFailure failure;
        const char* why;
    } cases[] = {
        {JoinFailure::upperStepBound, "the upper search reached its step bound"},
        {JoinFailure::lowerStepBound, "the lower search reached its step bound"},
        {JoinFailure::loCutOff, "these tangents would cut off record 0, the first of the range"},
        {JoinFailure::hiCutOff, "these tangents would cut off record 3, the last of the range"},
    };
    // Links as they would be after the replacement: 0 and 3 point at each other, and no link leads
    // to 1 or 2. joinEnds prints the outline from these, so they can be set up before the events.
    std::vector<HullVertex> v = {{0, 0, 3, 3}, {1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}};
    for (const auto& c : cases) {
        Capture capture;
        {
            TextOut out(capture.stream());
            Account account(out);
            account.joinBegins(v.data(), 0, 1, 3);
            // Takes the place of tangentsFound and relinked in the order of events. The record
            // named in the two cut-off messages is an end of this range: 0 for loCutOff, 3 for
            // hiCutOff.
            account.joinFails(0, 3, c.failure);
            account.joinEnds(v.data(), 0, 3);
        }
        EXPECT_EQ(capture.text(), std::string("join 0..3: left half 0..1, right half 2..3\n"
                                              "  start: upper tangent 0-3, lower tangent 0-3\n"
                                              "  the join fails: ") +
                                      c.why + "\n  so its outline is replaced by the exact hull of its range, corners only: 0 -> 3 -> 0\n");
    }
}

// The final check's words after the last join: where that join failed, the
// outline is already the exact hull, and no walk's outline is kept; a
// failed join below it leaves the last join's walk to be kept. Records 0..3
// linked 0 -> 3 -> 0 either way.
TEST(Account, TheFinalCheckAfterTheLastJoin) {
    const struct {
        const char* name;
        bool lastJoinFails;
        const char* words;
    } cases[] = {
        {"LastJoinFailed", true,
         "final check against the exact hull: the outline is the exact hull already, since the last join failed; it "
         "holds every corner\n"},
        {"LastJoinClosed", false,
         "final check against the exact hull: the outline holds every corner; the walk's outline is kept\n"},
    };
    std::vector<HullVertex> v = {{0, 0, 3, 3}, {1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}};
    for (const auto& c : cases) {
        Capture capture;
        {
            TextOut out(capture.stream());
            Account account(out);
            account.joinBegins(v.data(), 0, 1, 1);  // a join below the last, failed
            account.joinFails(0, 1, JoinFailure::loCutOff);
            account.joinEnds(v.data(), 0, 1);
            // Starting a new join must clear the failure noted for the one before. If it did not,
            // the case LastJoinClosed would report that the last join failed.
            account.joinBegins(v.data(), 0, 1, 3);
            if (c.lastJoinFails) {
                account.joinFails(0, 3, JoinFailure::loCutOff);
            } else {
                account.tangentsFound(Tangents{0, 3, 0, 3});
                account.relinked({});
            }
            account.joinEnds(v.data(), 0, 3);
            account.finalCheck(v.data(), 0, 3, true);
        }
        const std::string text = capture.text();
        // Compares from the last "final check" on, so the wording of the joins before it is left
        // to the other tests. If the phrase were absent, substr would throw and the test would
        // fail.
        EXPECT_EQ(text.substr(text.rfind("final check")), c.words) << c.name;
    }
}

TEST(TextOut, AFailedWriteIsReported) {
    // On Linux this device opens normally and refuses every write for want of space, so the error
    // shows up when buffered text is written out. That is why flush is called before failed is
    // looked at.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    {
        TextOut out(full);
        out << "one line\n";
        EXPECT_FALSE(out.flush());
        EXPECT_TRUE(out.failed());
    }
    // The stream belongs to the test and is closed after out is gone, since out may still use it
    // until then.
    std::fclose(full);
}

TEST(TextOut, LongerThanItsBufferInOrder) {
    Capture capture;
    std::string expected;
    {
        TextOut out(capture.stream());
        for (int32_t i = 0; i < 300000; ++i) {
            // Dividing by 8 is exact for these values, so the expected text has no rounding in it:
            // i = 3 gives "3 0.375".
            out << i << ' ' << static_cast<float>(i) / 8 << '\n';
            expected += std::to_string(i) + ' ' + explain_checks::shortest(static_cast<float>(i) / 8) + '\n';
        }
        // One piece of 3 * 1048576 = 3145728 characters after many small ones. It must not get
        // ahead of small pieces still in the buffer.
        const std::string big(3u << 20, 'x');
        out << big;
        expected += big;
    }
    EXPECT_EQ(capture.text(), expected);
}

}  // namespace
