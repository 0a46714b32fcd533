#include "explain/tool/grade.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "explain/account/account.h"
#include "explain/exercise/exercise.h"
#include "explain/frames/page_data.h"
#include "explain/page/module/page_build.h"
#include "language/format.h"
#include "language/language.h"
#include "system/file.h"

using language::format;
using nlohmann::json;

namespace {

// An attempt graded, or why it cannot be.
struct Graded {
    std::string error;
    int32_t points = 0;
    ExerciseMode mode = ExerciseMode::predict;
    ExerciseGrade grade;
    std::string firstWrongKind;
};

// The file's bytes, at most attemptFileLimit of them; why not, when not.
std::optional<std::string> readAttempt(const std::string& path, std::string& text) {
    const OwnedFile file = openForReading(path.c_str());
    if (!file) return language::format(TR("cannot read it: {0}"), std::strerror(errno));
    char chunk[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        text.append(chunk, got);
        if (static_cast<long long>(text.size()) > attemptFileLimit)
            return format(TR("larger than an attempt file may be (at most {0} MiB): not read further"),
                          attemptFileLimit >> 20);
        if (got < sizeof chunk) {
            if (std::ferror(file.get())) return format(TR("cannot read it: {0}"), std::strerror(errno));
            return std::nullopt;
        }
    }
}

// The koord.txt text the attempt names: its points, or the text of its
// shape as hullview-points writes it.
std::optional<std::string> attemptPoints(const json& attempt, std::string& text) {
    const auto points = attempt.find("points");
    const auto shape = attempt.find("shape");
    if (points != attempt.end() && shape == attempt.end() && points->is_string()) {
        text = points->get<std::string>();
        return std::nullopt;
    }
    if (shape == attempt.end() || points != attempt.end() || !shape->is_object())
        return std::string(TR("it names no points: a \"points\" text or a \"shape\" is wanted"));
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
        if (args.size() == 2) args.push_back("1");
        args.push_back("--scale");
        args.push_back(*scale);
    }
    std::string made;
    if (!shapeText(args, made)) return format(TR("its shape is not one hullview-points makes: {0}"), made);
    text = std::move(made);
    return std::nullopt;
}

// A move of the file as the core takes it; false when it is none.
bool attemptMove(const json& entry, Move& move) {
    if (!entry.is_object()) return false;
    const auto hint = entry.find("hint");
    if (hint != entry.end() && hint->is_boolean() && hint->get<bool>()) {
        move.hint = true;
        return true;
    }
    const auto answer = entry.find("answer");
    if (answer == entry.end()) return false;
    const auto record = [](const json& value, int32_t& r) {
        if (!value.is_number_integer()) return false;
        const long long n = value.get<long long>();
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
        move.answer.record = noLink;
        return true;
    }
    move.answer.shape = Answer::Shape::record;
    return record(*answer, move.answer.record);
}

Graded gradeText(const std::string& text) {
    Graded graded;
    json attempt;
    try {
        attempt = json::parse(text);
    } catch (const json::parse_error& error) {
        graded.error = error.byte >= text.size() ? std::string(TR("not JSON: it ends too soon (cut off?)"))
                                                 : format(TR("not JSON (at byte {0})"), error.byte);
        return graded;
    }
    const auto field = [&](const char* key) { return attempt.is_object() ? attempt.find(key) : attempt.end(); };
    if (!attempt.is_object() || field("format") == attempt.end() || *field("format") != "hullview-attempt 1") {
        graded.error = TR("not an attempt: its \"format\" is not \"hullview-attempt 1\"");
        return graded;
    }
    const auto mode = field("mode");
    const std::optional<ExerciseMode> named =
        mode != attempt.end() && mode->is_string() ? exerciseMode(mode->get<std::string>()) : std::nullopt;
    if (!named) {
        graded.error = TR("its \"mode\" is not predict, walk-help or walk-grade");
        return graded;
    }
    graded.mode = *named;
    std::string koord;
    if (auto error = attemptPoints(attempt, koord)) {
        graded.error = std::move(*error);
        return graded;
    }
    const auto moves = field("moves");
    if (moves == attempt.end() || !moves->is_array()) {
        graded.error = TR("it holds no \"moves\" list");
        return graded;
    }
    std::vector<Move> list(moves->size());
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (!attemptMove((*moves)[k], list[k])) {
            graded.error = format(TR("move {0} is not an answer"), k + 1);
            return graded;
        }
    }
    std::vector<HullVertex> records;
    switch (sortedRecords(koord, records)) {
        case PageBuildResult::built: break;
        case PageBuildResult::tooMany:
            graded.error = format(TR("its points are more than a page draws (at most {0})"), pageRecordLimit);
            return graded;
        case PageBuildResult::outOfMemory: throw std::bad_alloc();
    }
    graded.points = static_cast<int32_t>(records.size());
    const Exercise exercise = runExercise(records.data(), graded.points, graded.mode, list);
    if (exercise.errorAt >= 0) {
        graded.error = format(TR("move {0}: {1}"), exercise.errorAt + 1, exercise.error);
        return graded;
    }
    graded.grade = exercise.grade;
    if (graded.grade.firstWrong >= 0)
        graded.firstWrongKind = kindName(exercise.moves[static_cast<std::size_t>(graded.grade.firstWrong)].question.kind);
    return graded;
}

std::string gradeLine(const std::string& file, const Graded& g) {
    const std::string wrong = g.grade.firstWrong >= 0
                                  ? format(TR("first wrong move {0} ({1})"), g.grade.firstWrong + 1, g.firstWrongKind)
                                  : std::string(TR("no wrong move"));
    return format(TR("{0}: {1}, {2} of {3} moves matched, {4}, {5}\n"), file, pointsText(g.points), g.grade.matched,
                  g.grade.total, wrong, format(TRN("{0} hint", "{0} hints", g.grade.hints), g.grade.hints));
}

// A field of the CSV table, quoted where it must be.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

std::string csvLine(const std::string& file, const Graded& g) {
    const std::string wrong = g.grade.firstWrong >= 0 ? std::to_string(g.grade.firstWrong + 1) : std::string();
    return csvField(file) + ',' + std::to_string(g.points) + ',' + std::string(modeName(g.mode)) + ',' +
           std::to_string(g.grade.matched) + ',' + std::to_string(g.grade.total) + ',' + wrong + ',' +
           std::to_string(g.grade.hints) + '\n';
}

}  // namespace

int gradeAttempts(std::span<const std::string> files, bool csv) {
    bool allGraded = true;
    const auto write = [](const std::string& line) { std::fwrite(line.data(), 1, line.size(), stdout); };
    if (csv) write("file,points,mode,matched,total,first_wrong,hints\n");
    for (const std::string& file : files) {
        std::string text;
        Graded graded;
        if (auto error = readAttempt(file, text)) {
            graded.error = std::move(*error);
        } else {
            graded = gradeText(text);
        }
        if (!graded.error.empty()) {
            std::fprintf(stderr, "hullview-explain: %s: %s\n", file.c_str(), graded.error.c_str());
            allGraded = false;
            continue;
        }
        write(csv ? csvLine(file, graded) : gradeLine(file, graded));
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "hullview-explain: %s\n", std::string(TR("cannot write the grades")).c_str());
        return 1;
    }
    return allGraded ? 0 : 1;
}
