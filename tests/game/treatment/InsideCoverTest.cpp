// The dim behind an inside view drawn for real through the offscreen GL view.
#include <gtest/gtest.h>

#include <cmath>

#include "../../engine/render/RenderTestSupport.h"
#include "GUI/Game/InsideCover.h"
#include "render/Renderer.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"

namespace {

using eng::Rect;
using eng::Vec2;
using eng::test::near;
using eng::test::Rgba;

// Side of the square that is both the drawn image and the covered rectangle, so a point of one is
// a point of the other.
constexpr int kSide = 64;
constexpr double kPi = 3.14159265358979;

class InsideCoverDraw : public eng::test::GLTest {
protected:
    void SetUp() override {
        // A sheet whose left half is the dim picture (purple, half covering) and its right half red,
        // so a sample off the dim's picture shows.
        std::vector<uint8_t> px(16 * 8 * 4);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                uint8_t* p = &px[(y * 16 + x) * 4];
                const bool dim = x < 8;
                p[0] = dim ? 40 : 255;
                p[1] = 0;
                p[2] = dim ? 60 : 0;
                p[3] = dim ? 128 : 255;
            }
        }
        eng::Texture2D* sheet = eng::Texture2D::createWithImage(eng::Image(16, 8, std::move(px), true));
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(
            eng::SpriteFrame::create(sheet, Rect(0, 0, 8, 8)), "dim.png");
    }

    void TearDown() override {
        // The cache is shared, so the test frame is dropped here, while the GL context of the base
        // fixture still exists.
        eng::SpriteFrameCache::destroyInstance();
        GLTest::TearDown();
    }

    // The cover's image, and the pixels it filled.
    static eng::Image draw(InsideCover* cover, double* pixels) {
        eng::Renderer* renderer = eng::Renderer::active();
        // The counts start from zero and run only around this one draw, so no other drawing is
        // included.
        renderer->resetStats();
        renderer->setCountPixels(true);
        eng::Image image = renderToImage(cover, kSide, kSide);
        renderer->setCountPixels(false);
        *pixels = renderer->getStats().offscreenPixels;
        return image;
    }

    static Rgba at(const eng::Image& image, float x, float y) {
        // Image rows count from the top and points from the bottom: y 1 reads row 62 of 64.
        return eng::test::rgbaAt(image, static_cast<int>(x), kSide - 1 - static_cast<int>(y));
    }
};

TEST_F(InsideCoverDraw, TheRectangleIsCoveredInThePicturesColourSaveTheRoundHole) {
    const Rgba kDim{40, 0, 60, 128};
    const Rgba kClear{0, 0, 0, 0};
    struct Case {
        const char* what;
        Vec2 centre;
        float radius;
        float shownRadius;  // the hole as drawn: kept inside the rectangle
    } cases[] = {
        {"a hole in the middle", Vec2(32, 32), 16, 16},
        {"a hole too big for the rectangle", Vec2(20, 32), 100, 20},
        {"no room for a hole", Vec2(0, 32), 20, 0},
    };
    for (const Case& c : cases) {
        InsideCover* cover = InsideCover::create("dim.png", Rect(0, 0, kSide, kSide), c.centre, c.radius);
        ASSERT_NE(cover, nullptr) << c.what;
        double pixels = 0;
        const eng::Image image = draw(cover, &pixels);
        EXPECT_NEAR(pixels, kSide * kSide - kPi * c.shownRadius * c.shownRadius, 12.0) << c.what;
        for (const Vec2& p :
             {Vec2(1, 1), Vec2(62, 1), Vec2(1, 62), Vec2(62, 62), Vec2(32, 62), Vec2(62, 32)}) {
            EXPECT_TRUE(near(at(image, p.x, p.y), kDim)) << c.what << " at " << p.x << "," << p.y;
        }
        if (c.shownRadius > 0) {
            EXPECT_TRUE(near(at(image, c.centre.x, c.centre.y), kClear)) << c.what;
            EXPECT_TRUE(near(at(image, c.centre.x, c.centre.y + c.shownRadius - 2), kClear)) << c.what;
            EXPECT_TRUE(near(at(image, c.centre.x + c.shownRadius - 2, c.centre.y), kClear)) << c.what;
        }
    }
    EXPECT_EQ(InsideCover::create("missing.png", Rect(0, 0, kSide, kSide), Vec2(32, 32), 16), nullptr);
}

}  // namespace
