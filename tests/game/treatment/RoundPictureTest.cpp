// The inside views' round pictures drawn in rings, for real through the offscreen GL view.
#include <gtest/gtest.h>

#include <cmath>

#include "../../engine/render/RenderTestSupport.h"
#include "GUI/Game/RoundPicture.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "ui/ImageView.h"

namespace {

constexpr int kSide = 64;
constexpr double kPi = 3.14159265358979;

class RoundPictureDraw : public eng::test::GLTest {
protected:
    void SetUp() override {
        // Two round pictures in a sheet whose left part is green, so a sample off a picture shows:
        // a blue disc, opaque to its soft rim (which, like the lens's, reaches a little past the
        // picture's inscribed circle), and the same with a see-through middle of radius 20.
        std::vector<uint8_t> px(3 * kSide * kSide * 4, 0);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < 3 * kSide; ++x) {
                uint8_t* p = &px[(y * 3 * kSide + x) * 4];
                if (x < kSide) {
                    p[1] = p[3] = 255;
                    continue;
                }
                const double r = std::hypot(x % kSide - 31.5, y - 31.5);
                const bool holed = x >= 2 * kSide;
                const double cover = std::clamp(32.8 - r, 0.0, 1.0) * (holed && r < 20.0 ? 0.0 : 1.0);
                p[2] = p[3] = static_cast<uint8_t>(cover * 255);
            }
        }
        eng::Texture2D* sheet =
            eng::Texture2D::createWithImage(eng::Image(3 * kSide, kSide, std::move(px), true));
        for (int i : {1, 2}) {
            eng::SpriteFrameCache::getInstance()->addSpriteFrame(
                eng::SpriteFrame::create(sheet, eng::Rect(i * kSide, 0, kSide, kSide)),
                i == 1 ? "disc.png" : "ring.png");
        }
    }

    void TearDown() override {
        eng::SpriteFrameCache::destroyInstance();
        GLTest::TearDown();
    }

    static eng::ImageView* view(const char* picture) {
        eng::ImageView* image = eng::ImageView::create(picture);
        image->setAnchorPoint(eng::Vec2::ZERO);
        return image;
    }

    static eng::Image draw(eng::Node* node, double* pixels) {
        eng::Renderer* renderer = eng::Renderer::active();
        renderer->resetStats();
        renderer->setCountPixels(true);
        eng::Image image = renderToImage(node, kSide, kSide);
        renderer->setCountPixels(false);
        *pixels = renderer->getStats().offscreenPixels;
        return image;
    }
};

// Each way of drawing it in rings looks like the picture drawn whole, for fewer pixels.
TEST_F(RoundPictureDraw, RingsLookLikeThePictureWholeForFewerPixels) {
    struct Case {
        const char* what;
        const char* picture;
        float clear, opaque;
        double most;  // pixels at the most
    } const cases[] = {
        {"the see-through middle left out", "ring.png", 18.0f, 0.0f, kSide * kSide - kPi * 18 * 18 * 0.95},
        {"an opaque disc and its rim", "disc.png", 0.0f, 28.0f, kSide * kSide * 0.85},
        {"the whole round", "ring.png", 0.0f, 0.0f, kSide * kSide * 0.85},
    };
    for (const Case& c : cases) {
        double whole = 0;
        const eng::Image expected = draw(view(c.picture), &whole);
        ASSERT_NEAR(whole, kSide * kSide, 1.0);
        eng::ImageView* image = view(c.picture);
        ASSERT_NE(RoundPicture::attach(image, c.clear, c.opaque, -1), nullptr) << c.what;
        double pixels = 0;
        const eng::Image shown = draw(image, &pixels);
        EXPECT_LT(pixels, c.most) << c.what;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                ASSERT_TRUE(
                    eng::test::near(eng::test::rgbaAt(shown, x, y), eng::test::rgbaAt(expected, x, y), 1))
                    << c.what << " at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(RoundPicture::attach(eng::ImageView::create(), 0.0f, 0.0f, 0), nullptr) << "no picture";
}

}  // namespace
