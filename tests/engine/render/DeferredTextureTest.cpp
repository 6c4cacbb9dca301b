// Textures whose pixels are decoded after they are asked for: the size at once, the pixels when
// first drawn or in one of the next frames.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "core/Director.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace eng {
namespace {

class DeferredTexture : public test::GLTest {
protected:
    void TearDown() override {
        TextureCache::destroyInstance();
        test::GLTest::TearDown();
    }
    static TextureCache* cache() { return TextureCache::getInstance(); }
};

TEST_F(DeferredTexture, KnowsItsSizeAtOnceAndDrawsItsPixelsWhenFirstDrawn) {
    Texture2D* texture = cache()->addImage(test::fixture("quadrants_6x4.png"), TextureCache::Load::Deferred);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->isPending());
    EXPECT_EQ(texture->getPixelsWide(), 6);
    EXPECT_EQ(texture->getPixelsHigh(), 4);
    EXPECT_EQ(texture->getName(), 0u);

    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(3, 2);
    const Image drawn = renderToImage(sprite, 6, 4);
    EXPECT_FALSE(texture->isPending());
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_TRUE(test::near(test::rgbaAt(drawn, 0, 0), {255, 0, 0, 255}));  // the red top-left quadrant
}

TEST_F(DeferredTexture, TheCacheStartsOneAFrameAfterTheFrameThatAskedAndADamagedBodyDrawsNothing) {
    Texture2D* first = cache()->addImage(test::fixture("quadrants_6x4.png"), TextureCache::Load::Deferred);
    Texture2D* second = cache()->addImage(test::fixture("half_alpha.png"), TextureCache::Load::Deferred);
    ASSERT_TRUE(first && second);
    // The frame that asked (its timers run before it is drawn) starts nothing: a screen that
    // defers its largest picture is shown first. Then one starts loading in bands a frame, each
    // in three frames after the one that started it.
    Director* director = Director::getInstance();
    director->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(cache()->getBandLoadCount(), 0u);
    director->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(cache()->getBandLoadCount(), 1u);
    director->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(cache()->getBandLoadCount(), 2u);
    director->mainLoop(1.0f / 60.0f);
    EXPECT_TRUE(first->isPending());
    director->mainLoop(1.0f / 60.0f);
    EXPECT_FALSE(first->isPending());
    EXPECT_TRUE(second->isPending());
    director->mainLoop(1.0f / 60.0f);
    EXPECT_FALSE(second->isPending());

    // A header that promises a picture whose data is broken: found when decoded, drawn as nothing.
    test::LogCapture log(LogLevel::Error);
    Texture2D* broken = cache()->addImage(test::fixture("damaged_rows.png"), TextureCache::Load::Deferred);
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->prepareForDrawing());
    EXPECT_FALSE(broken->prepareForDrawing());
    EXPECT_EQ(log.lines.size(), 1u);
    Sprite* sprite = Sprite::createWithTexture(broken);
    sprite->setPosition(2, 2);
    EXPECT_TRUE(test::near(test::rgbaAt(renderToImage(sprite, 4, 4), 1, 1), {0, 0, 0, 0}));
}

}  // namespace
}  // namespace eng
