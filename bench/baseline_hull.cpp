// The plain way to the same hull, as a yardstick: read the whole file at
// once, convert with std::from_chars, std::sort, Andrew's monotone chain.
// Prints the number of hull vertices.
//   baseline_hull [--akl-toussaint] [FILE]     FILE defaults to koord.txt
// With --akl-toussaint it first drops the points strictly inside the
// quadrilateral of the four extreme points (leftmost, lowest, rightmost,
// highest), which cannot be corners, and sorts and chains the rest: the
// shortcut that hullview cannot take, measured against it.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct P {
    float x, y;
};

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// doubled signed area of o, a, b: positive for a left turn
double cross(const P& o, const P& a, const P& b) {
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

// Removes the points strictly inside the quadrilateral of the extremes.
void discardInsideExtremes(std::vector<P>& points) {
    if (points.empty()) return;
    P left = points[0], low = points[0], right = points[0], high = points[0];
    for (const P& p : points) {
        if (p.x < left.x) left = p;
        if (p.y < low.y) low = p;
        if (p.x > right.x) right = p;
        if (p.y > high.y) high = p;
    }
    // counter-clockwise, so the inside is left of every edge
    std::erase_if(points, [&](const P& p) {
        return cross(left, low, p) > 0 && cross(low, right, p) > 0 && cross(right, high, p) > 0 && cross(high, left, p) > 0;
    });
}

}  // namespace

int main(int argc, char** argv) {
    const bool aklToussaint = argc > 1 && std::string(argv[1]) == "--akl-toussaint";
    if (aklToussaint) {
        --argc;
        ++argv;
    }
    std::FILE* f = std::fopen(argc > 1 ? argv[1] : "koord.txt", "rb");
    if (f == nullptr) return 1;
    std::fseek(f, 0, SEEK_END);
    std::string text(static_cast<std::size_t>(std::ftell(f)), '\0');
    std::rewind(f);
    if (std::fread(text.data(), 1, text.size(), f) != text.size()) return 1;
    std::fclose(f);

    std::vector<P> points;
    const char* p = text.data();
    const char* end = p + text.size();
    for (;;) {
        float v[2];
        int got = 0;
        for (; got < 2; ++got) {
            while (p != end && isSpace(*p)) ++p;
            const auto r = std::from_chars(p, end, v[got]);
            if (r.ec != std::errc{}) break;
            p = r.ptr;
        }
        if (got < 2) break;
        points.push_back(P{v[0], v[1]});
    }

    if (aklToussaint) discardInsideExtremes(points);
    std::sort(points.begin(), points.end(), [](const P& a, const P& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const std::size_t n = points.size();
    if (n < 3) {
        std::printf("%zu\n", n);
        return 0;
    }
    std::vector<P> hull(2 * n + 1);
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    for (std::size_t i = n - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    std::printf("%zu\n", k - 1);
}
