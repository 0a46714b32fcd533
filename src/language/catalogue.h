#pragma once

#include <cstddef>

// The message catalogue, made by the build from po/en.po and po/sr.po
// (catalogue_gen): every message in English and in Serbian, sorted by its
// English msgid, three plural forms each (a message without plurals has
// its one form thrice).
namespace language {

struct Entry {
    const char* id;
    const char* plural;  // null for a message without plural forms
    const char* english[3];
    const char* serbian[3];
};

extern const Entry catalogueEntries[];
extern const std::size_t catalogueSize;

// Which plural form a count takes, by each catalogue's Plural-Forms.
int englishForm(unsigned long long n);
int serbianForm(unsigned long long n);

}  // namespace language
