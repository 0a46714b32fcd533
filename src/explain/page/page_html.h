#pragma once

// The page of --html, as files built into the tool:
//   1. page.html: the layout, with a {{name}} where each part goes
//   2. page.css: its style; the marks' style comes before it (drawing/marks.h)
//   3. page.js: draws the frame data and steps through it
//   4. editor.js: the points moved, added and removed, shapes, files
//   5. language.js: the page's words in English or Serbian, from the
//      message catalogue (src/language) written into the page
//   6. module/: the program's code compiled to WebAssembly (exports.cpp) and
//      the script that calls it (builder.js)
//   7. page_html.h, here: the page written with all of them inside (writePage)
#include <string>
#include <string_view>

#include "explain/account/text_out.h"

// The page that steps through the build: one HTML file with its style, its
// script, the program's own build compiled to WebAssembly and the text of
// the point file inside it. The page makes its frames from that text with
// that module when it opens, and again after every edit: one way, in the
// browser, to the same frame data as writePageData's.

// False in a build made without the WebAssembly toolchain, which has no
// module: a page without it could not show anything, and none is made.
bool pageHasModule();

// The whole page, titled `title`, holding `koord`, the point file's bytes.
// It opens in `language`, "en" or "sr", where the address names none; in
// the browser's language when `language` is empty. Given `file`, the name
// `title` gives the points, the page titles itself in its own language
// ("hullview-explain: N points of FILE", as the tool does) and again at
// every switch; without it, the page keeps `title` as it is.
void writePage(TextOut& out, const std::string& title, std::string_view koord, std::string_view language = {},
               std::string_view file = {});
