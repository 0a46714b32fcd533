/*
 * Grades saved attempts by running their exercise again. For each file gradeAttempts has
 * readAttemptFile fetch the bytes and gradeText parse them, sort the points and replay the moves,
 * then prints the result as a sentence or a CSV row. Each step reports failure as text in
 * Graded::error or as a returned message, so one bad file costs only its own line and the next is
 * still tried. Running out of memory is the exception: it is thrown and ends the whole run.
 */
#include "explain/tool/grade.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "explain/account/account.h"
#include "explain/exercise/exercise.h"
#include "explain/tool/attempt.h"
#include "explain/frames/page_data.h"
#include "explain/page/module/page_build.h"
#include "language/format.h"
#include "language/language.h"
#include "system/file.h"

using language::format;

namespace {

// An attempt graded, or why it cannot be.
struct Graded {
    // Empty when the attempt was graded; otherwise the fields below are not to be printed.
    std::string error;
    int32_t points = 0;
    ExerciseMode mode = ExerciseMode::predict;
    ExerciseGrade grade;
    // Left empty when no move was wrong. A string of its own, as the exercise it is taken from
    // ends with gradeText.
    std::string firstWrongKind;
};

// The file's bytes, at most attemptFileLimit of them; why not, when not.
std::optional<std::string> readAttemptFile(const std::string& path, std::string& text) {
    const OwnedFile file = openForReading(path.c_str());
    if (!file) return language::format(TR("cannot read it: {0}"), std::strerror(errno));
    char chunk[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        text.append(chunk, got);
        // Checked after each chunk, so at most one chunk (64 KiB) beyond the limit is held in
        // memory. A file of exactly 4194304 bytes still passes, and the message gives that limit
        // as 4 MiB.
        if (static_cast<long long>(text.size()) > attemptFileLimit)
            return format(TR("larger than an attempt file may be (at most {0} MiB): not read further"),
                          attemptFileLimit >> 20);
        // fread returns less than it was asked for only at the end or on an error, and ferror
        // tells which. A file that fills its last chunk exactly takes one more round, which reads
        // 0 bytes.
        if (got < sizeof chunk) {
            if (std::ferror(file.get())) return format(TR("cannot read it: {0}"), std::strerror(errno));
            return std::nullopt;
        }
    }
}

// The attempt of the file's text graded.
Graded gradeText(const std::string& text) {
    Graded graded;
    Attempt attempt;
    if (auto error = readAttempt(text, attempt)) {
        graded.error = std::move(*error);
        return graded;
    }
    graded.mode = attempt.mode;
    std::vector<HullVertex> records;
    switch (sortedRecords(attempt.koord, records)) {
        case PageBuildResult::built: break;
        case PageBuildResult::tooMany:
            graded.error = format(TR("its points are more than a page draws (at most {0})"), pageRecordLimit);
            return graded;
        // Not a fault of this attempt, so it is not put in `error`; main catches it and prints its
        // own line for memory.
        case PageBuildResult::outOfMemory: throw std::bad_alloc();
    }
    graded.points = static_cast<int32_t>(records.size());
    const Exercise exercise = runExercise(records.data(), graded.points, graded.mode, attempt.moves);
    // errorAt counts moves from 0 and is negative when every move could be taken; people are shown
    // numbers from 1, so 0 becomes move 1.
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
    // firstWrong is negative when there is none, and is only then safe to leave unused as an index
    // or a number.
    const std::string wrong = g.grade.firstWrong >= 0
                                  ? format(TR("first wrong move {0} ({1})"), g.grade.firstWrong + 1, g.firstWrongKind)
                                  : std::string(TR("no wrong move"));
    return format(TR("{0}: {1}, {2} of {3} moves matched, {4}, {5}\n"), file, pointsText(g.points), g.grade.matched,
                  g.grade.total, wrong, format(TRN("{0} hint", "{0} hints", g.grade.hints), g.grade.hints));
}

// A field of the CSV table, quoted where it must be.
std::string csvField(const std::string& text) {
    // Only a comma, a quote or a line break makes quoting necessary. Inside the quotes each quote
    // is doubled: a "b".json becomes "a ""b"".json".
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

std::string csvLine(const std::string& file, const Graded& g) {
    // The column stays empty when no move was wrong, so that it cannot be read as a move number.
    // The order of the fields has to match the header in gradeAttempts.
    const std::string wrong = g.grade.firstWrong >= 0 ? std::to_string(g.grade.firstWrong + 1) : std::string();
    return csvField(file) + ',' + std::to_string(g.points) + ',' + std::string(modeName(g.mode)) + ',' +
           std::to_string(g.grade.matched) + ',' + std::to_string(g.grade.total) + ',' + wrong + ',' +
           std::to_string(g.grade.hints) + '\n';
}

}  // namespace

int gradeAttempts(std::span<const std::string> files, bool csv) {
    bool allGraded = true;
    // Results of single writes are not looked at: the stream keeps its error mark, which is tested
    // once after the loop.
    const auto write = [](const std::string& line) { std::fwrite(line.data(), 1, line.size(), stdout); };
    if (csv) write("file,points,mode,matched,total,first_wrong,hints\n");
    for (const std::string& file : files) {
        std::string text;
        Graded graded;
        if (auto error = readAttemptFile(file, text)) {
            graded.error = std::move(*error);
        } else {
            graded = gradeText(text);
        }
        if (!graded.error.empty()) {
            // Messages go to standard error, so a CSV table sent to a file holds nothing but rows.
            std::fprintf(stderr, "hullview-explain: %s: %s\n", file.c_str(), graded.error.c_str());
            allGraded = false;
            continue;
        }
        write(csv ? csvLine(file, graded) : gradeLine(file, graded));
    }
    // The flush comes first, since buffered lines may fail only when they are pushed out. A failed
    // write gives 1 even if every attempt was graded.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "hullview-explain: %s\n", std::string(TR("cannot write the grades")).c_str());
        return 1;
    }
    return allGraded ? 0 : 1;
}
