// Sprites drawn into an offscreen target and probed pixel by pixel.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RenderTestSupport.h"
#include "render/GLProgram.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"

namespace eng {
namespace {

using test::near;
using test::Rgba;

// Sprites placed at (32, 32) sit on the centre of a target this size, so the probe points follow
// from a sprite's size and scale.
constexpr int kSide = 64;
// The first four are the quadrants of the test picture: top-left, top-right, bottom-left and
// bottom-right, in this order. kClear is what a pixel reads where nothing was drawn.
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kClear{0, 0, 0, 0};

// Pixel at a point of the target's own space (y up).
Rgba at(const Image& image, int x, int y) {
    return test::rgbaAt(image, x, image.height() - 1 - y);
}

struct Probe {
    int x, y;
    Rgba expected;
};

// Goes on after a miss, so one run reports every wrong point of a case; the pattern of misses
// tells a flip from a turn or a shift.
void expectProbes(const Image& image, const std::vector<Probe>& probes, const std::string& what) {
    for (const Probe& p : probes) {
        EXPECT_TRUE(near(at(image, p.x, p.y), p.expected)) << what << " at (" << p.x << "," << p.y << ")";
    }
}

class SpriteRender : public test::GLTest {
protected:
    // An 8 x 8 quadrant picture drawn pixel-exact.
    static Texture2D* quadrants() {
        Texture2D* texture = Texture2D::createWithImage(test::quadrantImage(8, 8));
        texture->setAntiAlias(false);
        return texture;
    }
    // A red square in the middle of `root`, and a sprite (not added yet) over its centre whose
    // frame says it covers fully or not while its pixels are half transparent: what lands on the
    // red tells whether blending was on.
    static Sprite* halfClearFrameOverRed(Node* root, bool opaque) {
        SpriteFrame* frame = SpriteFrame::create(
            Texture2D::createWithImage(test::solidImage(4, 4, 128, 128, 128, 128)), Rect(0, 0, 4, 4));
        frame->setOpaque(opaque);
        Sprite* red =
            Sprite::createWithTexture(Texture2D::createWithImage(test::solidImage(4, 4, 255, 0, 0, 255)));
        red->setPosition(32, 32);
        red->setScale(16);
        root->addChild(red);
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setPosition(32, 32);
        sprite->setScale(4);
        return sprite;
    }
};

TEST_F(SpriteRender, LandsWhereAnchorRotationScaleFlipsAndParentsSay) {
    struct Case {
        const char* what;
        std::function<Node*(Sprite*)> setUp;  // returns the node to visit
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {"anchor middle",
         [](Sprite* s) {
             s->setPosition(32, 32);
             s->setScale(4);
             return s;
         },
         {{24, 40, kRed}, {40, 40, kGreen}, {24, 24, kBlue}, {40, 24, kWhite}, {12, 32, kClear}}},
        {"anchor bottom-left",
         [](Sprite* s) {
             s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
             s->setPosition(8, 8);
             s->setScale(4);
             return s;
         },
         {{16, 32, kRed}, {32, 32, kGreen}, {16, 16, kBlue}, {32, 16, kWhite}, {4, 4, kClear}}},
        {"rotated 90 clockwise",
         [](Sprite* s) {
             s->setPosition(32, 32);
             s->setScale(4);
             s->setRotation(90);
             return s;
         },
         {{40, 40, kRed}, {40, 24, kGreen}, {24, 24, kWhite}, {24, 40, kBlue}}},
        {"flipped x",
         [](Sprite* s) {
             s->setPosition(32, 32);
             s->setScale(4);
             s->setFlippedX(true);
             return s;
         },
         {{24, 40, kGreen}, {40, 40, kRed}, {24, 24, kWhite}, {40, 24, kBlue}}},
        {"flipped y",
         [](Sprite* s) {
             s->setPosition(32, 32);
             s->setScale(4);
             s->setFlippedY(true);
             return s;
         },
         {{24, 40, kBlue}, {40, 40, kWhite}, {24, 24, kRed}, {40, 24, kGreen}}},
        {"scaled 2 x 4",
         [](Sprite* s) {
             s->setPosition(32, 32);
             s->setScale(2, 4);
             return s;
         },
         {{28, 40, kRed}, {36, 40, kGreen}, {28, 24, kBlue}, {36, 24, kWhite}, {20, 40, kClear}}},
        {"child of a turned, scaled parent",
         [](Sprite* s) {
             Node* parent = Node::create();
             parent->setPosition(32, 32);
             parent->setRotation(90);
             parent->setScale(2);
             s->setPosition(4, 0);  // 8 units right in the parent's axes: 8 down on the target
             parent->addChild(s);
             return parent;
         },
         {{36, 28, kRed}, {36, 20, kGreen}, {28, 20, kWhite}, {28, 28, kBlue}, {32, 36, kClear}}},
    };
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::createWithTexture(quadrants());
        ASSERT_NE(sprite, nullptr);
        expectProbes(renderToImage(c.setUp(sprite), kSide, kSide), c.probes, c.what);
    }
}

TEST_F(SpriteRender, OpacityAndColourCascadePremultiplied) {
    struct Case {
        const char* what;
        bool cascade;
        uint8_t childOpacity;
        Rgba expected;
    };
    const Case cases[] = {
        {"parent's colour and opacity reach the child", true, 255, {128, 64, 0, 128}},
        {"child's own opacity multiplies in", true, 128, {64, 32, 0, 64}},
        {"no cascade: only the child's own values", false, 255, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        parent->setCascadeOpacityEnabled(c.cascade);
        parent->setCascadeColorEnabled(c.cascade);
        parent->setOpacity(128);
        parent->setColor(Color3B(255, 128, 0));
        Sprite* child =
            Sprite::createWithTexture(Texture2D::createWithImage(test::solidImage(4, 4, 255, 255, 255, 255)));
        child->setOpacity(c.childOpacity);
        child->setPosition(32, 32);
        child->setScale(4);
        parent->addChild(child);
        EXPECT_TRUE(near(at(renderToImage(parent, kSide, kSide), 32, 32), c.expected, 3)) << c.what;
    }
}

TEST_F(SpriteRender, AnOpaqueFrameDrawnAsItIsReplacesWhatIsBehindWithoutBlending) {
    const Rgba replaced{128, 128, 128, 128};
    const Rgba blended{255, 128, 128, 255};
    struct Case {
        const char* what;
        bool opaque;
        uint8_t opacity;
        bool customBlend;
        Rgba expected;
    };
    const Case cases[] = {
        {"an opaque frame", true, 255, false, replaced},
        {"a frame that is not opaque", false, 255, false, blended},
        {"an opaque frame faded a little", true, 254, false, {255, 127, 127, 255}},
        {"an opaque frame with a blend of its own", true, 255, true, {191, 64, 64, 191}},
    };
    for (const Case& c : cases) {
        Node* root = Node::create();
        Sprite* sprite = halfClearFrameOverRed(root, c.opaque);
        sprite->setOpacity(c.opacity);
        if (c.customBlend)
            sprite->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
        root->addChild(sprite);
        EXPECT_TRUE(near(at(renderToImage(root, kSide, kSide), 32, 32), c.expected, 3)) << c.what;
    }
}

// A red tint multiplies (200, 100, 50) down to (200, 0, 0), and opacity 128 scales it to (100, 50,
// 25). Both orders of plain and tinted are tried, because a batch that took its colour handling
// from one end would pass one order and fail the other.
TEST_F(SpriteRender, ATintedSpriteInABatchOfPlainOnesKeepsItsTint) {
    // Sprites of one texture share a draw call whether tinted or not; plain ones show the texture
    // exactly, and a tint or fade anywhere in the batch shows on its own sprite only.
    struct Case {
        const char* what;
        Color3B color[2];
        uint8_t opacity[2];
        Rgba expected[2];
    };
    const Color3B white = Color3B::WHITE;
    const Color3B red(255, 0, 0);
    const Case cases[] = {
        {"plain only", {white, white}, {255, 255}, {{200, 100, 50, 255}, {200, 100, 50, 255}}},
        {"plain, then tinted", {white, red}, {255, 255}, {{200, 100, 50, 255}, {200, 0, 0, 255}}},
        {"tinted, then plain", {red, white}, {255, 255}, {{200, 0, 0, 255}, {200, 100, 50, 255}}},
        {"plain, then faded", {white, white}, {255, 128}, {{200, 100, 50, 255}, {100, 50, 25, 128}}},
    };
    for (const Case& c : cases) {
        // One texture object for both sprites: with a texture each they could not share a draw
        // call.
        Texture2D* texture = Texture2D::createWithImage(test::solidImage(4, 4, 200, 100, 50, 255));
        Node* root = Node::create();
        for (int i = 0; i < 2; ++i) {
            Sprite* sprite = Sprite::createWithTexture(texture);
            sprite->setColor(c.color[i]);
            sprite->setOpacity(c.opacity[i]);
            sprite->setPosition(16.0f + 32.0f * static_cast<float>(i), 16);
            sprite->setScale(4);
            root->addChild(sprite);
        }
        const Image image = renderToImage(root, 64, 32);
        // At full opacity the match must be exact, tinted or not, so that a small change leaking
        // from the neighbour is not hidden. A faded sprite may be off by 2 for rounding.
        EXPECT_TRUE(near(at(image, 16, 16), c.expected[0], c.opacity[0] == 255 ? 0 : 2)) << c.what;
        EXPECT_TRUE(near(at(image, 48, 16), c.expected[1], c.opacity[1] == 255 ? 0 : 2)) << c.what;
    }
}

TEST_F(SpriteRender, AStillSpriteDrawnAgainShowsWhatChangedInBetween) {
    // A sprite that stands still keeps what it drew last frame; a change of blend, program,
    // opacity or picture must still show on the next one.
    const Rgba replaced{128, 128, 128, 128};
    const Rgba blended{255, 128, 128, 255};
    struct Case {
        const char* what;
        std::function<void(Sprite*)> change;
        Rgba expected;
    };
    const Case cases[] = {
        {"nothing", [](Sprite*) {}, replaced},
        {"a blend of its own",
         [](Sprite* s) { s->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED); },
         {191, 64, 64, 191}},
        {"a program of its own",
         [](Sprite* s) { s->setGLProgram(GLProgram::builtin(GLProgram::Builtin::Sprite)); }, blended},
        {"faded a little", [](Sprite* s) { s->setOpacity(254); }, {255, 127, 127, 255}},
        {"tinted black", [](Sprite* s) { s->setColor(Color3B(0, 0, 0)); }, {0, 0, 0, 128}},
        {"flipped (its quad)", [](Sprite* s) { s->setFlippedX(true); }, replaced},
        {"another picture",
         [](Sprite* s) { s->setTexture(Texture2D::createWithImage(test::solidImage(4, 4, 0, 255, 0, 255))); },
         kGreen},
    };
    for (const Case& c : cases) {
        Node* root = Node::create();
        Sprite* sprite = halfClearFrameOverRed(root, true);
        root->addChild(sprite);
        EXPECT_TRUE(near(at(renderToImage(root, kSide, kSide), 32, 32), replaced, 3)) << c.what << ", before";
        c.change(sprite);
        EXPECT_TRUE(near(at(renderToImage(root, kSide, kSide), 32, 32), c.expected, 3)) << c.what;
    }
}

TEST_F(SpriteRender, BlendFunctionsOnPremultipliedColour) {
    struct Case {
        const char* what;
        BlendFunc blend;
        uint8_t sourceAlpha;  // source is red at this alpha, premultiplied
        Rgba expected;        // over opaque blue
    };
    const Case cases[] = {
        {"(ONE, ONE_MINUS_SRC_ALPHA) paints over",
         {BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA},
         128,
         {128, 0, 127, 255}},
        {"(ZERO, ONE_MINUS_SRC_ALPHA) erases where opaque",
         {BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA},
         255,
         {0, 0, 0, 0}},
        {"(ZERO, ONE_MINUS_SRC_ALPHA) erases half where half opaque",
         {BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA},
         128,
         {0, 0, 127, 127}},
        {"(ZERO, SRC_ALPHA) multiplies by the source alpha",
         {BlendFactor::ZERO, BlendFactor::SRC_ALPHA},
         64,
         {0, 0, 64, 64}},
        {"(ONE, SRC_ALPHA) adds the source to the kept part",
         {BlendFactor::ONE, BlendFactor::SRC_ALPHA},
         128,
         {128, 0, 128, 255}},
    };
    for (const Case& c : cases) {
        Sprite* source = Sprite::createWithTexture(
            Texture2D::createWithImage(test::solidImage(4, 4, c.sourceAlpha, 0, 0, c.sourceAlpha)));
        source->setBlendFunc(c.blend);
        source->setPosition(32, 32);
        source->setScale(4);
        RenderTexture* target = RenderTexture::create(kSide, kSide);
        target->beginWithClear(0, 0, 1, 1);
        target->render(source);
        target->end();
        const Image image = target->readback();
        EXPECT_TRUE(near(at(image, 32, 32), c.expected)) << c.what;
        EXPECT_TRUE(near(at(image, 4, 4), kBlue)) << c.what << ": outside the source";
    }
}

TEST_F(SpriteRender, SheetFramesDrawUprightWhetherStoredTurnedOrTrimmed) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(test::fixture("sheet.plist")));
    cache->findSpriteFrame("upright.png")->getTexture()->setAntiAlias(false);
    struct Case {
        const char* frame;
        bool flipX;
        std::vector<Probe> probes;  // the 4 x 8 picture scaled by 4 from the origin
    };
    const std::vector<Case> cases = {
        {"upright.png",
         false,
         {{4, 28, kRed}, {12, 28, kGreen}, {4, 4, kBlue}, {12, 4, kWhite}, {20, 4, kClear}}},
        {"turned.png",
         false,
         {{4, 28, kRed}, {12, 28, kGreen}, {4, 4, kBlue}, {12, 4, kWhite}, {20, 4, kClear}}},
        {"turned.png", true, {{4, 28, kGreen}, {12, 28, kRed}, {4, 4, kWhite}, {12, 4, kBlue}}},
        // 4 x 4 trimmed out of 8 x 8, offset (2, -2): only the bottom-right quarter.
        {"trimmed.png", false, {{24, 8, kGreen}, {8, 8, kClear}, {8, 24, kClear}, {24, 24, kClear}}},
    };
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(c.frame);
        ASSERT_NE(sprite, nullptr) << c.frame;
        sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setScale(4);
        sprite->setFlippedX(c.flipX);
        expectProbes(renderToImage(sprite, kSide, kSide), c.probes,
                     std::string(c.frame) + (c.flipX ? " flipped" : ""));
    }
    SpriteFrameCache::destroyInstance();
}

TEST_F(SpriteRender, TextureRectShowsOnlyThatPart) {
    Sprite* sprite = Sprite::createWithTexture(quadrants(), Rect(4, 0, 4, 4));  // the green quarter
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
    sprite->setPosition(32, 32);
    sprite->setScale(4);
    const Image image = renderToImage(sprite, kSide, kSide);
    // The 4-unit part spans 24 to 40 once scaled. Drawing the whole texture by mistake would reach
    // up to 48 and colour (32, 45).
    expectProbes(image, {{26, 26, kGreen}, {38, 38, kGreen}, {32, 45, kClear}}, "green quarter");
}

// The width asked for is 1048576 pixels. Both refusals return null and log one line apiece, and a
// null texture passed on to a sprite gives a null sprite.
TEST_F(SpriteRender, ATextureBeyondTheGpuLimitGivesNoneAndOneLine) {
    test::LogCapture log(LogLevel::Error);
    EXPECT_EQ(Texture2D::createWithData(nullptr, PixelFormat::RGBA8888, 1 << 20, 4), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
}  // namespace eng
