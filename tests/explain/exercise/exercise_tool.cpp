// exercise_tool ATTEMPT [sr]: what the page's module answers to the
// exercise call for the points, mode and moves of the attempt file ATTEMPT,
// from the same code built natively (the file read as --grade reads it),
// for the test that holds the module to it.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "explain/exercise/exercise.h"
#include "explain/page/module/page_build.h"
#include "explain/tool/attempt.h"
#include "language/language.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fputs("usage: exercise_tool ATTEMPT [sr]\n", stderr);
        return 2;
    }
    if (argc == 3 && std::string_view(argv[2]) == "sr") language::use(language::Language::serbian);
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Attempt attempt;
    if (const auto error = readAttempt(text, attempt)) {
        std::fprintf(stderr, "exercise_tool: %s\n", error->c_str());
        return 1;
    }
    std::vector<HullVertex> records;
    if (sortedRecords(attempt.koord, records) != PageBuildResult::built) return 1;
    const std::string json = exerciseJson(
        runExercise(records.data(), static_cast<int32_t>(records.size()), attempt.mode, attempt.moves));
    std::fwrite(json.data(), 1, json.size(), stdout);
    return 0;
}
