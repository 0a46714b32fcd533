// catalogue_gen EN.po SR.po OUT.cpp OUT.json: the message catalogue, from
// gettext's .po files, as the companions and the page read it: a C++
// source with every message in both languages, sorted by its English
// msgid, and each language's plural rule as a function made from its
// Plural-Forms header; and the same as JSON for the page. Run by the build;
// a file it cannot read, or an entry it cannot parse, stops it with the
// file and line.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string id;      // as a C string literal's contents, escapes kept
    std::string plural;  // msgid_plural, empty if none
    std::vector<std::string> forms;
};

struct Catalogue {
    std::string pluralRule;  // the C expression of Plural-Forms, in n
    int forms = 1;
    std::map<std::string, Entry> entries;  // by the msgid's text, escapes undone: the order lookups use
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    std::cerr << "catalogue_gen: " << where << ": " << what << '\n';
    std::exit(1);
}

// The contents of a quoted string at the start of `text`: escapes kept, as
// they are the same in C++ and JSON for what a .po holds.
std::string quoted(const std::string& text, const std::string& where) {
    const std::size_t open = text.find('"');
    const std::size_t close = text.rfind('"');
    if (open == std::string::npos || close == open) fail(where, "a quoted string was expected");
    for (const char c : text.substr(close + 1))
        if (c != ' ' && c != '\t' && c != '\r') fail(where, "something after the closing quote");
    return text.substr(open + 1, close - open - 1);
}

// The unescaped text of a header value, for Plural-Forms.
std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\\' && k + 1 < text.size()) {
            ++k;
            out += text[k] == 'n' ? '\n' : text[k] == 't' ? '\t' : text[k];
        } else {
            out += text[k];
        }
    }
    return out;
}

Catalogue read(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail(path, "cannot be read");
    Catalogue catalogue;
    Entry entry;
    std::string* field = nullptr;  // the one a continuation line adds to
    bool inEntry = false;
    auto finish = [&](int line) {
        if (!inEntry) return;
        const std::string where = path + ":" + std::to_string(line);
        if (entry.id.empty()) {
            // the header: its Plural-Forms gives the rule
            const std::string header = unescaped(entry.forms.empty() ? "" : entry.forms[0]);
            const std::size_t at = header.find("Plural-Forms:");
            if (at != std::string::npos) {
                const std::string value = header.substr(at, header.find('\n', at) - at);
                const std::size_t n = value.find("nplurals=");
                const std::size_t p = value.find("plural=", n + 9);
                if (n == std::string::npos || p == std::string::npos) fail(where, "Plural-Forms without nplurals or plural");
                catalogue.forms = std::stoi(value.substr(n + 9));
                std::string rule = value.substr(p + 7);
                while (!rule.empty() && (rule.back() == ';' || rule.back() == ' ')) rule.pop_back();
                catalogue.pluralRule = rule;
            }
        } else {
            const std::string key = unescaped(entry.id);
            if (catalogue.entries.count(key)) fail(where, "the msgid \"" + entry.id + "\" twice");
            if (!entry.plural.empty() && entry.forms.empty()) fail(where, "a plural msgid with no msgstr[0]");
            catalogue.entries[key] = entry;
        }
        entry = Entry{};
        field = nullptr;
        inEntry = false;
    };
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        const std::string where = path + ":" + std::to_string(line);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty()) {
            finish(line);
            continue;
        }
        if (text[0] == '#') continue;
        if (text[0] == '"') {
            if (field == nullptr) fail(where, "a continued string outside an entry");
            *field += quoted(text, where);
            continue;
        }
        if (text.rfind("msgctxt", 0) == 0) fail(where, "msgctxt is not used by this catalogue");
        if (text.rfind("msgid_plural ", 0) == 0) {
            entry.plural = quoted(text, where);
            field = &entry.plural;
        } else if (text.rfind("msgid ", 0) == 0) {
            if (inEntry) finish(line);
            inEntry = true;
            entry.id = quoted(text, where);
            field = &entry.id;
        } else if (text.rfind("msgstr[", 0) == 0) {
            const std::size_t index = std::stoul(text.substr(7));
            if (index != entry.forms.size()) fail(where, "plural forms out of order");
            entry.forms.push_back(quoted(text, where));
            field = &entry.forms.back();
        } else if (text.rfind("msgstr ", 0) == 0) {
            entry.forms.push_back(quoted(text, where));
            field = &entry.forms.back();
        } else {
            fail(where, "not a line of a .po file: " + text);
        }
    }
    finish(line + 1);
    if (catalogue.pluralRule.empty()) fail(path, "no Plural-Forms in its header");
    return catalogue;
}

// The k-th form of `forms`, the last where there are fewer, and `english`
// where the form is empty: not yet translated (the catalogue's test says so).
std::string formOf(const std::vector<std::string>& forms, std::size_t k, const std::string& english) {
    const std::string& form = forms[std::min(k, forms.size() - 1)];
    return form.empty() ? english : form;
}

// The rule as C++ and as JavaScript: the same expression in both, over n.
void writeCpp(std::ostream& out, const Catalogue& en, const Catalogue& sr) {
    out << "// Made by catalogue_gen from po/en.po and po/sr.po; edit those.\n"
        << "#include \"language/catalogue.h\"\n\nnamespace language {\n\n";
    out << "int englishForm(unsigned long long n) { return static_cast<int>(" << en.pluralRule << "); }\n";
    out << "int serbianForm(unsigned long long n) { return static_cast<int>(" << sr.pluralRule << "); }\n\n";
    out << "extern const Entry catalogueEntries[] = {\n";
    for (const auto& [key, entry] : en.entries) {
        const auto other = sr.entries.find(key);
        out << "    {\"" << entry.id << "\", " << (entry.plural.empty() ? "nullptr" : "\"" + entry.plural + "\"") << ", {";
        // English of one form has the msgid, of the other the msgid_plural
        for (std::size_t k = 0; k < 3; ++k)
            out << (k ? ", " : "") << '"' << formOf(entry.forms, k, k == 0 || entry.plural.empty() ? entry.id : entry.plural) << '"';
        out << "}, {";
        for (std::size_t k = 0; k < 3; ++k)
            out << (k ? ", " : "") << '"' << formOf(other->second.forms, k, formOf(entry.forms, std::min<std::size_t>(k, 1), k == 0 || entry.plural.empty() ? entry.id : entry.plural)) << '"';
        out << "}},\n";
    }
    out << "};\nextern const std::size_t catalogueSize = " << en.entries.size() << ";\n\n}  // namespace language\n";
}

void writeJson(std::ostream& out, const Catalogue& en, const Catalogue& sr) {
    out << "{\"plural\":{\"en\":\"" << en.pluralRule << "\",\"sr\":\"" << sr.pluralRule << "\"},\"messages\":{";
    bool first = true;
    for (const auto& [key, entry] : en.entries) {
        out << (first ? "" : ",") << "\n\"" << entry.id << "\":{\"en\":[";
        const std::size_t enForms = entry.plural.empty() ? 1 : 2;
        for (std::size_t k = 0; k < enForms; ++k)
            out << (k ? "," : "") << '"' << formOf(entry.forms, k, k == 0 ? entry.id : entry.plural) << '"';
        out << "],\"sr\":[";
        const auto& forms = sr.entries.at(key).forms;
        for (std::size_t k = 0; k < (entry.plural.empty() ? 1 : 3); ++k)
            out << (k ? "," : "") << '"' << formOf(forms, k, formOf(entry.forms, std::min<std::size_t>(k, 1), k == 0 ? entry.id : entry.plural)) << '"';
        out << "]}";
        first = false;
    }
    out << "}}\n";
}

// Replaces `path` only when its contents change, so that nothing built
// from it is built again for nothing.
void writeIfChanged(const std::string& path, const std::string& text) {
    std::ifstream old(path, std::ios::binary);
    std::stringstream was;
    was << old.rdbuf();
    if (old && was.str() == text) return;
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) fail(path, "cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: catalogue_gen EN.po SR.po OUT.cpp OUT.json\n";
        return 2;
    }
    const Catalogue en = read(argv[1]);
    const Catalogue sr = read(argv[2]);
    for (const auto& [key, entry] : en.entries) {
        if (!sr.entries.count(key)) fail(argv[2], "no entry for \"" + entry.id + "\"");
        if (entry.forms.empty() || sr.entries.at(key).forms.empty()) fail(argv[1], "no msgstr for \"" + entry.id + "\"");
    }
    for (const auto& [key, entry] : sr.entries)
        if (!en.entries.count(key)) fail(argv[1], "no entry for \"" + entry.id + "\"");
    std::ostringstream cpp, json;
    writeCpp(cpp, en, sr);
    writeJson(json, en, sr);
    writeIfChanged(argv[3], cpp.str());
    writeIfChanged(argv[4], json.str());
    return 0;
}
