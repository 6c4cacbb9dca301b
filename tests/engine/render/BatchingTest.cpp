#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "render/GLProgram.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"

namespace eng {
namespace {

class Batching : public test::GLTest {};

// Draw calls used to render `count` sprites whose texture and blend the callback picks.
std::size_t drawCallsFor(int count, const std::function<void(int, Sprite*)>& pick) {
    Node* root = Node::create();
    Texture2D* texture = Texture2D::createWithImage(test::solidImage(4, 4, 255, 255, 255, 255));
    for (int i = 0; i < count; ++i) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(static_cast<float>(i % 64), static_cast<float>(i / 64));
        s->setRotation(static_cast<float>(i));
        pick(i, s);
        root->addChild(s);
    }
    Renderer* renderer = Renderer::active();
    RenderTexture* target = RenderTexture::create(64, 64);
    renderer->resetStats();
    target->begin();
    target->render(root);
    target->end();
    return renderer->getStats().drawCalls;
}

TEST_F(Batching, SpritesShareADrawCallUntilTextureProgramOrBlendChanges) {
    Texture2D* other = Texture2D::createWithImage(test::solidImage(4, 4, 0, 0, 0, 255));
    EXPECT_EQ(drawCallsFor(2000, [](int, Sprite*) {}), 1u);
    EXPECT_EQ(drawCallsFor(10, [&](int i, Sprite* s) { if (i % 2) s->setTexture(other); }), 10u);
    EXPECT_EQ(drawCallsFor(10, [](int i, Sprite* s) {
                  if (i == 5) s->setBlendFunc(BlendFunc::ADDITIVE);
              }),
              3u);
    EXPECT_EQ(drawCallsFor(10, [](int i, Sprite* s) {
                  if (i >= 5) s->setGLProgram(GLProgram::builtin(GLProgram::Builtin::Sprite));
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
    RenderVertex quad[4];
    renderer->addQuad(quad, nullptr, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
    renderer->addQuad(quad, nullptr, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
    renderer->popTarget();
    EXPECT_EQ(renderer->getTargetDepth(), 0u);
    EXPECT_EQ(log.lines.size(), 2u);  // the dropped geometry once, the unmatched pop
}

}  // namespace
}  // namespace eng
