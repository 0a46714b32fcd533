#pragma once

#include <cstddef>

// Asks the kernel to map every whole page inside the `bytes` at `block` now,
// in one call, instead of by a page fault on the first write to each of
// them: memory that is about to be written from end to end. Only advice;
// the memory works the same without it, as on kernels before 5.14.
void prefaultPages(void* block, std::size_t bytes) noexcept;
