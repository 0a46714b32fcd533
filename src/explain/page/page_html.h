#pragma once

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
void writePage(TextOut& out, const std::string& title, std::string_view koord);
