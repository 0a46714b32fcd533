#pragma once

#include <span>
#include <string>

// hullview-explain --grade: attempt files of the page's exercise graded
// anew, natively, by the same core as the page (explain/exercise).

// The most an attempt file may hold: a page's exercise is of a few hundred
// points, and a file larger than this is refused before it is read whole.
inline constexpr long long attemptFileLimit = 4ll << 20;

// Grades each of `files`, a line each on standard output (a CSV table with
// `csv`), and a message on standard error for each that cannot be graded:
// 0 when all were graded, 1 otherwise.
int gradeAttempts(std::span<const std::string> files, bool csv);
