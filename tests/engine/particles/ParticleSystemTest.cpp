#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AutoreleasePool.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "particles/ParticleSystem.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace eng {
namespace {

constexpr float kStep = 1.0f / 60.0f;

std::string fixture(const std::string& name) {
    return std::string(POMERLE_FIXTURES_DIR) + "/particles/" + name;
}

struct LogLines {
    LogLines() {
        setLogSink([this](LogLevel level, const std::string& line) {
            if (level >= LogLevel::Warning)
                lines.push_back(line);
        });
    }
    ~LogLines() { setLogSink(nullptr); }
    std::vector<std::string> lines;
};

// A running scene stepped at a fixed 1/60 s, as the game runs it.
class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Emitters without a seed of their own take one from a shared sequence. Restarting it
        // keeps a test's particles independent of the tests run before it.
        ParticleEmitter::resetSeedSequence();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
    }
    void TearDown() override {
        Director::reset();
        TextureCache::destroyInstance();
        // Drained last, so that whatever the two calls above autorelease also goes within this
        // test.
        AutoreleasePool::current().drain();
    }
    // Passes frames / 60 seconds: step(30) is half a second.
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            Director::getInstance()->mainLoop(kStep);
        }
    }
    ParticleSystem* grouped(float rate, float duration, float life) {
        EmitterConfig config;
        // Far above the 45 births that the longest of these runs reaches, so the rate alone
        // decides the counts.
        config.maxParticles = 500;
        config.emissionRate = rate;
        config.duration = duration;
        config.lifespan = life;
        config.positionType = ParticlePositionType::Grouped;
        return ParticleSystem::createWithConfig(config);
    }

    // Not retained here: the director keeps the scene alive until TearDown resets it.
    Scene* scene_ = nullptr;
};

TEST_F(ParticleSystemTest, FromAFileWithItsTextureNextToIt) {
    LogLines log;
    ParticleSystem* system = ParticleSystem::create(fixture("star_sparks.plist"));
    ASSERT_NE(system, nullptr);
    // A picture that can't be found logs a warning, so an empty log shows that the texture beside
    // the plist was loaded.
    EXPECT_TRUE(log.lines.empty());
    ASSERT_NE(system->getTexture(), nullptr);
    // The texture used when the picture is missing is 32 pixels wide, so 8 tells the two apart.
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 8);
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::ADDITIVE);
    EXPECT_EQ(system->getPositionType(), ParticlePositionType::Relative);
    EXPECT_TRUE(system->isAutoRemoveOnFinish());
    EXPECT_FLOAT_EQ(system->getDuration(), 0.5f);
    // Place, scale and tag are the node's.
    scene_->addChild(system, 11, 100017);
    system->setPosition(320, 40);
    system->setScale(0.55f);
    EXPECT_EQ(scene_->getChildByTag(100017), system);
    EXPECT_FLOAT_EQ(system->getScale(), 0.55f);
}

TEST_F(ParticleSystemTest, DamagedOrMissingFilesGiveNoneAndOneLine) {
    for (const char* name : {"truncated.plist", "wrong_type.plist", "no_such_file.plist"}) {
        // Made anew inside the loop, so that the count of one line holds for this file alone.
        LogLines log;
        EXPECT_EQ(ParticleSystem::create(fixture(name)), nullptr) << name;
        ASSERT_EQ(log.lines.size(), 1u) << name;
        EXPECT_NE(log.lines[0].find(name), std::string::npos) << log.lines[0];
    }
}

TEST_F(ParticleSystemTest, MissingTextureWarnsOnceAndDrawsSoftDots) {
    LogLines log;
    ParticleSystem* system = ParticleSystem::create(fixture("missing_texture.plist"));
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("no_such_picture.png"), std::string::npos) << log.lines[0];
    ASSERT_NE(system->getTexture(), nullptr);
    // The system is still created and gets a 32 pixel texture in place of the missing picture.
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 32);
}

TEST_F(ParticleSystemTest, EmitsOnlyWhileRunningAtItsRate) {
    // 30 births a second over 60 frames of 1/60 s give 30. The 100 s lifespan keeps deaths out of
    // the test.
    ParticleSystem* system = grouped(30.0f, EmitterConfig::kForever, 100.0f);
    scene_->addChild(system);
    step(60);
    EXPECT_EQ(system->getEmitter().getEmittedCount(), 30u);
    // Removal gives up the scene's reference, so the test holds one of its own until the system is
    // back in the scene.
    system->retain();
    system->removeFromParentAndCleanup(false);
    step(60);  // not running: no time passes for it
    EXPECT_EQ(system->getEmitter().getEmittedCount(), 30u);
    scene_->addChild(system);
    system->release();
    step(30);
    // Half a second more adds 15 to the 30. Had the second outside the scene counted, there would
    // be 75.
    EXPECT_EQ(system->getEmitter().getEmittedCount(), 45u);
}

TEST_F(ParticleSystemTest, FiniteSystemRemovesItselfOnceItsParticlesDied) {
    // Births end at 0.5 s, frame 30, and the last particles live 0.5 s longer, to about frame 60.
    // The checks fall on both sides of that: frame 54 still finds the system, frame 64 does not.
    ParticleSystem* system = grouped(20.0f, 0.5f, 0.5f);
    system->setAutoRemoveOnFinish(true);
    scene_->addChild(system, 0, 7);
    step(30);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(scene_->getChildByTag(7), system);
    step(24);
    EXPECT_EQ(scene_->getChildByTag(7), system);  // the last birth still lives
    step(10);
    // Looked up by tag, because the system pointer may no longer be used once the scene has let go
    // of it.
    EXPECT_EQ(scene_->getChildByTag(7), nullptr);
    step(1);  // the frame's pool let it go; nothing refers to it any more
}

TEST_F(ParticleSystemTest, WithoutAutoRemoveAFinishedSystemStaysForItsTag) {
    // Emission and the last lives are over after about 0.4 s, or 24 frames, so 120 frames leave
    // ample time for a removal that must not happen.
    ParticleSystem* system = grouped(20.0f, 0.2f, 0.2f);
    scene_->addChild(system, 0, 100008);
    step(120);
    EXPECT_TRUE(system->isFinished());
    EXPECT_EQ(scene_->getChildByTag(100008), system);
}

TEST_F(ParticleSystemTest, StoppedInfiniteSystemAlsoAutoRemoves) {
    ParticleSystem* system = grouped(20.0f, EmitterConfig::kForever, 0.25f);
    system->setAutoRemoveOnFinish(true);
    scene_->addChild(system, 0, 3);
    step(60);
    EXPECT_EQ(scene_->getChildByTag(3), system);
    // Stopping ends the births but leaves the living particles to run out. They last 0.25 s, or 15
    // frames, so the 20 frames below are enough.
    system->stopSystem();
    step(20);
    EXPECT_EQ(scene_->getChildByTag(3), nullptr);
}

TEST_F(ParticleSystemTest, SeededRunsRepeat) {
    // Runs a fresh system for 12 frames and returns the x of its living particles. The sequence
    // restarts at 11 on each call, so a system without its own seed gets the same one every time.
    auto positions = [this](bool reseed) {
        ParticleEmitter::resetSeedSequence(11);
        ParticleSystem* system = ParticleSystem::create(fixture("stars.plist"));
        if (reseed) {
            // Set before the first frame, so that no particle is born from the sequence's seed.
            system->setSeed(99);
        }
        scene_->addChild(system);
        step(12);
        std::vector<float> xs;
        for (const Particle& p : system->getEmitter().getParticles()) {
            xs.push_back(p.x);
        }
        system->removeFromParent();
        return xs;
    };
    const std::vector<float> first = positions(false);
    // Two empty runs would compare equal and prove nothing.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(positions(false), first);
    EXPECT_EQ(positions(true), positions(true));
    EXPECT_NE(positions(true), first);
}

TEST_F(ParticleSystemTest, PositionTypeDecidesWhatParticlesFollow) {
    // Births at the emitter's place at that time; then the emitter and its parent move.
    struct Case {
        ParticlePositionType type;
        Vec2 anchorAtBirth;
    };
    const Case cases[] = {
        {ParticlePositionType::Free, Vec2(110, 220)},    // world
        {ParticlePositionType::Relative, Vec2(10, 20)},  // the parent's space
        {ParticlePositionType::Grouped, Vec2(0, 0)},     // the emitter's own space
    };
    for (const Case& c : cases) {
        Node* holder = Node::create();
        holder->setPosition(100, 200);
        scene_->addChild(holder);
        EmitterConfig config;
        config.maxParticles = 1;
        config.emissionRate = 60.0f;
        config.speed = 0.0f;
        config.lifespan = 10.0f;
        config.positionType = c.type;
        ParticleSystem* system = ParticleSystem::createWithConfig(config);
        system->setPosition(10, 20);
        holder->addChild(system);
        step(1);
        ASSERT_EQ(system->getParticleCount(), 1u);
        const Particle& p = system->getEmitter().getParticles()[0];
        EXPECT_TRUE(Vec2(p.anchorX, p.anchorY).equals(c.anchorAtBirth)) << static_cast<int>(c.type);
        holder->setPosition(300, 300);
        system->setPosition(50, 50);
        step(1);
        EXPECT_TRUE(Vec2(p.anchorX, p.anchorY).equals(c.anchorAtBirth)) << static_cast<int>(c.type);
        holder->removeFromParent();
    }
}

}  // namespace
}  // namespace eng
