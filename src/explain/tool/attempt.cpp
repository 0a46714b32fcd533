/*
 * Turns the text of a saved exercise into an Attempt that can be run again. readAttempt checks the
 * JSON from the outside in (syntax, format, mode, points, then the moves) and stops at the first
 * thing it cannot use, with a sentence about it. attemptPoints takes the points as given or has
 * the shape generator make them, and attemptMove turns one list entry into a Move. The Attempt is
 * filled as the checks pass, so it is complete only when no sentence came back.
 */
#include "explain/tool/attempt.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "explain/page/module/page_build.h"
#include "language/format.h"
#include "language/language.h"

using language::format;
using nlohmann::json;

namespace {

// The koord.txt text the attempt names: its points, or the text of its
// shape as hullview-points writes it.
std::optional<std::string> attemptPoints(const json& attempt, std::string& text) {
    const auto points = attempt.find("points");
    const auto shape = attempt.find("shape");
    // Exactly one of the two keys may be present: an attempt with both is refused below, as it
    // would not be clear which points were answered.
    if (points != attempt.end() && shape == attempt.end() && points->is_string()) {
        text = points->get<std::string>();
        return std::nullopt;
    }
    if (shape == attempt.end() || points != attempt.end() || !shape->is_object())
        return std::string(TR("it names no points: a \"points\" text or a \"shape\" is wanted"));
    // Gives a value as the generator's command line would hold it, so 50 and "50" are the same. A
    // value of another type becomes "?" instead of nullopt: it reaches the generator as given and
    // is not mistaken for a key left out.
    const auto argument = [&](const char* key) -> std::optional<std::string> {
        const auto value = shape->find(key);
        if (value == shape->end()) return std::nullopt;
        if (value->is_string()) return value->get<std::string>();
        if (value->is_number_integer()) return std::to_string(value->get<long long>());
        if (value->is_number()) return value->dump();
        return std::string("?");
    };
    const std::optional<std::string> name = argument("name");
    const std::optional<std::string> count = argument("count");
    if (!name || !count) return std::string(TR("its shape wants a \"name\" and a \"count\""));
    std::vector<std::string> args{*name, *count};
    if (const auto seed = argument("seed")) args.push_back(*seed);
    if (const auto scale = argument("scale")) {
        // The seed stands third, before the option, so a scale without a seed needs one put in:
        // count 50 and scale 2 give the name, 50, 1, --scale, 2.
        if (args.size() == 2) args.push_back("1");
        args.push_back("--scale");
        args.push_back(*scale);
    }
    std::string made;
    // `made` holds the points on success and the generator's message on failure, so `text` is
    // changed only once the points are there.
    if (!shapeText(args, made)) return format(TR("its shape is not one hullview-points makes: {0}"), made);
    text = std::move(made);
    return std::nullopt;
}

// A move of the file as the core takes it; false when it is none.
bool attemptMove(const json& entry, Move& move) {
    if (!entry.is_object()) return false;
    const auto hint = entry.find("hint");
    // A true hint decides the move, whatever answer stands beside it; a false one is passed over
    // and the answer is read.
    if (hint != entry.end() && hint->is_boolean() && hint->get<bool>()) {
        move.hint = true;
        return true;
    }
    const auto answer = entry.find("answer");
    if (answer == entry.end()) return false;
    const auto record = [](const json& value, int32_t& r) {
        if (!value.is_number_integer()) return false;
        const long long n = value.get<long long>();
        // Compared while still a long long, before the cast narrows it: 2147483648 is refused
        // here. 3.0 was refused above, being no integer in JSON terms.
        if (n < INT32_MIN || n > INT32_MAX) return false;
        r = static_cast<int32_t>(n);
        return true;
    };
    if (answer->is_string()) {
        move.answer = Answer::ofWord(answer->get<std::string>());
        return true;
    }
    if (answer->is_array()) {
        move.answer.shape = Answer::Shape::records;
        for (const json& r : *answer) {
            if (!record(r, move.answer.record)) return false;
            move.answer.records.push_back(move.answer.record);
        }
        // The loop used `record` as a scratch place for each element; it is cleared so that a list
        // carries no single record as well. An empty list is accepted.
        move.answer.record = noLink;
        return true;
    }
    move.answer.shape = Answer::Shape::record;
    return record(*answer, move.answer.record);
}

}  // namespace

std::optional<std::string> readAttempt(std::string_view text, Attempt& read) {
    json attempt;
    try {
        attempt = json::parse(text);
    } catch (const json::parse_error& error) {
        // The parser's position goes past the last byte when the text runs out, so one at or
        // beyond the length is told as a file cut short.
        if (error.byte >= text.size()) return std::string(TR("not JSON: it ends too soon (cut off?)"));
        return format(TR("not JSON (at byte {0})"), error.byte);
    }
    const auto field = [&](const char* key) { return attempt.is_object() ? attempt.find(key) : attempt.end(); };
    if (!attempt.is_object() || field("format") == attempt.end() || *field("format") != "hullview-attempt 1")
        return std::string(TR("not an attempt: its \"format\" is not \"hullview-attempt 1\""));
    const auto mode = field("mode");
    const std::optional<ExerciseMode> named =
        mode != attempt.end() && mode->is_string() ? exerciseMode(mode->get<std::string>()) : std::nullopt;
    if (!named) return std::string(TR("its \"mode\" is not predict, walk-help or walk-grade"));
    read.mode = *named;
    if (auto error = attemptPoints(attempt, read.koord)) return error;
    const auto moves = field("moves");
    if (moves == attempt.end() || !moves->is_array()) return std::string(TR("it holds no \"moves\" list"));
    // Each entry starts from a default Move, since attemptMove sets only the parts that its kind
    // of answer needs.
    read.moves.assign(moves->size(), Move{});
    for (std::size_t k = 0; k < read.moves.size(); ++k)
        if (!attemptMove((*moves)[k], read.moves[k])) return format(TR("move {0} is not an answer"), k + 1);
    return std::nullopt;
}
