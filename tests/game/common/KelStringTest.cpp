#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Common/KelString.h"

namespace {

using kel::KelString;

TEST(KelStringTest, Int2StringAndDouble2StringFitInFifteenCharacters) {
    EXPECT_EQ(KelString::int2String(12), "12");
    EXPECT_EQ(KelString::int2String(-7), "-7");
    EXPECT_EQ(KelString::int2String(0), "0");
    // The full value has 20 characters; the first 15, the sign and 14 digits, are kept. A long
    // number is cut, not rounded or refused.
    EXPECT_EQ(KelString::int2String(LLONG_MIN), "-92233720368547");
    EXPECT_EQ(KelString::double2String(0.5), "0.500000");
    // Exactly 15 characters with the six decimals, so it stays whole; 1e20 below loses its last
    // digits and the decimals.
    EXPECT_EQ(KelString::double2String(-1234567.25), "-1234567.250000");
    EXPECT_EQ(KelString::double2String(1e20), "100000000000000");
}

TEST(KelStringTest, IsDigitAndCaseChangeAsciiOnly) {
    EXPECT_TRUE(KelString::isDigit(""));
    EXPECT_TRUE(KelString::isDigit("0123456789"));
    EXPECT_FALSE(KelString::isDigit("12a"));
    EXPECT_FALSE(KelString::isDigit("-1"));

    // The bytes \xc3\xa9 are one accented letter in UTF-8 and must come through both case changes
    // untouched.
    const std::string mixed = "Xray-\xc3\xa9z";
    EXPECT_EQ(KelString::toUpper(mixed), "XRAY-\xc3\xa9Z");
    EXPECT_EQ(KelString::toLower(mixed), "xray-\xc3\xa9z");
    std::string inPlace = "Neike";
    // A non-const string is changed in place and returned by reference, so the addresses match.
    EXPECT_EQ(&KelString::toUpper(inPlace), &inPlace);
    EXPECT_EQ(inPlace, "NEIKE");
}

TEST(KelStringTest, TrimsRemoveSpacesOnly) {
    struct Case {
        const char* text;
        const char* left;
        const char* right;
        const char* both;
    };
    // Only the space character is trimmed. In "\tx \n" even the space stays, because the newline
    // after it stops the trim from the right.
    const Case cases[] = {
        {"  x  ", "x  ", "  x", "x"},
        {"   ", "", "", ""},
        {"", "", "", ""},
        {"\tx \n", "\tx \n", "\tx \n", "\tx \n"},
        {" a b ", "a b ", " a b", "a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        EXPECT_EQ(KelString::ltrim(text), c.left);
        EXPECT_EQ(KelString::rtrim(text), c.right);
        EXPECT_EQ(KelString::trim(text), c.both);
        std::string inPlace = c.text;
        KelString::trim(inPlace);
        EXPECT_EQ(inPlace, c.both);
    }
}

TEST(KelStringTest, ReplaceEveryOccurrence) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    };
    const Case cases[] = {
        {"a-b-c", "-", "+", "a+b+c"},
        {"a-b-c", "#", "+", "a-b-c"},
        {"Unlock {0} now", "{0}", "Neike", "Unlock Neike now"},
        {"aaa", "aa", "b", "ba"},    // left to right, without overlaps
        {"xaab", "a", "", "xb"},     // an occurrence right after a removed one
        {"abb", "ab", "xa", "xab"},  // the replacement is not searched again...
        {"aa", "a", "ba", "baba"},   // ...so one that holds the search text ends
        {"aa", "a", "ab", "abab"},
        {"abc", "", "x", "abc"},  // an empty search text changes nothing
        {"", "a", "b", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.from + " / " + c.to);
        EXPECT_EQ(KelString::replace(std::string(c.text), std::string(c.from), std::string(c.to)),
                  c.expected);
        std::string inPlace = c.text;
        EXPECT_EQ(KelString::replace(inPlace, c.from, c.to), c.expected);
        EXPECT_EQ(inPlace, c.expected);
    }
}

}  // namespace
