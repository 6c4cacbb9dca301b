// File textures that give their GPU storage back under the cache's budget and are read from their
// file again when next drawn.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <vector>

#include "../../support/TempFolder.h"
#include "RenderTestSupport.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "core/Scheduler.h"
#include "render/ImagePrefetch.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace eng {
namespace {

constexpr std::size_t kSide = 8;
constexpr std::size_t kBytes = kSide * kSide * 4;  // one of the solid textures below, decoded

class TextureResidency : public test::GLTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        dir = folder.withSlash();
    }
    void TearDown() override {
        Director::getInstance()->getScheduler()->unscheduleAll();
        TextureCache::destroyInstance();
        test::GLTest::TearDown();
    }
    static TextureCache* cache() { return TextureCache::getInstance(); }

    // A solid 8 x 8 picture written as a PNG and loaded through the cache.
    Texture2D* solidTexture(const std::string& name, uint8_t r, uint8_t g, uint8_t b,
                            TextureCache::Load load = TextureCache::Load::Now) {
        EXPECT_TRUE(test::solidImage(kSide, kSide, r, g, b, 255).saveToPng(dir + name, true));
        return cache()->addImage(dir + name, load);
    }

    // One whole frame through the director and the gl backend, drawing a sprite of each texture.
    static void frame(std::initializer_list<Texture2D*> drawn) {
        Scene* scene = Scene::create();
        for (Texture2D* texture : drawn) scene->addChild(Sprite::createWithTexture(texture));
        Director* director = Director::getInstance();
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        director->mainLoop(1.0f / 60.0f);
    }

    static test::Rgba drawnPixel(Texture2D* texture) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(kSide / 2.0f, kSide / 2.0f);
        return test::rgbaAt(renderToImage(sprite, kSide, kSide), kSide / 2, kSide / 2);
    }

    testsupport::TempFolder folder{"residency"};
    std::string dir;
};

TEST_F(TextureResidency, AReleasedTextureComesBackWithItsPixelsAndFilterUnderANewName) {
    Texture2D* texture = cache()->addImage(test::fixture("quadrants_6x4.png"));
    ASSERT_NE(texture, nullptr);
    texture->setAntiAlias(false);
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(0, 0, 6, 4));
    frame->retain();
    // Four times larger: with nearest filtering every pixel is one of the four colours.
    auto draw = [&] {
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setScale(4);
        sprite->setPosition(12, 8);
        return renderToImage(sprite, 24, 16);
    };
    const Image before = draw();

    ASSERT_TRUE(texture->releaseStorage());
    EXPECT_TRUE(texture->isPending());
    EXPECT_EQ(texture->getName(), 0u);
    EXPECT_EQ(texture->getResidentBytes(), 0u);
    EXPECT_EQ(texture->getPixelsWide(), 6);
    EXPECT_EQ(frame->getTexture(), texture);
    // Another texture takes the freed name and is bound last: the bind cache must not mistake it.
    Texture2D* other = Texture2D::createWithImage(test::solidImage(6, 4, 0, 0, 0, 255));
    drawnPixel(other);

    const Image after = draw();
    EXPECT_FALSE(texture->isPending());
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_EQ(after.data(), before.data());
    EXPECT_TRUE(test::near(test::rgbaAt(after, 11, 4), {255, 0, 0, 255}, 0));  // red up to the middle
    frame->release();

    // Pixels made in memory have no file to come back from.
    EXPECT_FALSE(other->releaseStorage());
    RenderTexture* target = RenderTexture::create(4, 4);
    EXPECT_FALSE(target->getTexture()->releaseStorage());
    EXPECT_NE(target->getTexture()->getName(), 0u);
}

TEST_F(TextureResidency, AReleasedTextureDecodedAheadOnAWorkerComesBackTheSameAndIsCounted) {
    Texture2D* texture = cache()->addImage(test::fixture("quadrants_6x4.png"));
    ASSERT_NE(texture, nullptr);
    texture->setAntiAlias(false);
    const Image before = renderToImage(Sprite::createWithTexture(texture), 6, 4);
    EXPECT_FALSE(texture->prefetch()) << "nothing to decode while its pixels are there";

    const uint64_t returns = Texture2D::getReturnCount();
    ASSERT_TRUE(texture->releaseStorage());
    ASSERT_TRUE(texture->prefetch());
    EXPECT_EQ(ImagePrefetch::pendingCount(), 1);
    const Image after = renderToImage(Sprite::createWithTexture(texture), 6, 4);
    EXPECT_EQ(ImagePrefetch::pendingCount(), 0) << "the draw took the worker's picture";
    EXPECT_EQ(after.data(), before.data());
    EXPECT_EQ(Texture2D::getReturnCount(), returns + 1);
    EXPECT_FALSE(Texture2D::createWithImage(test::solidImage(2, 2, 0, 0, 0, 255))->prefetch()) << "no file";
}

TEST_F(TextureResidency, TheBudgetReleasesTheLeastRecentlyDrawnNeverOneDrawnThisFrameOrTheLast) {
    Texture2D* a = solidTexture("a.png", 255, 0, 0);
    Texture2D* b = solidTexture("b.png", 0, 255, 0);
    Texture2D* c = solidTexture("c.png", 0, 0, 255);
    ASSERT_TRUE(a && b && c);
    cache()->setResidentBudget(2 * kBytes);
    auto resident = [](std::initializer_list<Texture2D*> textures) {
        for (Texture2D* t : textures) {
            if (t->isPending())
                return false;
        }
        return true;
    };

    frame({a, b, c});  // over the budget, but all on the screen
    EXPECT_TRUE(resident({a, b, c}));
    EXPECT_EQ(cache()->getResidentBytes(), 3 * kBytes);
    frame({b, c});  // a was drawn in the frame before: it may come back at once
    EXPECT_TRUE(resident({a, b, c}));
    frame({c});  // a is the least recently drawn; b was drawn in the frame before
    EXPECT_TRUE(a->isPending());
    EXPECT_TRUE(resident({b, c}));
    frame({c});  // within the budget now: b stays
    EXPECT_TRUE(resident({b, c}));
    EXPECT_EQ(cache()->getResidentBytes(), 2 * kBytes);

    // A budget smaller than one frame's textures keeps what that frame draws.
    cache()->setResidentBudget(1);
    frame({c});
    EXPECT_TRUE(b->isPending());
    EXPECT_TRUE(resident({c}));
    EXPECT_TRUE(test::near(drawnPixel(a), {255, 0, 0, 255}));
    EXPECT_TRUE(test::near(drawnPixel(b), {0, 255, 0, 255}));
}

// Frames of a texture's load in bands, counted from the end of the frame that asked for it, with
// one band of 64 rows sent a frame: the decode's lead, then its bands.
constexpr int kLeadFrames = 3;

TEST_F(TextureResidency, ATextureLoadingInBandsIsPendingForAFixedNumberOfFramesAndADrawFinishesIt) {
    cache()->setUploadBudget(1);  // one band a frame
    // 200 rows, four bands: red above, green below, so that a part sent shows.
    Image picture = test::solidImage(8, 200, 255, 0, 0, 255);
    for (std::size_t i = 100u * 8u * 4u; i < picture.data().size(); i += 4) {
        picture.data()[i] = 0;
        picture.data()[i + 1] = 255;
    }
    ASSERT_TRUE(picture.saveToPng(dir + "tall.png", true));
    Texture2D* texture = cache()->addImage(dir + "tall.png");
    ASSERT_NE(texture, nullptr);
    auto draw = [texture] {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(4, 100);
        return renderToImage(sprite, 8, 200);
    };
    const Image whole = draw();
    ASSERT_TRUE(test::near(test::rgbaAt(whole, 4, 190), {0, 255, 0, 255}));
    ASSERT_TRUE(test::near(test::rgbaAt(whole, 4, 10), {255, 0, 0, 255}));
    auto idle = [] { Director::getInstance()->mainLoop(1.0f / 60.0f); };
    idle();

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(texture->releaseStorage());
        ASSERT_TRUE(cache()->loadInBands(texture));
        EXPECT_FALSE(cache()->loadInBands(texture)) << "loading already";
        int frames = 0;
        while (texture->isPending() && frames < 20 && (round == 0 || frames < kLeadFrames + 2)) {
            idle();
            ++frames;
        }
        if (round == 0) {
            // On any machine: the frame count is the picture's, not the worker's speed.
            EXPECT_EQ(frames, kLeadFrames + 4) << "four bands, one a frame";
            EXPECT_EQ(cache()->getBandLoadCount(), 0u);
        } else {
            // Half its bands sent: a draw shows all of it, never a part.
            ASSERT_TRUE(texture->isPending());
            EXPECT_NE(texture->getName(), 0u);
            EXPECT_EQ(draw().data(), whole.data());
            EXPECT_FALSE(texture->isPending());
            idle();
            EXPECT_EQ(cache()->getBandLoadCount(), 0u);
        }
        EXPECT_EQ(draw().data(), whole.data());
    }
    EXPECT_FALSE(cache()->loadInBands(texture)) << "nothing to load";
    EXPECT_FALSE(cache()->loadInBands(Texture2D::createWithImage(test::solidImage(2, 2, 0, 0, 0, 255))));
}

// Making a page's storage is a load's dearest step: each gets a frame without bands or other
// storage, after the frame that asked (which built a screen), inside the decode's lead where it can.
TEST_F(TextureResidency, LoadsInBandsMakeTheirStorageOneAFrameBeforeAnyBandIsSent) {
    std::vector<Texture2D*> textures;
    for (const char* name : {"one.png", "two.png", "three.png"}) {
        textures.push_back(solidTexture(name, 255, 0, 0));
        ASSERT_NE(textures.back(), nullptr);
        ASSERT_TRUE(textures.back()->releaseStorage());
        ASSERT_TRUE(cache()->loadInBands(textures.back()));
    }
    auto withStorage = [&] {
        int count = 0;
        for (Texture2D* texture : textures) count += texture->getName() != 0 ? 1 : 0;
        return count;
    };
    for (int frame = 1; frame <= 4; ++frame) {
        Director::getInstance()->mainLoop(1.0f / 60.0f);
        EXPECT_EQ(withStorage(), frame - 1);
        for (Texture2D* texture : textures) EXPECT_TRUE(texture->isPending()) << "no band before all storage";
    }
    Director::getInstance()->mainLoop(1.0f / 60.0f);
    for (Texture2D* texture : textures) {
        EXPECT_FALSE(texture->isPending());
        EXPECT_TRUE(test::near(drawnPixel(texture), {255, 0, 0, 255}));
    }
}

// Room is made before a load's storage: the budget is never passed for a frame, even by the
// storage alone.
TEST_F(TextureResidency, AStorageMadeUnderTheBudgetWaitsForTheRoomItNeeds) {
    cache()->setResidentBudget(kBytes);
    Texture2D* shown = solidTexture("shown.png", 255, 0, 0);
    Texture2D* coming = solidTexture("coming.png", 0, 255, 0, TextureCache::Load::Deferred);
    ASSERT_TRUE(shown && coming);
    frame({shown});
    ASSERT_TRUE(cache()->loadInBands(coming));
    for (int i = 0; i < kLeadFrames + 4 && coming->isPending(); ++i) {
        frame({});
        EXPECT_LE(cache()->getResidentBytes(), kBytes) << "frame " << i;
    }
    EXPECT_FALSE(coming->isPending());
    EXPECT_TRUE(shown->isPending()) << "given back to make room";
}

TEST_F(TextureResidency, ADamagedBodyLoadingInBandsIsLoggedOnceAndDrawsNothing) {
    test::LogCapture log(LogLevel::Error);
    Texture2D* broken = cache()->addImage(test::fixture("damaged_rows.png"), TextureCache::Load::Deferred);
    ASSERT_NE(broken, nullptr);
    ASSERT_TRUE(cache()->loadInBands(broken));
    for (int i = 0; i < kLeadFrames + 2; ++i) Director::getInstance()->mainLoop(1.0f / 60.0f);
    EXPECT_FALSE(broken->isPending());
    EXPECT_EQ(broken->getName(), 0u);
    EXPECT_FALSE(broken->prepareForDrawing());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(cache()->getBandLoadCount(), 0u);
}

TEST_F(TextureResidency, TheBackgroundFinisherDecodesOnlyWhatFitsTheBudget) {
    cache()->setResidentBudget(kBytes);
    Texture2D* first = solidTexture("first.png", 255, 0, 0, TextureCache::Load::Deferred);
    Texture2D* second = solidTexture("second.png", 0, 255, 0, TextureCache::Load::Deferred);
    ASSERT_TRUE(first && second);
    for (int i = 0; i < 8; ++i) Director::getInstance()->mainLoop(1.0f / 60.0f);
    EXPECT_FALSE(first->isPending());
    EXPECT_TRUE(second->isPending());
    EXPECT_EQ(cache()->getResidentBytes(), kBytes);
    // Drawn, it decodes all the same.
    EXPECT_TRUE(test::near(drawnPixel(second), {0, 255, 0, 255}));
}

TEST_F(TextureResidency, AFileThatFailsIsRememberedAndNotReadAgain) {
    test::LogCapture log(LogLevel::Error);
    // Refused when asked for: asked again, nothing is read or logged.
    for (const char* broken : {"not_a_png.png", "corrupt.png"}) {
        EXPECT_EQ(cache()->addImage(test::fixture(broken)), nullptr);
        EXPECT_EQ(cache()->addImage(test::fixture(broken)), nullptr);
    }
    const std::size_t refused = log.lines.size();
    EXPECT_EQ(refused, 2u);

    // Damaged while its storage was given back: found when next drawn, then drawn as nothing
    // without being read again each frame.
    Texture2D* texture = solidTexture("changes.png", 255, 0, 0);
    ASSERT_NE(texture, nullptr);
    cache()->setResidentBudget(1);
    frame({texture});
    frame({});
    frame({});
    ASSERT_TRUE(texture->isPending());
    std::ofstream(dir + "changes.png", std::ios::binary | std::ios::trunc) << "not a picture any more";
    for (int i = 0; i < 3; ++i) frame({texture});
    EXPECT_FALSE(texture->isPending());
    EXPECT_EQ(texture->getName(), 0u);
    EXPECT_EQ(log.lines.size(), refused + 1);
    EXPECT_TRUE(test::near(drawnPixel(texture), {0, 0, 0, 0}));
}

}  // namespace
}  // namespace eng
