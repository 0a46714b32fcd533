/*
 * Settles whether messages come out in English or Serbian, and finds their texts in the sorted
 * catalogue. The locale variables give the starting language and a --lang argument overrides it. A
 * lookup collects the forms of both languages, and the language in use picks among them when a
 * plural is asked for.
 */
#include "language/language.h"

#include "language/format.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace language {

std::string_view code(Language language) { return language == Language::serbian ? "sr" : "en"; }

std::optional<Language> named(std::string_view name) {
    if (name == "en") return Language::english;
    if (name == "sr") return Language::serbian;
    return std::nullopt;
}

// The last --lang wins, but the first bad one ends the scan. A value that is neither language also
// clears an earlier good choice, while a --lang with no value after it leaves that choice
// standing.
std::optional<std::string> fromArguments(std::span<char* const> args, std::optional<Language>& chosen) {
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string_view arg = args[k];
        std::string_view value;
        if (arg == "--lang") {
            if (k + 1 >= args.size()) return std::string(TR("--lang needs sr or en (see --help)"));
            value = args[++k];
        } else if (arg.starts_with("--lang=")) {
            value = arg.substr(7);
        } else {
            continue;
        }
        chosen = named(value);
        if (!chosen) return format(TR("--lang takes sr or en, not '{0}'"), value);
    }
    return std::nullopt;
}

std::optional<std::string> choose(std::span<char* const> args) {
    // Comes before the parsing, as fromArguments() may already have to word an error.
    use(ofEnvironment());
    std::optional<Language> chosen;
    auto error = fromArguments(args, chosen);
    if (chosen) use(*chosen);
    return error;
}

// How many arguments the option at k takes up, 0 when it is another one. A final --lang counts 1,
// so k plus the result never passes the end.
int languageArguments(std::span<char* const> args, std::size_t k) {
    const std::string_view arg = args[k];
    if (arg == "--lang") return k + 1 < args.size() ? 2 : 1;
    return arg.starts_with("--lang=") ? 1 : 0;
}

Language ofLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        // Only unset or empty variables are passed over: LC_ALL=C gives English even when LANG is
        // sr_RS.
        if (value == nullptr || *value == '\0') continue;
        // the language is what comes before the territory, codeset and modifier
        const std::string_view locale(value);
        // "sr_RS.UTF-8" and "sr@latin" both give "sr"; a name with none of these marks stays
        // whole.
        const std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
        return code == "sr" || code == "sh" ? Language::serbian : Language::english;
    }
    return Language::english;
}

Language ofEnvironment() { return ofLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")); }

const Entry* find(std::string_view id) {
    const Entry* end = catalogueEntries + catalogueSize;
    // The search needs the entries in byte order of their unescaped ids, which is how
    // catalogue_gen's map sorts them.
    const Entry* at = std::lower_bound(catalogueEntries, end, id,
                                       [](const Entry& entry, std::string_view wanted) { return std::string_view(entry.id) < wanted; });
    return at != end && std::string_view(at->id) == id ? at : nullptr;
}

Message message(std::string_view id, std::string_view pluralId) {
    Message m;
    const Entry* entry = find(id);
    for (int form = 0; form < 3; ++form) {
        // An id not in the catalogue shows as its own English in both languages.
        const std::string_view english = form == 0 || pluralId.empty() ? id : pluralId;
        m.forms[static_cast<int>(Language::english)][form] = entry ? entry->english[form] : english;
        m.forms[static_cast<int>(Language::serbian)][form] = entry ? entry->serbian[form] : english;
    }
    return m;
}

std::string_view Message::plural(unsigned long long n) const {
    const Language language = current();
    // The rule comes from a .po header, so its result is held within the three forms.
    const int form = std::clamp(language == Language::serbian ? serbianForm(n) : englishForm(n), 0, 2);
    return forms[static_cast<int>(language)][form];
}

std::string_view translated(std::string_view id) { return message(id).text(); }

}  // namespace language
