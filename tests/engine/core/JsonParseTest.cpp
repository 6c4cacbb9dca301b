#include <gtest/gtest.h>

#include "core/JsonParse.h"

namespace {

using Error = eng::JsonParseResult::Error;

TEST(JsonParse, AnyBytesGiveADocumentOrAReasonNeverACrash) {
    struct Case {
        std::string text;
        Error expected;
    };
    const Case cases[] = {
        {"{\"a\": [1, 2.5e3, \"x\"]}", Error::None},
        {"", Error::Empty},
        {"{\"a\": ", Error::Syntax},
        {std::string(500000, '['), Error::Syntax},             // deeper than any stack
        {"[0.00000000000001e-2147483639]", Error::BadNumber},  // overflows the exponent sum
        {"[1." + std::string(eng::JSON_MAX_NUMBER_DIGITS, '5') + "]", Error::BadNumber},
        {"[2e+" + std::string(eng::JSON_MAX_EXPONENT_DIGITS + 1, '9') + "]", Error::BadNumber},
        // Digits inside strings are text, not numbers.
        {"[\"" + std::string(200, '7') + "\", true, false]", Error::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        rapidjson::Document document;
        const eng::JsonParseResult result = eng::parseJson(c.text, document);
        EXPECT_EQ(result.error, c.expected);
        EXPECT_EQ(result.ok(), c.expected == Error::None);
        EXPECT_EQ(result.message.empty(), result.ok());
        if (!result.ok()) {
            EXPECT_TRUE(document.IsNull());
        }
    }
}

TEST(JsonParse, TheOffsetPointsAtTheBadNumber) {
    rapidjson::Document document;
    const std::string text = "{\"ok\": 1, \"bad\": 1e123456}";
    // Both sides are 17, the first character of the number, not the place where its exponent grows
    // too long.
    EXPECT_EQ(eng::parseJson(text, document).offset, text.find("1e123456"));
}

}  // namespace
