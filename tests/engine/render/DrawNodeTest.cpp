#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "render/DrawNode.h"
#include "render/LayerColor.h"

namespace eng {
namespace {

using test::near;
using test::Rgba;

class DrawNodeDraw : public test::GLTest {};

Rgba at(const Image& image, int x, int y) {
    return test::rgbaAt(image, x, image.height() - 1 - y);
}

TEST_F(DrawNodeDraw, SegmentCoversItsRoundCapsAndNothingBeyond) {
    DrawNode* node = DrawNode::create();
    // The 8 is half the width: the shape spans x 12 to 52 and y 24 to 40, caps included.
    node->drawSegment(Vec2(20, 32), Vec2(44, 32), 8, Color4F(1, 0, 0, 1));
    const Image image = renderToImage(node, 64, 64);
    const Rgba red{255, 0, 0, 255};
    const Rgba none{0, 0, 0, 0};
    // The corner probes tell round caps from square ones: (13, 25) lies within the bounding box
    // but more than 9 from the cap's centre (20, 32), while (15, 36) is about 6 away.
    struct Probe {
        const char* what;
        int x, y;
        Rgba expected;
    } probes[] = {
        {"middle", 32, 32, red},
        {"start cap tip", 13, 32, red},
        {"end cap tip", 51, 32, red},
        {"edge over the start", 20, 39, red},
        {"inside the start cap's curve", 15, 36, red},
        {"square corner outside the start cap", 13, 25, none},
        {"square corner outside the end cap", 51, 39, none},
        {"beyond the half-width", 32, 41, none},
        {"beyond the end", 54, 32, none},
    };
    for (const Probe& p : probes) EXPECT_TRUE(near(at(image, p.x, p.y), p.expected)) << p.what;
}

TEST_F(DrawNodeDraw, DotsCirclesAndOpacityArePremultiplied) {
    DrawNode* node = DrawNode::create();
    node->drawDot(Vec2(10, 10), 5, Color4F(0, 0, 1, 1));
    node->drawSolidCircle(Vec2(40, 40), 10, 0, 32, Color4F(0, 1, 0, 0.5f));
    // Multiplies with the colour's own alpha: the circle's 0.5 at opacity 128 gives 64 in green
    // and in alpha.
    node->setOpacity(128);
    const Image image = renderToImage(node, 64, 64);
    EXPECT_TRUE(near(at(image, 10, 10), {0, 0, 128, 128}));
    EXPECT_TRUE(near(at(image, 14, 10), {0, 0, 128, 128}));
    EXPECT_TRUE(near(at(image, 14, 14), {0, 0, 0, 0}));  // corner of the dot's square
    EXPECT_TRUE(near(at(image, 40, 48), {0, 64, 0, 64}));
    EXPECT_TRUE(near(at(image, 48, 48), {0, 0, 0, 0}));
}

TEST_F(DrawNodeDraw, SegmentWithTheEraserBlendRemovesPaint) {
    RenderTexture* target = RenderTexture::create(32, 32);
    target->beginWithClear(1, 0, 0, 1);
    DrawNode* eraser = DrawNode::create();
    // Leaves the target multiplied by one minus the source alpha. The opaque segment therefore
    // clears what it covers, and its black adds nothing.
    eraser->setBlendFunc({BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA});
    eraser->drawSegment(Vec2(4, 16), Vec2(28, 16), 3, Color4F(0, 0, 0, 1));
    target->render(eraser);
    target->end();
    const Image image = target->readback();
    EXPECT_TRUE(near(at(image, 16, 16), {0, 0, 0, 0}));
    // Eight above the line and so beyond its half-width of 3, where the red must survive.
    EXPECT_TRUE(near(at(image, 16, 24), {255, 0, 0, 255}));
}

TEST_F(DrawNodeDraw, ColourLayerFillsItsSizeWithoutFadingItsChildren) {
    // The layer's alpha of 128 applies to its own fill; the child's dot is still expected at a
    // full 255.
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 255, 128), 32, 64);
    DrawNode* child = DrawNode::create();
    child->drawDot(Vec2(16, 16), 4, Color4F(1, 0, 0, 1));
    layer->addChild(child);
    const Image image = renderToImage(layer, 64, 64);
    EXPECT_TRUE(near(at(image, 24, 50), {0, 0, 128, 128}));
    EXPECT_TRUE(near(at(image, 40, 50), {0, 0, 0, 0}));
    EXPECT_TRUE(near(at(image, 16, 16), {255, 0, 0, 255}));
}

}  // namespace
}  // namespace eng
