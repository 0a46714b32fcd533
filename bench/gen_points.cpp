// Writes benchmark inputs: gen_points KIND COUNT KOORD_FILE QHULL_FILE
// KIND is "uniform" (x in [0, 1000), y in [0, 700)), "circle" (on the
// circle of radius 300 about (500, 350)) or "gaussian" (normal about
// (500, 350), deviation 100 in x and in y). Both files get the same points,
// "%.6f %.6f" per line; the qhull one starts with its "2" and count lines.
// Not hullview-points: these files are the figures' history, and they come
// from libstdc++'s distributions (the uniform ones from a single-precision
// canonical draw) and libm's cosine and sine, which that tool avoids so that
// its files are the same with any library.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: gen_points uniform|circle|gaussian COUNT KOORD_FILE QHULL_FILE\n");
        return 2;
    }
    const bool circle = std::strcmp(argv[1], "circle") == 0;
    const bool gaussian = std::strcmp(argv[1], "gaussian") == 0;
    const long count = std::atol(argv[2]);
    std::FILE* koord = std::fopen(argv[3], "w");
    std::FILE* qhull = std::fopen(argv[4], "w");
    if (koord == nullptr || qhull == nullptr) return 1;
    std::fprintf(qhull, "2\n%ld\n", count);
    std::mt19937_64 random(circle ? 2 : gaussian ? 3 : 1);
    std::uniform_real_distribution<float> ux(0.0f, 1000.0f), uy(0.0f, 700.0f);
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
    std::normal_distribution<double> normal(0.0, 100.0);
    char line[64];
    for (long i = 0; i < count; ++i) {
        float x, y;
        if (circle) {
            const double a = angle(random);
            x = static_cast<float>(500.0 + 300.0 * std::cos(a));
            y = static_cast<float>(350.0 + 300.0 * std::sin(a));
        } else if (gaussian) {
            x = static_cast<float>(500.0 + normal(random));
            y = static_cast<float>(350.0 + normal(random));
        } else {
            x = ux(random);
            y = uy(random);
        }
        // the digits printf("%.6f %.6f\n") gives, several times faster
        char* end = std::to_chars(line, line + sizeof line, double(x), std::chars_format::fixed, 6).ptr;
        *end++ = ' ';
        end = std::to_chars(end, line + sizeof line, double(y), std::chars_format::fixed, 6).ptr;
        *end++ = '\n';
        const auto n = static_cast<std::size_t>(end - line);
        std::fwrite(line, 1, n, koord);
        std::fwrite(line, 1, n, qhull);
    }
    return std::fclose(koord) == 0 && std::fclose(qhull) == 0 ? 0 : 1;
}
