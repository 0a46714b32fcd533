#pragma once

#include <cstdio>

// The stream the tangent search writes its trace to: standard output in the
// program; tests point it elsewhere to read the trace back.
extern std::FILE* traceStream;
