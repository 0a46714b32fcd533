#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "language/catalogue.h"
#include "language/format.h"

// The language the companions write for a person: English or Serbian
// (Latin script). Everything they write for a person goes through TR or
// TRN with its English text, looked up once per place in the catalogue
// (po/); the program's console, the account's quotes of it and the
// numbers' format are the same in both.
namespace language {

enum class Language : uint8_t { english, serbian };

namespace detail {
inline Language inUse = Language::english;
}  // namespace detail

// The language in use; English until use() says otherwise.
inline Language current() { return detail::inUse; }
inline void use(Language language) { detail::inUse = language; }

// The language's code, as --lang and HTML's lang name it: "en" or "sr".
std::string_view code(Language language);

// The language of a --lang value: "en" or "sr"; none for anything else.
std::optional<Language> named(std::string_view name);

// The language a command line's --lang L (or --lang=L) names, into
// `chosen` when it is given; an error message, in the language in use,
// when its value is not one of the two.
std::optional<std::string> fromArguments(std::span<char* const> args, std::optional<Language>& chosen);
// Puts to use the language of the arguments (after the program's name),
// else the locale's; an error message, in the locale's language, when
// --lang's value is not one of the two. Called first, so that every other
// message is in the language chosen.
std::optional<std::string> choose(std::span<char* const> args);
// Whether args[k] is --lang or --lang=L, and how many arguments it takes.
int languageArguments(std::span<char* const> args, std::size_t k);

// The language of the locale the environment names: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty, by its value alone (so
// that it works where that locale was never generated): Serbian for sr
// and sh, in any of their forms (sr_RS.UTF-8, sr-Latn, sr@latin, Cyrillic
// ones too, which get the Latin text); English otherwise.
Language ofLocale(const char* lcAll, const char* lcMessages, const char* lang);
// The same from the process's environment.
Language ofEnvironment();

// The catalogue's entry for an English msgid; null when there is none
// (the catalogue's test finds every msgid of the sources in it).
const Entry* find(std::string_view id);

// A message's texts in both languages, each plural form: what TR and TRN
// keep for the place they are written at, so that writing it again costs
// a choice of language, no search.
struct Message {
    std::string_view forms[2][3];  // by Language, by plural form

    std::string_view text() const { return forms[static_cast<int>(current())][0]; }
    std::string_view plural(unsigned long long n) const;
};
// The message `id` (plural `pluralId`, if it has one) as the catalogue
// has it; its ids themselves, as English, without an entry.
Message message(std::string_view id, std::string_view pluralId = {});

// The message `id` in the language in use, looked up now: for an id held
// in a table (marked N_ there, so that the catalogue finds it).
std::string_view translated(std::string_view id);

}  // namespace language

// The message `id` (a string literal, its English text) in the language in
// use, as a std::string_view; it is looked up once per place.
#define TR(id) ([]() -> const ::language::Message& { static const ::language::Message m = ::language::message(id); return m; }().text())
// The message `id` as a Pattern (format.h) in the language in use, its
// values' places found once per place and language: for lines written
// many times.
#define TRP(id)                                                                                          \
    ([]() -> const ::language::Pattern& {                                                               \
        static const ::language::Message m = ::language::message(id);                                   \
        static const ::language::Pattern patterns[2] = {::language::Pattern(m.forms[0][0]),             \
                                                         ::language::Pattern(m.forms[1][0])};            \
        return patterns[static_cast<int>(::language::current())];                                       \
    }())
// Marks `id` as a message where it is not yet translated (a table's entry).
#define N_(id) id
// The form for the count `n` of the message `id`, plural `pluralId`.
#define TRN(id, pluralId, n)                                                                              \
    ([]() -> const ::language::Message& {                                                                \
        static const ::language::Message m = ::language::message(id, pluralId);                         \
        return m;                                                                                       \
    }().plural(n))
