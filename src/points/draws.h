#pragma once

#include <cstdint>
#include <random>

// The random numbers behind every shape. Only what the C++ standard fixes
// is used: std::mt19937_64's raw output, and from it doubles made by exact
// arithmetic, so one seed gives the same points with any standard library.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : engine_(seed) {}

    // uniform in [0, 1): the top 53 bits as a multiple of 2^-53, exactly
    double unit();
    // uniform in [-1, 1), a multiple of 2^-52
    double symmetric();
    // an integer uniform in [0, n), for small n
    std::uint32_t below(std::uint32_t n);
    // a point uniform in the open unit disc without its centre, by rejection
    void inUnitDisc(double& u, double& v);
    // two independent standard normal numbers (Marsaglia's polar form of
    // Box-Muller, which needs a logarithm but no sine or cosine)
    void gaussianPair(double& g1, double& g2);

private:
    std::mt19937_64 engine_;
};

// ln(x) for 0 < x <= 1 from +, -, *, / only: libm's logarithms differ in
// their last bits between libraries, and the points must not.
double portableLog(double x);
