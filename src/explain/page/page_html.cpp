#include "explain/page/page_html.h"

#include <utility>

#include "explain/page/page_assets.h"
#include "explain/drawing/marks.h"

namespace {

// Bytes as base64, in lines of 76: any bytes, safe inside a script element.
void writeBase64(TextOut& out, std::string_view bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    char line[77];
    std::size_t used = 0;
    for (std::size_t k = 0; k < bytes.size(); k += 3) {
        const std::size_t left = bytes.size() - k;
        const auto byte = [&](std::size_t i) { return i < left ? static_cast<unsigned char>(bytes[k + i]) : 0u; };
        const unsigned group = byte(0) << 16 | byte(1) << 8 | byte(2);
        line[used++] = digits[group >> 18];
        line[used++] = digits[(group >> 12) & 63];
        line[used++] = left > 1 ? digits[(group >> 6) & 63] : '=';
        line[used++] = left > 2 ? digits[group & 63] : '=';
        if (used == 76) {
            line[used++] = '\n';
            out << std::string_view(line, used);
            used = 0;
        }
    }
    out << std::string_view(line, used);
}

// JSON as it may stand inside a script element: every '<' written as the
// escape \u003c, which reads back the same in a string and cannot stand
// anywhere else in JSON, so no "</script" or "<!--" can end the element.
void writeScriptJson(TextOut& out, std::string_view json) {
    for (std::size_t at = json.find('<'); at != std::string_view::npos; at = json.find('<')) {
        out << json.substr(0, at) << "\\u003c";
        json.remove_prefix(at + 1);
    }
    out << json;
}

// The style sheet and the scripts, each written into its {{name}} as it is.
const std::string_view* copiedAsset(std::string_view name) {
    using namespace page_assets;
    static const std::pair<std::string_view, std::string_view> assets[] = {
        {"style", {css, cssSize}},           {"builder", {builder, builderSize}}, {"script", {js, jsSize}},
        {"share", {share, shareSize}},       {"editor", {editor, editorSize}},    {"modes", {modes, modesSize}},
        {"present", {present, presentSize}}, {"language_js", {languageJs, languageJsSize}},
    };
    for (const auto& [key, text] : assets)
        if (key == name) return &text;
    return nullptr;
}

}  // namespace

bool pageHasModule() { return page_assets::moduleSize > 0; }

void writePage(TextOut& out, const std::string& title, std::string_view koord, std::string_view language,
               std::string_view file) {
    // page.html holds the layout, with a {{name}} where each part goes
    std::string_view html(page_assets::html, page_assets::htmlSize);
    while (!html.empty()) {
        const std::size_t open = html.find("{{");
        const std::size_t close = open == std::string_view::npos ? open : html.find("}}", open);
        if (close == std::string_view::npos) {
            out << html;
            break;
        }
        out << html.substr(0, open);
        const std::string_view name = html.substr(open + 2, close - open - 2);
        if (name == "title") {
            writeHtmlEscaped(out, title);
        } else if (name == "marks") {
            writeMarkStyles(out);
        } else if (const std::string_view* asset = copiedAsset(name)) {
            out << *asset;
        } else if (name == "catalogue") {
            writeScriptJson(out, std::string_view(page_assets::catalogue, page_assets::catalogueSize));
        } else if (name == "language") {
            writeHtmlEscaped(out, language);
        } else if (name == "file") {
            writeHtmlEscaped(out, file);
        } else if (name == "module") {
            writeBase64(out, std::string_view(page_assets::module, page_assets::moduleSize));
        } else if (name == "koord") {
            writeBase64(out, koord);
        }
        html.remove_prefix(close + 2);
    }
}
