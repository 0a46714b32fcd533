// The language of the companions: chosen from --lang or the locale's
// variables by their values alone, the catalogue's plural forms, and
// values put into a message's text.
#include <gtest/gtest.h>

#include <string>

#include "language/format.h"
#include "language/language.h"

namespace {

using language::Language;

TEST(Language, OfTheLocaleByTheFirstVariableSet) {
    const struct {
        const char *lcAll, *lcMessages, *lang;
        Language expected;
    } cases[] = {
        {nullptr, nullptr, "sr_RS.UTF-8", Language::serbian},
        {nullptr, nullptr, "sr_RS@latin", Language::serbian},
        {nullptr, nullptr, "sr_RS", Language::serbian},  // Cyrillic here: the Latin text all the same
        {nullptr, nullptr, "sr-Latn", Language::serbian},
        {nullptr, nullptr, "sr", Language::serbian},
        {nullptr, nullptr, "sh_YU", Language::serbian},
        {nullptr, nullptr, "sr_ME.UTF-8", Language::serbian},
        {nullptr, nullptr, "en_US.UTF-8", Language::english},
        {nullptr, nullptr, "C", Language::english},
        {nullptr, nullptr, "POSIX", Language::english},
        {nullptr, nullptr, "srb", Language::english},
        {nullptr, nullptr, "de_DE.UTF-8", Language::english},
        {nullptr, nullptr, nullptr, Language::english},
        {"C", nullptr, "sr_RS.UTF-8", Language::english},
        {"", "", "sr_RS.UTF-8", Language::serbian},  // set but empty: the next one counts
        {nullptr, "sr_RS.UTF-8", "en_GB.UTF-8", Language::serbian},
        {"en_GB.UTF-8", "sr_RS.UTF-8", "sr_RS.UTF-8", Language::english},
    };
    for (const auto& c : cases)
        EXPECT_EQ(language::ofLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
}

TEST(Language, NamedTakesSrAndEnOnly) {
    EXPECT_EQ(language::named("sr"), Language::serbian);
    EXPECT_EQ(language::named("en"), Language::english);
    for (const char* other : {"", "SR", "sr_RS", "english", "de"}) EXPECT_FALSE(language::named(other)) << other;
}

// Serbian has three forms: 1 tačka, 2 tačke, 5 tačaka, and so on by the
// last two digits; English two.
TEST(Language, PluralFormsByTheCatalogue) {
    const struct {
        unsigned long long n;
        int serbian, english;
    } cases[] = {{0, 2, 1},  {1, 0, 0},  {2, 1, 1},  {4, 1, 1},   {5, 2, 1},   {11, 2, 1},  {12, 2, 1},   {14, 2, 1},
                 {21, 0, 1}, {22, 1, 1}, {25, 2, 1}, {101, 0, 1}, {111, 2, 1}, {112, 2, 1}, {1000001, 0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(language::serbianForm(c.n), c.serbian) << c.n;
        EXPECT_EQ(language::englishForm(c.n), c.english) << c.n;
    }
}

TEST(Language, ValuesPutIntoTheText) {
    using language::format;
    EXPECT_EQ(format("join {0}..{1}", 3, 7), "join 3..7");
    EXPECT_EQ(format("{1} before {0}", 1, "two"), "two before 1");
    EXPECT_EQ(format("{0}{0}", 'x'), "xx");
    EXPECT_EQ(format("a {{0} b", 5), "a {0} b");
    EXPECT_EQ(format("{{{0}}", 5), "{5}");
    EXPECT_EQ(format("unclosed {0", 5), "unclosed {0");
    EXPECT_EQ(format("{} and {x}", 5), "{} and {x}");
    EXPECT_EQ(format("{0} of {1}", 0.25f, 1e-30), "0.25 of 1e-30");
    EXPECT_EQ(format("{3}", 1, 2), "") << "a value not given writes nothing";
}

}  // namespace
