// page_build_tool FILE: what the page's module answers for the text of FILE,
// from the same code built natively, for the tests that hold the module to
// it: one line {"result":R,"pairs":N,"stoppedAt":S,"placed":[[X,Y,B,E],..]},
// X and Y the bits of the floats read, then the PageData.
#include <bit>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "explain/page/module/page_build.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: page_build_tool FILE\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const PageBuild build = buildPage(text);
    std::printf("{\"result\":%d,\"pairs\":%d,\"stoppedAt\":%lld,\"placed\":[", static_cast<int>(build.result), build.pairs,
                static_cast<long long>(build.stoppedAt));
    const char* comma = "";
    for (const PlacedPair& p : build.placed) {
        std::printf("%s[%u,%u,%d,%d]", comma, std::bit_cast<uint32_t>(p.x), std::bit_cast<uint32_t>(p.y), p.begin, p.end);
        comma = ",";
    }
    std::printf("]}\n");
    std::fwrite(build.json.data(), 1, build.json.size(), stdout);
    return 0;
}
