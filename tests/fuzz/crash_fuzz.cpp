// A target that fails on every input, by reading one byte past it: the run
// of scripts/fuzz.sh on it shows that a failure fails the run and leaves
// the failing input behind. Never part of the usual fuzzing.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    volatile uint8_t past = data[size];
    (void)past;
    return 0;
}
