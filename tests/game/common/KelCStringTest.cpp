#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "Common/KelCString.h"

namespace {

using kel::KelCString;

TEST(KelCStringTest, ParsesNumbers) {
    struct Case {
        const char* text;
        int asInt;
        double asDouble;
    };
    const Case cases[] = {
        {"-5", -5, -5.0},
        {"42", 42, 42.0},
        {"", 0, 0.0},
        {"-", 0, 0.0},
        {"12abc", 12, 12.0},
        {"0.5", 0, 0.5},
        {"-1.25", -1, -1.25},
        {"+3", 0, 3.0},
        {"+2.5", 0, 2.5},
        {".75", 0, 0.75},
        {"7.", 7, 7.0},
        {"abc", 0, 0.0},
        {"99999999999", INT_MAX, 2147483647.0},
        {"-99999999999", INT_MIN, -2147483648.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KelCString::string2Int(c.text), c.asInt);
        EXPECT_DOUBLE_EQ(KelCString::string2Double(c.text), c.asDouble);
    }
}

TEST(KelCStringTest, Predicates) {
    EXPECT_TRUE(KelCString::isDigit(""));
    EXPECT_TRUE(KelCString::isDigit("2024"));
    EXPECT_FALSE(KelCString::isDigit("20 24"));
    EXPECT_TRUE(KelCString::isWhiteSpace(""));
    EXPECT_TRUE(KelCString::isWhiteSpace(" \t\r\n"));
    EXPECT_FALSE(KelCString::isWhiteSpace(" x "));
    EXPECT_TRUE(KelCString::isStartsWidth("Image_3", "Image_"));
    EXPECT_TRUE(KelCString::isStartsWidth("Image_3", ""));
    EXPECT_FALSE(KelCString::isStartsWidth("Im", "Image_"));
    // The last character matches here, but the whole suffix has to.
    EXPECT_FALSE(KelCString::isEndsWidth("xb", "ab"));
    EXPECT_TRUE(KelCString::isEndsWidth("ab", "b"));
    EXPECT_TRUE(KelCString::isEndsWidth("ab", ""));
    EXPECT_FALSE(KelCString::isEndsWidth("b", "ab"));
}

// Each output form on a roomy buffer and on one that cuts the result; the byte after
// the capacity must stay untouched.
TEST(KelCStringTest, OutputFormsStayWithinTheCapacity) {
    using Fn = void (*)(char*, std::size_t, const char*);
    struct Case {
        const char* name;
        Fn fn;
        const char* source;
        const char* roomy;
        const char* cutToFour;  // capacity 4: three characters and the NUL
    };
    const Case cases[] = {
        {"toUpper", KelCString::toUpper, "abC-z", "ABC-Z", "ABC"},
        {"toLower", KelCString::toLower, "ABc-Z", "abc-z", "abc"},
        {"ltrim", KelCString::ltrim, "  x y  ", "x y  ", "x y"},
        {"rtrim", KelCString::rtrim, "  x y  ", "  x y", "  x"},
        {"trim", KelCString::trim, "  x  ", "x", "x"},
        {"trim", KelCString::trim, "   ", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " '" + c.source + "'");
        char roomy[32];
        std::memset(roomy, '#', sizeof roomy);
        c.fn(roomy, sizeof roomy, c.source);
        EXPECT_STREQ(roomy, c.roomy);

        // One byte longer than the capacity passed below, so small[4] is a guard. Trimming comes
        // before cutting: ltrim turns "  x y  " into "x y  ", of which "x y" and the NUL fit.
        char small[5];
        std::memset(small, '#', sizeof small);
        c.fn(small, 4, c.source);
        EXPECT_STREQ(small, c.cutToFour);
        EXPECT_EQ(small[4], '#');
    }
    char untouched = '#';
    // Capacity 0 leaves no room even for the NUL, so nothing may be written.
    KelCString::trim(&untouched, 0, "x");
    EXPECT_EQ(untouched, '#');
}

TEST(KelCStringTest, ReplaceCopiesWithinTheCapacity) {
    char out[32];
    KelCString::replace(out, sizeof out, "a-b-c", "-", "+");
    EXPECT_STREQ(out, "a+b+c");
    KelCString::replace(out, sizeof out, "a-b", "-", "<->");
    EXPECT_STREQ(out, "a<->b");
    KelCString::replace(out, sizeof out, "abc", "", "x");
    EXPECT_STREQ(out, "abc");
    // The full result would be "a<->b<->c"; three characters fit beside the NUL, so the cut falls
    // inside the replacement.
    KelCString::replace(out, 4, "a-b-c", "-", "<->");
    EXPECT_STREQ(out, "a<-");
}

}  // namespace
