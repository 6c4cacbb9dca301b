// The `none` backend: no GL context at all. Sizes, sheets and logic must behave
// as with a context; nothing is drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

#include "RenderTestSupport.h"
#include "core/FileUtils.h"
#include "render/GLProgram.h"
#include "render/Image.h"
#include "render/Label.h"
#include "render/RenderTexture.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace eng {
namespace {

// The tests fill the shared frame and texture caches, so both are torn down after each one. The
// pool is drained last, to release the objects that came from create() and that no test releases
// by hand.
class NoneBackend : public ::testing::Test {
protected:
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        AutoreleasePool::current().drain();
    }
};

// Without a context the texture has GL name 0, yet it must still know its 6 x 4 pixels.
TEST_F(NoneBackend, TextureSizesComeFromThePngHeader) {
    Texture2D* texture = TextureCache::getInstance()->addImage(test::fixture("quadrants_6x4.png"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 6);
    EXPECT_EQ(texture->getPixelsHigh(), 4);
    EXPECT_EQ(texture->getName(), 0u);
    // Asking again for the same path must give the same pointer: the cache shares one texture
    // rather than loading a second.
    EXPECT_EQ(TextureCache::getInstance()->addImage(test::fixture("quadrants_6x4.png")), texture);

    Sprite* sprite = Sprite::create(test::fixture("quadrants_6x4.png"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(6, 4));
    sprite->visit(nullptr, Mat4::IDENTITY, 0);  // drawing without a renderer does nothing
}

TEST_F(NoneBackend, BadPicturesGiveNoneAndOneLine) {
    for (const char* name : {"no_such_file.png", "not_a_png.png"}) {
        // A fresh capture for each name, so the count below belongs to that file alone.
        test::LogCapture log(LogLevel::Error);
        EXPECT_EQ(Sprite::create(test::fixture(name)), nullptr) << name;
        EXPECT_EQ(log.lines.size(), 1u) << name;
    }
}

TEST_F(NoneBackend, PicturesThatCannotBeATextureAreRefusedOnceAndRemembered) {
    // A folder, a device and a header claiming 30 000 x 30 000 pixels: all refused before any
    // large allocation, each with one line, and not tried again while the file is unchanged.
    for (const std::string& path :
         {test::fixture(""), std::string("/dev/zero"), test::fixture("claims_30000x30000.png")}) {
        SCOPED_TRACE(path);
        test::LogCapture log(LogLevel::Error);
        EXPECT_EQ(TextureCache::getInstance()->addImage(path), nullptr);
        EXPECT_EQ(TextureCache::getInstance()->addImage(path), nullptr);
        EXPECT_EQ(log.lines.size(), 1u);
    }
    // Decoding (what a GL texture does) a picture whose data chunk claims 2 GB fails cleanly.
    test::LogCapture log(LogLevel::Error);
    Image image;
    EXPECT_FALSE(image.initWithPngFile(test::fixture("chunk_length_2g.png")));
    EXPECT_TRUE(image.empty());
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(NoneBackend, SheetsLoadFramesWithTheirGeometry) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(test::fixture("sheet.plist")));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(test::fixture("sheet.plist")));
    SpriteFrame* turned = cache->getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    // The width is that of the whole sheet texture, not of the frame cut from it.
    EXPECT_EQ(turned->getTexture()->getPixelsWide(), 16);

    Sprite* trimmed = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getContentSize(), Size(8, 8));
    EXPECT_EQ(trimmed->getOffsetPosition(), Vec2(4, 0));
    // The offset is mirrored inside the untrimmed 8-wide content: for a visible part 4 wide, 4
    // becomes 8 - 4 - 4 = 0. The content size itself is checked before the flip.
    trimmed->setFlippedX(true);
    EXPECT_EQ(trimmed->getOffsetPosition(), Vec2(0, 0));

    // Frames are removed by the sheet file that brought them in, so the name must no longer be
    // found afterwards.
    cache->removeSpriteFramesFromFile(test::fixture("sheet.plist"));
    EXPECT_EQ(cache->findSpriteFrame("turned.png"), nullptr);
}

TEST_F(NoneBackend, DamagedSheetsAndMissingFramesGiveNone) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (const char* name : {"broken.plist", "missing_texture.plist", "no_such_sheet.plist"}) {
        test::LogCapture log(LogLevel::Error);
        EXPECT_FALSE(cache->addSpriteFramesWithFile(test::fixture(name))) << name;
        EXPECT_GE(log.lines.size(), 1u) << name;
        EXPECT_LE(log.lines.size(), 2u) << name;  // the file's own problem, then what it meant
    }
    // The default level also takes warnings. No sheet has been loaded in this test, so each of the
    // two lookups must log exactly one line, and creating the sprite must not add a second line to
    // that of the frame lookup.
    test::LogCapture log;
    EXPECT_EQ(cache->getSpriteFrameByName("upright.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("upright.png"), nullptr);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(NoneBackend, RenderTexturesKeepTheirSizeAndSave) {
    RenderTexture* target = RenderTexture::create(12, 10, PixelFormat::RGB565);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getContentSize(), Size(12, 10));
    target->clear(1, 0, 0, 1);
    target->begin();
    target->render(Sprite::create(test::fixture("quadrants_6x4.png")));
    target->end();
    const Image image = target->readback();
    ASSERT_EQ(image.width(), 12);
    EXPECT_TRUE(test::near(test::rgbaAt(image, 5, 5), {255, 0, 0, 255}));

    const std::string path = test::outputPath("none_backend_save.png");
    std::remove(path.c_str());
    std::string reported;
    EXPECT_TRUE(
        target->saveToFile(path, true, [&](RenderTexture*, const std::string& full) { reported = full; }));
    EXPECT_EQ(reported, path);
    int w = 0;
    int h = 0;
    EXPECT_TRUE(Image::readPngSize(path, &w, &h));
    EXPECT_EQ(w, 12);
}

// Only relations between widths, heights and line counts are checked, not exact pixel sizes, so
// the test does not depend on the font's precise metrics.
TEST_F(NoneBackend, LabelsMeasureTextWithTheShippedFont) {
    Label* one = Label::create("Hi", 24);
    Label* two = Label::create("Hi there", 24);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_GT(one->getContentSize().width, 0);
    EXPECT_GT(two->getContentSize().width, one->getContentSize().width);
    two->setString("Hi\nthere");
    EXPECT_EQ(two->getLineCount(), 2u);
    // A factor of 1.5 lies between one line and two, which leaves room for line spacing that is
    // not exactly double.
    EXPECT_GT(two->getContentSize().height, one->getContentSize().height * 1.5f);
    // Wrapping breaks between words, and inside a word only when it alone is too wide.
    two->setString("Hi there");
    const float full = two->getContentSize().width;
    // One unit less than the full width is the smallest squeeze that must move the second word to
    // a new line.
    two->setMaxLineWidth(full - 1);
    EXPECT_EQ(two->getLineCount(), 2u);
    EXPECT_LT(two->getContentSize().width, full);
    // The limit stays in force when the text changes. It is twice the width of "Hi", far too
    // narrow for the 16 letters set next, which have no space to break at and so must be split
    // inside the word.
    two->setMaxLineWidth(one->getContentSize().width * 2.0f);
    two->setString("Hithereeverybody");
    EXPECT_GE(two->getLineCount(), 2u);
    // One unit of slack allows for rounding in the measured width.
    EXPECT_LE(two->getContentSize().width, one->getContentSize().width * 2.0f + 1);

    test::LogCapture log(LogLevel::Error);
    EXPECT_EQ(Label::create("x", 24, test::fixture("not_a_png.png")), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
}

// Each size goes in twice, at creation and doubled through setFontSize; zero stays zero and NaN
// stays NaN. The height limit also catches a NaN height, because a comparison with NaN is false.
TEST_F(NoneBackend, LabelsTakeAnyFontSizeAFileMayHold) {
    for (float size : {1e30f, -5.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), 100000.0f}) {
        SCOPED_TRACE(size);
        Label* label = Label::create("Hi", size);
        ASSERT_NE(label, nullptr);
        label->setFontSize(size * 2);
        EXPECT_LE(label->getContentSize().height, 4096.0f);
    }
}

// The caller gets the built-in sprite program itself, not null, so it can go on drawing without a
// check of its own.
TEST_F(NoneBackend, MissingShaderFilesFallBackToTheSpriteProgram) {
    test::LogCapture log;
    GLProgram* program = GLProgram::createWithFiles("Shaders/none.vsh", "Shaders/none.fsh");
    EXPECT_EQ(program, GLProgram::builtin(GLProgram::Builtin::Sprite));
    EXPECT_EQ(log.lines.size(), 2u);  // the missing file, then the fallback
    // The fixture's teardown covers only frames and textures, so the program cache is emptied
    // here.
    GLProgram::purgeCache();
}

}  // namespace
}  // namespace eng
