#pragma once

#include "driver/output_check.h"
#include "input/vertex_file.h"

inline constexpr const char* inputFileName = "koord.txt";
inline constexpr const char* allocationFailedMessage = "Greska: u alokaciji glavnog niza\n";
inline constexpr const char* openFailedMessage = "Greska: u otvaranju fajla\n";

// Everything the entry does before the window: read "koord.txt", report the
// count, record the input, sort, build, walk, axes. Prints the count message,
// the trace, or one error message; running out of memory at any step gives
// the allocation message after whatever was printed before it. `output`
// looks at standard output after the count and after the trace. Returns the
// exit status: 0, or 1 after an error.
int prepareScene(VertexArray& array, OutputCheck& output);
