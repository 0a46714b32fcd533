// exercise_tool KOORD MOVES [sr]: what the page's module answers to the
// exercise call for the text of KOORD and the moves' wire form in MOVES,
// from the same code built natively, for the test that holds the module to it.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "explain/page/module/page_build.h"
#include "language/language.h"

namespace {

std::string slurp(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fputs("usage: exercise_tool KOORD MOVES [sr]\n", stderr);
        return 2;
    }
    if (argc == 4 && std::string_view(argv[3]) == "sr") language::use(language::Language::serbian);
    std::string json;
    const PageBuildResult result = exercisePage(slurp(argv[1]), slurp(argv[2]), json);
    std::printf("%d\n", static_cast<int>(result));
    std::fwrite(json.data(), 1, json.size(), stdout);
    return 0;
}
