/*
 * Builds sheets from drawn pictures and checks both halves of the result, the plist and the page's
 * pixels. canvasWithBlock makes frames whose trimmed rectangle is known beforehand. Where a frame
 * ends up is the packer's choice, so the tests read its rectangle from the plist with parseRect
 * and look for the pixels there.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "Plist.h"
#include "SpriteSheet.h"

using namespace tools;

namespace {

// A canvas with one opaque block of colour `rgba` at (x, y, w, h), transparent elsewhere.
Image canvasWithBlock(int cw, int ch, IntRect block, const uint8_t (&rgba)[4]) {
    // The block must lie inside the canvas, as nothing here clips it.
    Image img(cw, ch);
    for (int y = block.y; y < block.y + block.h; ++y)
        for (int x = block.x; x < block.x + block.w; ++x) std::memcpy(img.at(x, y), rgba, 4);
    return img;
}

IntRect parseRect(const std::string& s) {
    IntRect r;
    // sscanf returns how many numbers it converted, so anything below 4 means a malformed
    // rectangle. It has to be EXPECT: gtest's ASSERT macros return without a value and do not
    // compile in a function that returns one.
    EXPECT_EQ(std::sscanf(s.c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h), 4) << s;
    return r;
}

std::pair<double, double> parsePoint(const std::string& s) {
    double a = 0, b = 0;
    EXPECT_EQ(std::sscanf(s.c_str(), "{%lf,%lf}", &a, &b), 2) << s;
    return {a, b};
}

}  // namespace

TEST(SpriteSheet, FrameNamesFollowTheSourceFileNames) {
    // A source's .svg goes away, and .png is added only when no picture extension is left below
    // it. An empty name marks a file that is no frame.
    const std::pair<const char*, const char*> cases[] = {
        {"chuangketie_bg_01.svg", "chuangketie_bg_01.png"},
        {"bg_640x960.jpg.svg", "bg_640x960.jpg"},
        {"logo.png.svg", "logo.png"},
        {"raw.png", "raw.png"},
        {"notes.txt", ""},
        {"sheet.json", ""},
        {".svg", ""},
    };
    for (const auto& [file, frame] : cases) EXPECT_EQ(frameNameFor(file), frame) << file;
}

TEST(SpriteSheet, WrittenSheetReadsBackWithTrimOffsetAndPixels) {
    const uint8_t red[4] = {220, 40, 40, 255}, blue[4] = {40, 60, 220, 128};
    std::vector<SheetFrame> frames(2);
    frames[0].name = "corner.png";  // block in the upper-left part of a 100 x 80 canvas
    frames[0].image = canvasWithBlock(100, 80, {10, 5, 30, 20}, red);
    frames[1].name = "full.png";
    frames[1].image = canvasWithBlock(16, 16, {0, 0, 16, 16}, blue);

    std::vector<SheetPage> pages;
    std::string error;
    ASSERT_TRUE(buildSheet("test", frames, SheetOptions{}, pages, error)) << error;
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].plistName, "test.plist");

    PlistValue back;
    // Goes through the text form and back, so the writer and the parser are checked along with the
    // sheet.
    ASSERT_TRUE(parsePlistText(writePlistText(pages[0].plist), back, error)) << error;
    const PlistValue* meta = back.find("metadata");
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->find("textureFileName")->text, "test.png");
    EXPECT_EQ(meta->find("format")->number, 2);
    const PlistValue* list = back.find("frames");
    ASSERT_TRUE(list);

    const PlistValue* corner = list->find("corner.png");
    ASSERT_TRUE(corner);
    const IntRect r = parseRect(corner->find("frame")->text);
    EXPECT_EQ(r.w, 30);
    EXPECT_EQ(r.h, 20);
    // Unrotated, the rectangle's w and h hold on the page as they stand, which the corner checks
    // below rely on.
    EXPECT_FALSE(corner->find("rotated")->flag);
    EXPECT_EQ(parsePoint(corner->find("sourceSize")->text), std::make_pair(100.0, 80.0));
    // The place of the block in its own canvas, with y down as in the source picture, unlike the
    // offset.
    EXPECT_EQ(corner->find("sourceColorRect")->text, "{{10,5},{30,20}}");
    // Block centre (25, 15) against canvas centre (50, 40): left of it and above it (y up).
    EXPECT_EQ(parsePoint(corner->find("offset")->text), std::make_pair(-25.0, 25.0));

    // The page holds the frame's pixels where the sheet says, with straight alpha kept.
    const Image& page = pages[0].picture;
    // Two opposite corners together show a shift in either direction or a wrong size.
    EXPECT_EQ(std::memcmp(page.at(r.x, r.y), red, 4), 0);
    EXPECT_EQ(std::memcmp(page.at(r.x + r.w - 1, r.y + r.h - 1), red, 4), 0);

    const IntRect f = parseRect(list->find("full.png")->find("frame")->text);
    EXPECT_EQ(parsePoint(list->find("full.png")->find("offset")->text), std::make_pair(0.0, 0.0));
    // Blue has an alpha of 128, so premultiplied pixels would fail here: 220 would have become
    // about 110.
    EXPECT_EQ(std::memcmp(page.at(f.x, f.y), blue, 4), 0);
}

TEST(SpriteSheet, EdgesAreExtrudedWithoutBleedingIntoNeighbours) {
    // Three differently coloured frames packed tightly: each frame's rectangle and the one-pixel
    // ring around it must hold its own colour only.
    const uint8_t colours[3][4] = {{30, 200, 90, 255}, {200, 30, 90, 255}, {90, 30, 200, 255}};
    std::vector<SheetFrame> frames(3);
    for (int i = 0; i < 3; ++i) {
        frames[i].name = "f" + std::to_string(i) + ".png";
        // The block fills the canvas, so there is nothing to trim and the frame stays 20 x 20.
        frames[i].image = canvasWithBlock(20, 20, {0, 0, 20, 20}, colours[i]);
    }
    std::vector<SheetPage> pages;
    std::string error;
    ASSERT_TRUE(buildSheet("ext", frames, SheetOptions{}, pages, error)) << error;
    const Image& page = pages[0].picture;
    for (int i = 0; i < 3; ++i) {
        const IntRect r = parseRect(pages[0].plist.find("frames")->find(frames[i].name)->find("frame")->text);
        SCOPED_TRACE(frames[i].name);
        // The ring begins one pixel before the frame; at 0 the loop below would read outside the
        // page.
        ASSERT_GE(r.x, 1);
        ASSERT_GE(r.y, 1);
        // Both ends are included, so 22 x 22 pixels are compared: the 20 x 20 frame and its ring.
        for (int y = r.y - 1; y <= r.y + r.h; ++y)
            for (int x = r.x - 1; x <= r.x + r.w; ++x)
                ASSERT_EQ(std::memcmp(page.at(x, y), colours[i], 4), 0) << "at " << x << "," << y;
    }
}

TEST(SpriteSheet, TooLargeFrameIsNamedInTheError) {
    std::vector<SheetFrame> frames(1);
    frames[0].name = "huge.png";
    frames[0].image = Image(2100, 10);
    // One opaque row over the full width keeps trimming from making the frame narrower: it remains
    // 2100 wide, more than a page takes.
    for (int x = 0; x < 2100; ++x) frames[0].image.at(x, 5)[3] = 255;
    std::vector<SheetPage> pages;
    std::string error;
    EXPECT_FALSE(buildSheet("big", frames, SheetOptions{}, pages, error));
    EXPECT_NE(error.find("huge.png"), std::string::npos) << error;
}
