#include <gtest/gtest.h>

#include <cstdio>

#include "RenderTestSupport.h"
#include "core/FileUtils.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"

namespace eng {
namespace {

using test::near;
using test::Rgba;

class RenderTextureDraw : public test::GLTest {};

// The texture is 2 x 2, so a scale of side / 2 gives the wanted side: 8 needs a scale of 4. With
// the anchor at the bottom left, x and y name the square's corner.
Sprite* solidSprite(uint8_t r, uint8_t g, uint8_t b, uint8_t a, float x, float y, float side) {
    Sprite* s = Sprite::createWithTexture(Texture2D::createWithImage(test::solidImage(2, 2, r, g, b, a)));
    s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    s->setPosition(x, y);
    s->setScale(side / 2);
    return s;
}

TEST_F(RenderTextureDraw, ReadbackIsInScreenOrientationAndTargetsNest) {
    // A red square in the top-left corner of the inner target (its space is y up).
    RenderTexture* inner = RenderTexture::create(32, 16);
    RenderTexture* outer = RenderTexture::create(32, 16);
    outer->beginWithClear(0, 0, 1, 1);
    inner->beginWithClear(0, 1, 0, 1);
    inner->render(solidSprite(255, 0, 0, 255, 0, 8, 8));
    inner->end();
    // The inner target's node shows its sprite upright, centred on its position.
    inner->setPosition(16, 8);
    outer->render(inner);
    outer->end();

    for (RenderTexture* target : {inner, outer}) {
        const Image image = target->readback();
        ASSERT_EQ(image.width(), 32);
        ASSERT_EQ(image.height(), 16);
        EXPECT_TRUE(near(test::rgbaAt(image, 2, 2), {255, 0, 0, 255}));   // top-left
        EXPECT_TRUE(near(test::rgbaAt(image, 2, 13), {0, 255, 0, 255}));  // bottom-left
        EXPECT_TRUE(near(test::rgbaAt(image, 28, 2), {0, 255, 0, 255}));  // top-right
    }
}

TEST_F(RenderTextureDraw, Rgb565KeepsColoursToItsPrecisionAndIsOpaque) {
    RenderTexture* target = RenderTexture::create(16, 16, PixelFormat::RGB565);
    ASSERT_NE(target, nullptr);
    // Green has 6 bits: 0.5 * 63 rounds to 32, read back as 130. Blue has 5: 0.25 * 31 rounds to
    // 8, read back as 66.
    target->clear(1.0f, 0.5f, 0.25f, 1.0f);
    target->begin();
    // About half of the clear colour stays beneath the sprite: red 255 gives 127, green 130 gives
    // 65, and blue is 128 + 33 = 161.
    target->render(solidSprite(0, 0, 128, 128, 8, 0, 8));  // half-transparent blue on the right
    target->end();
    const Image image = target->readback();
    EXPECT_TRUE(near(test::rgbaAt(image, 2, 2), {255, 130, 66, 255}, 5));
    // 50 % blue over the clear colour; alpha stays opaque: the format has none.
    EXPECT_TRUE(near(test::rgbaAt(image, 12, 12), {127, 65, 161, 255}, 6));
}

TEST_F(RenderTextureDraw, ClearReplacesEverythingDrawnBefore) {
    RenderTexture* target = RenderTexture::create(8, 8);
    target->begin();
    target->render(solidSprite(255, 0, 0, 255, 0, 0, 8));
    target->end();
    // A clear that blended would leave the red in place, since its colour is fully transparent; it
    // has to overwrite.
    target->clear(0, 0, 0, 0);
    EXPECT_TRUE(near(test::rgbaAt(target->readback(), 4, 4), {0, 0, 0, 0}));
}

TEST_F(RenderTextureDraw, SavesPngWithOrWithoutAlphaAndReportsTheFullPath) {
    RenderTexture* target = RenderTexture::create(8, 8);
    target->clear(0, 0, 0, 0);
    target->begin();
    target->render(solidSprite(128, 0, 0, 128, 0, 0, 4));  // half-transparent red, bottom-left quarter
    target->end();

    FileUtils::getInstance()->setWritablePath(std::string(POMERLE_BINARY_DIR) + "/render_saves/");
    struct Case {
        bool withAlpha;
        Rgba quarter;  // as read back from the file, premultiplied on load
        Rgba empty;
    };
    // Without alpha the premultiplied colour is kept and only alpha becomes 255, as if the picture
    // lay on black. The square fills columns 0 to 3 and rows 4 to 7, so (1, 6) is inside it and
    // (6, 1) is outside.
    const Case cases[] = {{true, {128, 0, 0, 128}, {0, 0, 0, 0}}, {false, {128, 0, 0, 255}, {0, 0, 0, 255}}};
    for (const Case& c : cases) {
        const std::string name = c.withAlpha ? "with_alpha.png" : "without_alpha.png";
        const std::string expectedPath = FileUtils::getInstance()->getWritablePath() + name;
        std::remove(expectedPath.c_str());
        std::string reported;
        int calls = 0;
        ASSERT_TRUE(target->saveToFile(name, c.withAlpha, [&](RenderTexture* rt, const std::string& path) {
            EXPECT_EQ(rt, target);
            reported = path;
            ++calls;
        }));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(reported, expectedPath);
        Image saved;
        ASSERT_TRUE(saved.initWithPngFile(reported));
        EXPECT_TRUE(near(test::rgbaAt(saved, 1, 6), c.quarter)) << name;
        EXPECT_TRUE(near(test::rgbaAt(saved, 6, 1), c.empty)) << name;
    }
}

TEST_F(RenderTextureDraw, ASaveThatCannotBeWrittenLogsAndSkipsTheCallback) {
    RenderTexture* target = RenderTexture::create(4, 4);
    test::LogCapture log(LogLevel::Error);
    bool called = false;
    EXPECT_FALSE(target->saveToFile("/no/such/folder/x.png", true,
                                    [&](RenderTexture*, const std::string&) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace eng
