// Particles drawn for real, through the offscreen GL view.
#include <gtest/gtest.h>

#include "../render/RenderTestSupport.h"
#include "particles/ParticleSystem.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"

namespace eng {
namespace {

constexpr int kSide = 80;

class ParticleDraw : public test::GLTest {
protected:
    // One still particle of the given look at the emitter, drawn on a plain white texture.
    static ParticleSystem* single(ParticlePositionType type, const Color4F& color, float size, float spin) {
        // One update of 1/60 s at 60 births per second makes exactly the one particle the pool
        // holds. No speed, a life of 100 s and equal start and end values keep it unchanged while
        // the test looks. The end colour has to be set because its default alpha of 0 would fade
        // the particle; the end size by default keeps the start size.
        EmitterConfig config;
        config.maxParticles = 1;
        config.emissionRate = 60.0f;
        config.lifespan = 100.0f;
        config.speed = 0.0f;
        config.startSize = size;
        config.startColor = color;
        config.endColor = color;
        config.startSpin = spin;
        config.endSpin = spin;
        config.positionType = type;
        ParticleSystem* system = ParticleSystem::createWithConfig(config);
        // 4 x 4 texels of 4 bytes make 64 bytes of 255: opaque white, so the particle's own colour
        // comes through unaltered.
        const std::vector<uint8_t> white(4 * 4 * 4, 255);
        system->setTexture(Texture2D::createWithData(white.data(), PixelFormat::RGBA8888, 4, 4));
        return system;
    }

    // Pixels are read top row first; the scene's y points up.
    static test::Rgba at(const Image& image, int x, int y) { return test::rgbaAt(image, x, kSide - 1 - y); }
};

TEST_F(ParticleDraw, SizeColourSpinAndOpacity) {
    Node* root = Node::create();
    ParticleSystem* plain = single(ParticlePositionType::Grouped, Color4F(1, 0, 0, 1), 20, 0);
    plain->setPosition(20, 40);
    ParticleSystem* turned = single(ParticlePositionType::Grouped, Color4F(0, 1, 0, 1), 20, 45);
    turned->setPosition(60, 40);
    turned->setOpacity(128);
    root->addChild(plain);
    root->addChild(turned);
    plain->update(1.0f / 60.0f);
    turned->update(1.0f / 60.0f);
    const Image image = renderToImage(root, kSide, kSide);
    image.saveToPng(test::outputPath("particles_size_colour_spin.png"), true);

    EXPECT_TRUE(test::near(at(image, 20, 40), {255, 0, 0, 255}));
    EXPECT_TRUE(test::near(at(image, 28, 48), {255, 0, 0, 255}));  // inside the upright square
    EXPECT_TRUE(test::near(at(image, 20, 52), {0, 0, 0, 0}));      // beyond its half side
    // Half opacity, premultiplied.
    EXPECT_TRUE(test::near(at(image, 60, 40), {0, 128, 0, 128}, 3));
    // Turned by 45°: the corner region of the upright square is empty, the tip reaches further out.
    EXPECT_TRUE(test::near(at(image, 68, 48), {0, 0, 0, 0}));
    // A square of half side 10 turned by 45° holds the points whose x and y distances add up to at
    // most about 14.1. The point checked before is 8 + 8 = 16 away and empty; this one is 0 + 12
    // away and covered.
    EXPECT_TRUE(test::near(at(image, 60, 52), {0, 128, 0, 128}, 3));
}

TEST_F(ParticleDraw, FreeParticlesStayWhereTheyWereBorn) {
    Node* root = Node::create();
    Node* holder = Node::create();
    root->addChild(holder);
    ParticleSystem* free = single(ParticlePositionType::Free, Color4F(1, 1, 1, 1), 10, 0);
    ParticleSystem* grouped = single(ParticlePositionType::Grouped, Color4F(0, 0, 1, 1), 10, 0);
    free->setPosition(20, 20);
    grouped->setPosition(20, 60);
    holder->addChild(free);
    holder->addChild(grouped);
    free->update(1.0f / 60.0f);
    grouped->update(1.0f / 60.0f);
    holder->setPosition(40, 0);  // both emitters move right by 40
    const Image image = renderToImage(root, kSide, kSide);
    image.saveToPng(test::outputPath("particles_free_grouped.png"), true);

    EXPECT_TRUE(test::near(at(image, 20, 20), {255, 255, 255, 255}));  // left behind
    EXPECT_TRUE(test::near(at(image, 60, 20), {0, 0, 0, 0}));
    EXPECT_TRUE(test::near(at(image, 60, 60), {0, 0, 255, 255}));  // carried along
    EXPECT_TRUE(test::near(at(image, 20, 60), {0, 0, 0, 0}));
}

TEST_F(ParticleDraw, SystemsSharingTextureAndBlendDrawInOneCall) {
    Node* root = Node::create();
    EmitterConfig config;
    config.maxParticles = 300;
    // 18000 births per second over 1/60 s fill the pool of 300 in one step.
    config.emissionRate = 60.0f * 300.0f;
    config.lifespan = 10.0f;
    ParticleSystem* first = ParticleSystem::createWithConfig(config);
    ParticleSystem* second = ParticleSystem::createWithConfig(config);
    // Draws merge only when texture and blending both match, so the three systems share one
    // texture object and differ in blending alone.
    second->setTexture(first->getTexture());
    ParticleSystem* glowing = ParticleSystem::createWithConfig(config);
    glowing->setTexture(first->getTexture());
    glowing->setBlendFunc(BlendFunc::ADDITIVE);
    for (ParticleSystem* system : {first, second, glowing}) {
        root->addChild(system);
        system->update(1.0f / 60.0f);
        ASSERT_EQ(system->getParticleCount(), 300u);
    }
    auto drawCalls = [&] {
        Renderer* renderer = Renderer::active();
        RenderTexture* target = RenderTexture::create(kSide, kSide);
        // The counters are reset before the target is begun, so the result covers this one render
        // of the tree.
        renderer->resetStats();
        target->begin();
        target->render(root);
        target->end();
        return renderer->getStats().drawCalls;
    };
    EXPECT_EQ(drawCalls(), 2u);  // the additive system is a batch of its own
    glowing->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // Now that its blending matches what the other two got from their default config, the third
    // system joins their batch.
    EXPECT_EQ(drawCalls(), 1u);
}

}  // namespace
}  // namespace eng
