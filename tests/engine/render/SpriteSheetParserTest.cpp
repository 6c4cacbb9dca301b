/*
 * Feeds sprite sheet XML held in strings to parseSpriteSheet and checks the frames, the error kind
 * and the number of log lines that come back. Damage to the sheet as a whole gives its own error
 * kind and no frames. Damage to a single frame drops that frame, keeps the readable ones and still
 * marks the sheet with BadFrame.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "render/SpriteSheetParser.h"

namespace eng {
namespace {

// Wraps frame entries in a complete plist. The metadata text goes after the frames dict, as its
// sibling, so it has to bring its own key.
std::string sheet(const std::string& frames, const std::string& metadata = "") {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict>" + metadata + "</dict></plist>";
}

TEST(SpriteSheetParser, ReadsEveryFieldAndAppliesDefaults) {
    const std::string xml = sheet(
        "<key>full.png</key><dict>"
        "<key>frame</key><string>{{10,20},{30,40}}</string>"
        "<key>offset</key><string>{-1.5,2}</string>"
        "<key>rotated</key><true/>"
        "<key>sourceSize</key><string>{34,44}</string>"
        "<key>opaque</key><true/></dict>"
        "<key>bare.png</key><dict><key>frame</key><string>{{0, 0}, {8, 9}}</string></dict>",
        "<key>metadata</key><dict><key>textureFileName</key><string>atlas.png</string></dict>");
    // The full frame gives each field a value unlike its default; its source size of 34 x 44, for
    // one, differs from its 30 x 40 rect. The bare frame has a rect alone, written with spaces,
    // and its source size falls back to the rect's 8 x 9.
    const SpriteSheet s = parseSpriteSheet(xml, "test");
    EXPECT_EQ(s.error, SheetError::None);
    EXPECT_EQ(s.textureFileName, "atlas.png");
    ASSERT_EQ(s.frames.size(), 2u);
    const SheetFrame& full = s.frames[0];
    EXPECT_EQ(full.name, "full.png");
    EXPECT_EQ(full.rect, Rect(10, 20, 30, 40));
    EXPECT_EQ(full.offset, Vec2(-1.5f, 2));
    EXPECT_TRUE(full.rotated);
    EXPECT_EQ(full.sourceSize, Size(34, 44));
    EXPECT_TRUE(full.opaque);
    const SheetFrame& bare = s.frames[1];
    EXPECT_FALSE(bare.opaque);
    EXPECT_EQ(bare.offset, Vec2::ZERO);
    EXPECT_FALSE(bare.rotated);
    EXPECT_EQ(bare.sourceSize, Size(8, 9));
}

TEST(SpriteSheetParser, DamagedSheetsGiveTheirKindAndOneLine) {
    struct Case {
        const char* what;
        std::string xml;
        SheetError error;
    };
    const Case cases[] = {
        {"empty", "", SheetError::NotXml},
        {"cut off", "<plist><dict><key>frames</key><dict>", SheetError::NotXml},
        {"not a plist", "<root/>", SheetError::NotPlist},
        {"plist without dict", "<plist><array/></plist>", SheetError::NotPlist},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>", SheetError::NoFrames},
        {"frames not a dict", "<plist><dict><key>frames</key><string>x</string></dict></plist>",
         SheetError::NoFrames},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the count of one line belongs to this sheet alone.
        test::LogCapture log;
        const SpriteSheet s = parseSpriteSheet(c.xml, c.what);
        EXPECT_EQ(s.error, c.error) << c.what;
        EXPECT_TRUE(s.frames.empty()) << c.what;
        EXPECT_EQ(log.lines.size(), 1u) << c.what;
    }
}

TEST(SpriteSheetParser, SkipsUnreadableFramesAndKeepsTheRest) {
    const std::string xml = sheet(
        "<key>no_rect.png</key><dict><key>offset</key><string>{0,0}</string></dict>"
        "<key>short_rect.png</key><dict><key>frame</key><string>{{1,2},{3}}</string></dict>"
        "<key>zero_size.png</key><dict><key>frame</key><string>{{1,2},{0,4}}</string></dict>"
        "<key>words.png</key><dict><key>frame</key><string>{{a,b},{c,d}}</string></dict>"
        "<key>bad_offset.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
        "<key>offset</key><string>{1}</string></dict>"
        "<key>not_dict.png</key><string>nope</string>"
        "<key>good.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>");
    test::LogCapture log;
    const SpriteSheet s = parseSpriteSheet(xml, "damaged");
    // The error is set although a frame was read, so a caller cannot take BadFrame to mean an
    // empty sheet.
    EXPECT_EQ(s.error, SheetError::BadFrame);
    ASSERT_EQ(s.frames.size(), 1u);
    EXPECT_EQ(s.frames[0].name, "good.png");
    // One line for each of the six damaged entries: no rect, three numbers instead of four, zero
    // width, words for numbers, a one-number offset and a string in place of a dict.
    EXPECT_EQ(log.lines.size(), 6u);
}

}  // namespace
}  // namespace eng
