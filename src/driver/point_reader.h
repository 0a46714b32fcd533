#pragma once

#include <cstdio>

// Reads the point file pair by pair, converting exactly as
// fscanf(file, "%f %f", &x, &y) does.
class PairReader {
public:
    explicit PairReader(std::FILE* file) : file_(file) {}

    // True with the next pair when both numbers convert and both are finite;
    // false at the end of the input, at a pair that does not convert
    // completely, and at a number that reads as infinite or NaN.
    bool next(float& x, float& y);

private:
    std::FILE* file_;
};
