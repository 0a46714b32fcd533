#include "points/draws.h"

#include <cmath>
#include <numbers>

double Draws::unit() {
    return static_cast<double>(engine_() >> 11) * 0x1p-53;
}

double Draws::symmetric() {
    return static_cast<double>(engine_() >> 11) * 0x1p-52 - 1.0;
}

std::uint32_t Draws::below(std::uint32_t n) {
    // the top 32 bits scaled to [0, n); the bias is below n / 2^32
    return static_cast<std::uint32_t>(((engine_() >> 32) * n) >> 32);
}

void Draws::inUnitDisc(double& u, double& v) {
    double s = 0;
    do {
        u = symmetric();
        v = symmetric();
        s = u * u + v * v;
    } while (s >= 1.0 || s == 0.0);
}

void Draws::gaussianPair(double& g1, double& g2) {
    double u = 0;
    double v = 0;
    inUnitDisc(u, v);
    const double s = u * u + v * v;
    // sqrt is correctly rounded everywhere; the logarithm is our own
    const double factor = std::sqrt(-2.0 * portableLog(s) / s);
    g1 = u * factor;
    g2 = v * factor;
}

double portableLog(double x) {
    // x = m 2^e with m in [sqrt(1/2), sqrt(2)), then
    // ln m = 2 atanh(z) = 2 (z + z^3/3 + z^5/5 + ...) with z = (m-1)/(m+1)
    int e = 0;
    double m = std::frexp(x, &e);  // exact, m in [1/2, 1)
    if (m < std::numbers::sqrt2 / 2) {
        m *= 2;
        --e;
    }
    const double z = (m - 1) / (m + 1);  // |z| < 0.172
    const double z2 = z * z;
    // 11 terms: the first left out is below 2^-60 of the sum
    double series = 0;
    for (int k = 21; k >= 1; k -= 2) series = series * z2 + 1.0 / k;
    return e * std::numbers::ln2 + 2 * z * series;
}
