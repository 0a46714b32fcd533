// Differential check of the point reader: the pairs it reads from arbitrary
// bytes must be exactly those that fscanf(f, "%f %f", ...) reads, up to the
// first pair holding a number that is not finite, hex floats correctly
// rounded where glibc's conversion is not.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "input/point_reader.h"
#include "support/scanf_reference.h"

namespace {

struct Pair {
    float x, y;
};

// fscanf's pairs, hex floats correctly rounded where glibc's are not.
std::vector<Pair> readWithFscanf(std::FILE* f, const std::string& text) {
    std::vector<Pair> pairs;
    for (const auto& [x, y] : scanf_reference::pairsOf(f, text)) pairs.push_back({x, y});
    return pairs;
}

std::vector<Pair> readWithPairReader(std::FILE* f) {
    std::vector<Pair> pairs;
    PairReader reader(f);
    float x = 0;
    float y = 0;
    while (reader.next(x, y)) pairs.push_back({x, y});
    return pairs;
}

std::FILE* streamOf(const uint8_t* data, size_t size) {
    std::FILE* f = std::tmpfile();
    if (f == nullptr) std::abort();
    if (size != 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::rewind(f);
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* a = streamOf(data, size);
    std::FILE* b = streamOf(data, size);
    const std::vector<Pair> expected = readWithFscanf(a, std::string(reinterpret_cast<const char*>(data), size));
    const std::vector<Pair> actual = readWithPairReader(b);
    std::fclose(a);
    std::fclose(b);
    if (expected.size() != actual.size()) {
        std::fprintf(stderr, "pair count %zu, fscanf reads %zu\n", actual.size(), expected.size());
        std::abort();
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        // compare bit patterns: -0 and +0 must not be confused either
        if (std::memcmp(&expected[i], &actual[i], sizeof(Pair)) != 0) {
            std::fprintf(stderr, "pair %zu: (%a, %a), fscanf reads (%a, %a)\n", i, actual[i].x, actual[i].y,
                         expected[i].x, expected[i].y);
            std::abort();
        }
    }
    return 0;
}
