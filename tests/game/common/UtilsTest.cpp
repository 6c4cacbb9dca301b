#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Utils.h"

namespace {

using Pieces = std::vector<std::string>;

TEST(UtilsTest, SplitStringReadsTheBracedList) {
    struct Case {
        std::string text;
        std::string separator;
        Pieces expected;
    };
    const Case cases[] = {
        {"{1,2,3}", ",", {"1", "2", "3"}},
        {"{10,20}", ",", {"10", "20"}},
        {"{a,,b}", ",", {"a", "", "b"}},
        {"{0.5,1.5}", ",", {"0.5", "1.5"}},
        {"{a,}", ",", {"a", ""}},
        {"{7}", ",", {"7"}},
        {"{1;;2;;3}", ";;", {"1", "2", "3"}},
        {"{1,2}tail,3", ",", {"1", "2"}},  // only up to the first '}'
        {"{1,2", ",", {"1", "2"}},         // an unclosed list runs to the end
        {"{}", ",", {}},
        {"", ",", {}},
        {"1,2,3", ",", {}},  // not a braced list
        {" {1,2}", ",", {}},
        {"{1,2}", "", {"1,2"}},  // no separator: one piece
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " with '" + c.separator + "'");
        EXPECT_EQ(Utils::SplitString(c.text, c.separator), c.expected);
    }
}

TEST(UtilsTest, SplitStringKeepsLongListsWhole) {
    std::string text = "{";
    for (int i = 0; i < 100; ++i) {
        text += std::to_string(i) + ",";
    }
    // Overwrites the last comma, so the text ends in "98,99}" and no empty piece follows.
    text.back() = '}';
    const std::vector<int> numbers = Utils::SplitStringToInt(text, ",");
    ASSERT_EQ(numbers.size(), 100u);
    EXPECT_EQ(numbers.back(), 99);
}

TEST(UtilsTest, SplitStringToIntTakesEachLeadingNumber) {
    EXPECT_EQ(Utils::SplitStringToInt("{10,20}", ","), (std::vector<int>{10, 20}));
    EXPECT_EQ(Utils::SplitStringToInt("{-3, 4,+5}", ","), (std::vector<int>{-3, 4, 5}));
    // A piece with no leading number becomes 0 instead of being dropped, so later entries keep
    // their positions; "0.9" is cut to 0.
    EXPECT_EQ(Utils::SplitStringToInt("{12px,x,,0.9}", ","), (std::vector<int>{12, 0, 0, 0}));
    EXPECT_EQ(Utils::SplitStringToInt("{99999999999}", ","), (std::vector<int>{2147483647}));
    EXPECT_TRUE(Utils::SplitStringToInt("{}", ",").empty());
}

}  // namespace
