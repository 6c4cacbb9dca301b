#include <gtest/gtest.h>

#include <cmath>

#include "particles/ParticleEmitter.h"

namespace eng {
namespace {

constexpr float kStep = 1.0f / 60.0f;

void run(ParticleEmitter& emitter, int frames, float originX = 0.0f, float originY = 0.0f) {
    for (int i = 0; i < frames; ++i) {
        emitter.update(kStep, originX, originY);
    }
}

// A pool of 1000 and lives of 100 s keep deaths and the pool limit out of play, so births are
// simply rate times time, rounded down.
EmitterConfig steady(float rate, float duration) {
    EmitterConfig config;
    config.maxParticles = 1000;
    config.emissionRate = rate;
    config.duration = duration;
    config.lifespan = 100.0f;
    return config;
}

TEST(ParticleEmitter, BirthsFollowTheRateAtAnyFrameRate) {
    struct Case {
        float rate;
        float duration;
        int frames;
        std::uint64_t births;
    };
    const Case cases[] = {
        {30.0f, EmitterConfig::kForever, 60, 30},
        {30.0f, EmitterConfig::kForever, 90, 45},
        {7.0f, EmitterConfig::kForever, 60, 7},  // fractions carry over between frames
        {130.0f, 0.3f, 120, 39},                 // stops at the duration, mid-frame
        {10.0f, 0.25f, 60, 2},
        {0.0f, EmitterConfig::kForever, 60, 0},
    };
    for (const Case& c : cases) {
        ParticleEmitter emitter(steady(c.rate, c.duration), 1);
        run(emitter, c.frames);
        EXPECT_EQ(emitter.getEmittedCount(), c.births) << c.rate << "/s for " << c.frames << " frames";
    }
    // One long frame gives the same births as many short ones.
    ParticleEmitter coarse(steady(130.0f, 0.3f), 1);
    coarse.update(2.0f, 0.0f, 0.0f);
    EXPECT_EQ(coarse.getEmittedCount(), 39u);
}

TEST(ParticleEmitter, PoolLimitHoldsAndDoesNotBankBirths) {
    EmitterConfig config = steady(100.0f, EmitterConfig::kForever);
    config.maxParticles = 5;
    config.lifespan = 0.5f;
    ParticleEmitter emitter(config, 1);
    // At 100 births per second the five places are taken after 0.05 s, and nothing dies before 0.5
    // s; births that fall due in between are dropped.
    run(emitter, 20);
    EXPECT_EQ(emitter.getParticleCount(), 5u);
    EXPECT_EQ(emitter.getEmittedCount(), 5u);
    // When the first five die, only the births of the following frames come, no burst.
    run(emitter, 21);
    EXPECT_LE(emitter.getParticleCount(), 5u);
    EXPECT_LE(emitter.getEmittedCount(), 5u + 2u * 5u);
}

TEST(ParticleEmitter, FiniteSystemFinishesWhenItsLastParticleDies) {
    EmitterConfig config = steady(20.0f, 0.5f);
    config.lifespan = 1.0f;
    ParticleEmitter emitter(config, 1);
    run(emitter, 30);  // 0.5 s: emission ends
    EXPECT_FALSE(emitter.isActive());
    EXPECT_FALSE(emitter.isFinished());
    EXPECT_EQ(emitter.getParticleCount(), 10u);
    // 84 frames are 1.4 s, just short of the last death at 1.5 s; ten more reach 1.57 s. Finished
    // needs both the end of emission and an empty pool.
    run(emitter, 54);  // the last birth was at 0.5 s and lives 1 s
    EXPECT_FALSE(emitter.isFinished());
    run(emitter, 10);
    EXPECT_TRUE(emitter.isFinished());

    emitter.reset();
    EXPECT_TRUE(emitter.isActive());
    run(emitter, 6);
    // Two births in 0.1 s at 20/s: reset also sets the emitted count back to zero, otherwise this
    // would be 12.
    EXPECT_EQ(emitter.getEmittedCount(), 2u);
}

TEST(ParticleEmitter, InfiniteSystemRunsUntilStopped) {
    ParticleEmitter emitter(steady(10.0f, EmitterConfig::kForever), 1);
    run(emitter, 600);
    EXPECT_TRUE(emitter.isActive());
    emitter.stop();
    run(emitter, 1);
    EXPECT_EQ(emitter.getEmittedCount(), 100u);
    EXPECT_FALSE(emitter.isFinished());  // lifespans of 100 s still running
}

TEST(ParticleEmitter, SameSeedSameParticlesOtherSeedOthers) {
    EmitterConfig config = steady(60.0f, EmitterConfig::kForever);
    config.angleVariance = 180.0f;
    config.speedVariance = 50.0f;
    config.lifespanVariance = 0.5f;
    config.lifespan = 1.0f;
    config.startColorVariance = {0.5f, 0.5f, 0.5f, 0.5f};
    ParticleEmitter a(config, 42), b(config, 42), c(config, 43);
    run(a, 90);
    run(b, 90);
    run(c, 90);
    ASSERT_EQ(a.getParticleCount(), b.getParticleCount());
    for (std::size_t i = 0; i < a.getParticleCount(); ++i) {
        EXPECT_EQ(a.getParticles()[i].x, b.getParticles()[i].x);
        EXPECT_EQ(a.getParticles()[i].color.g, b.getParticles()[i].color.g);
    }
    EXPECT_NE(a.getParticles()[0].x, c.getParticles()[0].x);

    // Unseeded emitters draw from a sequence that restarts on request.
    ParticleEmitter::resetSeedSequence(7);
    ParticleEmitter first(config);
    // Needed again because building the first emitter has already taken a seed from the sequence.
    ParticleEmitter::resetSeedSequence(7);
    ParticleEmitter again(config);
    run(first, 10);
    run(again, 10);
    EXPECT_EQ(first.getParticles()[0].y, again.getParticles()[0].y);
}

TEST(ParticleEmitter, VariedValuesStayInTheirRanges) {
    EmitterConfig config = steady(600.0f, EmitterConfig::kForever);
    config.lifespan = 1.0f;
    config.lifespanVariance = 2.0f;  // some lives would be negative
    config.startSize = 4.0f;
    config.startSizeVariance = 10.0f;
    config.startColor = {0.9f, 0.1f, 0.5f, 1.0f};
    config.startColorVariance = {0.5f, 0.5f, 0.0f, 0.5f};
    config.sourceVarianceX = 20.0f;
    config.speed = 0.0f;
    ParticleEmitter emitter(config, 3);
    emitter.update(kStep, 0.0f, 0.0f);
    // Lives drawn below zero become zero: those particles are gone after their first step.
    EXPECT_EQ(emitter.getEmittedCount(), 10u);
    // Lives are drawn from -1 to 3 s, and the fixed seed makes the same ones fall below zero in
    // each run.
    EXPECT_LT(emitter.getParticleCount(), 10u);
    for (const Particle& p : emitter.getParticles()) {
        EXPECT_GT(p.life, 0.0f);
        EXPECT_GE(p.startSize, 0.0f);
        EXPECT_LE(std::fabs(p.x), 20.0f);
        // Before clamping, red could reach 1.4 and green -0.4; blue has no variance and is left
        // out.
        for (float channel : {p.startColor.r, p.startColor.g, p.startColor.a}) {
            EXPECT_GE(channel, 0.0f);
            EXPECT_LE(channel, 1.0f);
        }
    }
}

TEST(ParticleEmitter, GravityModeMotion) {
    EmitterConfig config = steady(60.0f, EmitterConfig::kForever);
    config.maxParticles = 1;
    config.angle = 0.0f;  // to the right
    config.speed = 60.0f;
    config.gravityY = -120.0f;
    config.lifespan = 10.0f;
    ParticleEmitter emitter(config, 1);
    run(emitter, 60, 5.0f, 7.0f);
    const Particle& p = emitter.getParticles().at(0);
    // The anchor keeps the origin passed to update, and x and y count from it: 60 units per second
    // for 1 s gives 60, not 65.
    EXPECT_EQ(p.anchorX, 5.0f);
    EXPECT_EQ(p.anchorY, 7.0f);
    EXPECT_NEAR(p.x, 60.0f, 0.01f);
    EXPECT_NEAR(p.velocityY, -120.0f, 0.01f);
    EXPECT_LT(p.y, -55.0f);  // semi-implicit Euler: about half of g t²

    // Tangential acceleration turns a particle counter-clockwise around its birth point.
    config.gravityY = 0.0f;
    // The particle still sets off to the right and gravity is now zero, so a rise in y comes from
    // the tangential push.
    config.tangentialAccel = 200.0f;
    ParticleEmitter turning(config, 1);
    run(turning, 30);
    EXPECT_GT(turning.getParticles().at(0).y, 1.0f);
}

TEST(ParticleEmitter, RadialModeCirclesFromStartToEndRadius) {
    EmitterConfig config = steady(60.0f, EmitterConfig::kForever);
    config.maxParticles = 1;
    config.mode = EmitterMode::Radial;
    config.angle = 0.0f;
    config.startRadius = 50.0f;
    config.endRadius = 10.0f;
    config.rotatePerSecond = 90.0f;
    config.lifespan = 2.0f;
    config.startSize = 10.0f;
    config.endSize = 30.0f;
    config.endSpin = 360.0f;
    ParticleEmitter emitter(config, 1);
    // After 1 s of 2 s the values are half way: radius 50 to 10 gives 30, size 10 to 30 gives 20,
    // spin 0 to 360 gives 180. The angle has reached 90°, which puts the particle near (0, 30).
    run(emitter, 60);  // halfway through its life, a quarter turn on
    const Particle& p = emitter.getParticles().at(0);
    EXPECT_NEAR(std::hypot(p.x, p.y), 30.0f, 0.5f);
    EXPECT_NEAR(p.x, 0.0f, 1.0f);
    EXPECT_GT(p.y, 29.0f);
    EXPECT_NEAR(p.size, 20.0f, 0.2f);
    EXPECT_NEAR(p.spin, 180.0f, 2.0f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.01f);  // white, fading out by default
}

}  // namespace
}  // namespace eng
