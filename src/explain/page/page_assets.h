#pragma once

#include <cstddef>

// The page's layout, style and scripts: src/explain/page/page.html,
// page.css, builder.js, page.js and editor.js, and the WebAssembly module of
// src/explain/wasm, built into the program (see cmake/embed_files.cmake).
namespace page_assets {
extern const char html[];
extern const std::size_t htmlSize;
extern const char css[];
extern const std::size_t cssSize;
extern const char js[];
extern const std::size_t jsSize;
extern const char builder[];
extern const std::size_t builderSize;
extern const char module[];
extern const std::size_t moduleSize;
extern const char editor[];
extern const std::size_t editorSize;
}  // namespace page_assets
