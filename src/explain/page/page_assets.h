#pragma once

#include <cstddef>

// The page's layout, style and scripts: src/explain/page/page.html,
// page.css, language.js, builder.js, present.js, modes.js, page.js,
// editor.js and share.js, the WebAssembly module of src/explain/page/module and the
// message catalogue as JSON (src/language), built into the program (see
// cmake/embed_files.cmake).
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
extern const char modes[];
extern const std::size_t modesSize;
extern const char share[];
extern const std::size_t shareSize;
extern const char present[];
extern const std::size_t presentSize;
extern const char languageJs[];
extern const std::size_t languageJsSize;
extern const char catalogue[];
extern const std::size_t catalogueSize;
}  // namespace page_assets
