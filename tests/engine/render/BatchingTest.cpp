#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "render/GLProgram.h"
#include "render/GLProgramState.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"

namespace eng {
namespace {

// The unnamed namespace is closed and reopened further down, but within one source file it stays
// the same one, so the later tests share this fixture.
class Batching : public test::GLTest {};

// Draw calls used to render `count` sprites whose texture and blend the callback picks.
std::size_t drawCallsFor(int count, const std::function<void(int, Sprite*)>& pick) {
    Node* root = Node::create();
    Texture2D* texture = Texture2D::createWithImage(test::solidImage(4, 4, 255, 255, 255, 255));
    for (int i = 0; i < count; ++i) {
        Sprite* s = Sprite::createWithTexture(texture);
        // Fills rows of 64. With 20000 sprites the rows run far past the 64 x 64 target, yet those
        // sprites are batched as well: 20000 * 4 = 80000 vertices exceed the 65536 that 16-bit
        // indices reach, hence two draw calls.
        s->setPosition(static_cast<float>(i % 64), static_cast<float>(i / 64));
        s->setRotation(static_cast<float>(i));
        // Runs after the common setup, so the callback can override the texture, blend or program.
        pick(i, s);
        root->addChild(s);
    }
    Renderer* renderer = Renderer::active();
    RenderTexture* target = RenderTexture::create(64, 64);
    renderer->resetStats();
    target->begin();
    target->render(root);
    target->end();
    // Read after end(), by which time the last open batch has been drawn and counted.
    return renderer->getStats().drawCalls;
}

TEST_F(Batching, SpritesShareADrawCallUntilTextureProgramOrBlendChanges) {
    Texture2D* other = Texture2D::createWithImage(test::solidImage(4, 4, 0, 0, 0, 255));
    EXPECT_EQ(drawCallsFor(2000, [](int, Sprite*) {}), 1u);
    EXPECT_EQ(drawCallsFor(10,
                           [&](int i, Sprite* s) {
                               if (i % 2)
                                   s->setTexture(other);
                           }),
              10u);
    EXPECT_EQ(drawCallsFor(10,
                           [](int i, Sprite* s) {
                               if (i == 5)
                                   s->setBlendFunc(BlendFunc::ADDITIVE);
                           }),
              3u);
    EXPECT_EQ(drawCallsFor(10,
                           [](int i, Sprite* s) {
                               if (i >= 5)
                                   s->setGLProgram(GLProgram::builtin(GLProgram::Builtin::Sprite));
                           }),
              6u);  // each fresh program state is its own batch
    // More vertices than 16-bit indices address still draw, in more batches.
    EXPECT_EQ(drawCallsFor(20000, [](int, Sprite*) {}), 2u);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST_F(Batching, GeometryOutsideAnyTargetIsDroppedWithOneLine) {
    Renderer* renderer = Renderer::active();
    ASSERT_EQ(renderer->getTargetDepth(), 0u);
    test::LogCapture log(LogLevel::Error);
    // The contents don't matter, as the geometry is dropped for want of a target.
    RenderVertex quad[4];
    renderer->addQuad(quad, nullptr, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
    renderer->addQuad(quad, nullptr, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
    // A pop without a push must leave the depth at zero and log a line of its own.
    renderer->popTarget();
    EXPECT_EQ(renderer->getTargetDepth(), 0u);
    EXPECT_EQ(log.lines.size(), 2u);  // the dropped geometry once, the unmatched pop
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST_F(Batching, CountedPixelsAreTheCoverageClippedToTheTargetAndSplitByBlending) {
    // A 64 x 64 screen target; each sprite is 4 x 4 texels scaled by 4 (16 x 16 pixels).
    RenderTarget screen;
    screen.viewportWidth = 64;
    screen.viewportHeight = 64;
    // One unit is one pixel, so areas in node units can be compared with pixel counts.
    screen.projection = Mat4::orthographic(0, 64, 0, 64, -1, 1);
    Texture2D* texture = Texture2D::createWithImage(test::solidImage(4, 4, 255, 255, 255, 255));
    struct Case {
        const char* what;
        float x, y, rotation;
        bool opaque;
        double blended, unblended;
    };
    // A sprite is centred on its position and covers 16 * 16 = 256 pixels. Turned by 45 degrees it
    // reaches about 11.3 from its centre, still inside, so the area is unchanged. At (0, 0) only 8
    // * 8 = 64 are left, and at x = -40 it spans -48 to -32, wholly outside.
    const Case cases[] = {
        {"inside", 32, 32, 0, false, 256, 0},
        {"turned, still inside", 32, 32, 45, false, 256, 0},
        {"a quarter on the target", 0, 0, 0, false, 64, 0},
        {"off the target", -40, 20, 0, false, 0, 0},
        {"opaque, drawn without blending", 32, 32, 0, true, 0, 256},
    };
    Renderer* renderer = Renderer::active();
    for (const Case& c : cases) {
        SpriteFrame* frame = SpriteFrame::create(texture, Rect(0, 0, 4, 4));
        // An opaque frame is drawn without blending, which moves its pixels from one counter to
        // the other.
        frame->setOpaque(c.opaque);
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setPosition(c.x, c.y);
        sprite->setRotation(c.rotation);
        sprite->setScale(4);
        // With counting off the same drawing must leave the counters at zero.
        for (bool counting : {false, true}) {
            renderer->setCountPixels(counting);
            renderer->resetStats();
            renderer->pushTarget(screen);
            sprite->visit(renderer, Mat4::IDENTITY, 0);
            renderer->popTarget();
            const Renderer::Stats& stats = renderer->getStats();
            EXPECT_NEAR(stats.screenPixelsBlended, counting ? c.blended : 0, 0.01) << c.what;
            EXPECT_NEAR(stats.screenPixelsOpaque, counting ? c.unblended : 0, 0.01) << c.what;
            EXPECT_EQ(stats.offscreenPixels, 0) << c.what;
        }
    }
    // In a render texture the same sprite counts as drawn off the screen.
    RenderTexture* target = RenderTexture::create(64, 64);
    // Relies on counting still being on from the last pass of the loop above.
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(32, 32);
    sprite->setScale(4);
    renderer->resetStats();
    target->begin();
    target->render(sprite);
    target->end();
    EXPECT_NEAR(renderer->getStats().offscreenPixels, 256, 0.01);
    // The setting stays with the active renderer, so it is switched off again for later tests.
    renderer->setCountPixels(false);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST_F(Batching, TrianglesJoiningABatchOfQuadsKeepEveryShapeInPlace) {
    // Quads, then two triangles of the same texture and program, then quads again: one batch, and
    // each shape lands in its own 16 x 16 cell of a 64 x 16 target.
    Texture2D* white = Texture2D::createWithImage(test::solidImage(4, 4, 255, 255, 255, 255));
    GLProgramState* state = GLProgramState::getDefault(GLProgram::Builtin::Sprite);
    const Color4B colours[4] = {Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255), Color4B(0, 0, 255, 255),
                                Color4B(255, 255, 0, 255)};
    auto cell = [&](int i) {
        std::vector<RenderVertex> quad(4);
        for (int k = 0; k < 4; ++k) {
            quad[k].x = static_cast<float>(i * 16 + (k % 2) * 16);
            quad[k].y = static_cast<float>((k / 2) * 16);
            quad[k].u = static_cast<float>(k % 2);
            quad[k].v = static_cast<float>(1 - k / 2);
            quad[k].color = colours[i];
        }
        return quad;
    };
    RenderTexture* target = RenderTexture::create(64, 16);
    Renderer* renderer = Renderer::active();
    renderer->resetStats();
    target->begin();
    renderer->addQuad(cell(0).data(), white, state, BlendFunc::ALPHA_PREMULTIPLIED);
    renderer->addQuad(cell(1).data(), white, state, BlendFunc::ALPHA_PREMULTIPLIED);
    const uint16_t triangles[6] = {0, 1, 2, 2, 1, 3};
    renderer->addTriangles(cell(2).data(), 4, triangles, 6, white, state, BlendFunc::ALPHA_PREMULTIPLIED);
    renderer->addQuad(cell(3).data(), white, state, BlendFunc::ALPHA_PREMULTIPLIED);
    target->end();
    EXPECT_EQ(renderer->getStats().drawCalls, 1u);
    const Image image = target->readback();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(
            test::near(test::rgbaAt(image, i * 16 + 8, 8), {colours[i].r, colours[i].g, colours[i].b, 255}))
            << "cell " << i;
    }
}

}  // namespace
}  // namespace eng
