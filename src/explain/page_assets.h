#pragma once

#include <cstddef>

// The page's layout, style and script: src/explain/page/page.html,
// page.css, page.js and editor.js, built into the program (see cmake/embed_files.cmake).
namespace page_assets {
extern const char html[];
extern const std::size_t htmlSize;
extern const char css[];
extern const std::size_t cssSize;
extern const char js[];
extern const std::size_t jsSize;
extern const char editor[];
extern const std::size_t editorSize;
}  // namespace page_assets
