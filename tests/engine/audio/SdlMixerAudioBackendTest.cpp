#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio/SdlMixerAudioBackend.h"
#include "core/Log.h"

namespace eng {
namespace {

// Plays the Ogg fixtures through SDL2_mixer on SDL's dummy driver: the mixer runs and
// decodes in real time with no sound card.
class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        setLogSink([this](LogLevel level, const std::string& line) {
            if (level >= LogLevel::Warning) {
                logged.push_back(line);
            }
        });
    }
    void TearDown() override { setLogSink(nullptr); }

    static std::string fixture(const char* name) {
        return std::string(POMERLE_FIXTURES_DIR) + "/audio/" + name;
    }

    std::vector<std::string> logged;
};

TEST_F(SdlMixerAudioBackendTest, PlaysAndStopsMusicAndEffects) {
    SdlMixerAudioBackend backend;
    ASSERT_TRUE(backend.isOpen());
    backend.preloadMusic(fixture("tune.ogg"));
    backend.preloadEffect(fixture("beep.ogg"));

    backend.playMusic(fixture("tune.ogg"), true);
    EXPECT_TRUE(backend.isMusicPlaying());
    backend.pauseAll();
    backend.resumeAll();
    backend.stopMusic();
    EXPECT_FALSE(backend.isMusicPlaying());
    backend.playMusic(fixture("tune.ogg"), false);  // the data stayed loaded
    EXPECT_TRUE(backend.isMusicPlaying());

    backend.setEffectsVolume(0.5f);
    backend.playEffect(1, fixture("beep.ogg"), true, 1.0f, -1.0f, 0.8f);
    backend.playEffect(2, fixture("beep.ogg"), true, 1.0f, 1.0f, 1.0f);
    backend.playEffect(3, fixture("beep.ogg"), true, 2.0f, 0.0f, 1.0f);  // resampled copies
    backend.playEffect(4, fixture("beep.ogg"), true, 0.5f, 0.0f, 1.0f);
    backend.playEffect(5, fixture("beep.ogg"), true, 2.0f, 0.0f, 1.0f);
    EXPECT_EQ(backend.getPlayingEffectCount(), 5);
    for (unsigned int handle : {3u, 4u, 5u}) {
        backend.stopEffect(handle);
    }
    EXPECT_EQ(backend.getPlayingEffectCount(), 2);
    backend.stopEffect(1);
    backend.stopEffect(1);
    backend.stopEffect(99);
    EXPECT_EQ(backend.getPlayingEffectCount(), 1);
    backend.stopAllEffects();
    EXPECT_EQ(backend.getPlayingEffectCount(), 0);
    EXPECT_TRUE(logged.empty());
}

TEST_F(SdlMixerAudioBackendTest, ManyEffectsAtOnceGetMoreVoices) {
    SdlMixerAudioBackend backend;
    ASSERT_TRUE(backend.isOpen());
    for (unsigned int handle = 1; handle <= 40; ++handle) {
        backend.playEffect(handle, fixture("beep.ogg"), true, 1.0f, 0.0f, 1.0f);
    }
    EXPECT_EQ(backend.getPlayingEffectCount(), 40);
    backend.stopEffect(40);
    EXPECT_EQ(backend.getPlayingEffectCount(), 39);
}

TEST_F(SdlMixerAudioBackendTest, DecodedEffectsStayWithinTheirBudgetAndAPlayingOneIsNeverFreed) {
    SdlMixerAudioBackend backend;
    ASSERT_TRUE(backend.isOpen());
    const std::string beep = fixture("beep.ogg"), tune = fixture("tune.ogg");
    backend.preloadEffect(beep);
    const std::size_t beepBytes = backend.getCachedEffectBytes();
    ASSERT_GT(beepBytes, 0u);
    backend.setEffectBudget(beepBytes);

    // A preload that does not fit is not kept, and it stops the preloads after it.
    backend.preloadEffect(tune);
    backend.preloadEffect(beep);
    EXPECT_EQ(backend.getCachedEffectBytes(), beepBytes);

    // Both playing: over the budget, but neither may go while a voice plays it.
    backend.playEffect(1, beep, true, 1.0f, 0.0f, 1.0f);
    backend.playEffect(2, tune, true, 1.0f, 0.0f, 1.0f);
    EXPECT_GT(backend.getCachedEffectBytes(), beepBytes);
    EXPECT_EQ(backend.getPlayingEffectCount(), 2);

    // Once they stop, the next effect kept frees the least recently played first: the beep's
    // copy at twice the pitch is half its size and fits beside nothing else.
    backend.stopAllEffects();
    backend.playEffect(3, beep, true, 2.0f, 0.0f, 1.0f);
    EXPECT_LE(backend.getCachedEffectBytes(), beepBytes);
    EXPECT_EQ(backend.getPlayingEffectCount(), 1);

    // A freed effect is decoded again when played; a lower budget frees what is not playing.
    backend.playEffect(4, tune, false, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(backend.getPlayingEffectCount(), 2);
    backend.setEffectBudget(0);
    EXPECT_GT(backend.getCachedEffectBytes(), 0u);
    backend.stopAllEffects();
    backend.setEffectBudget(0);
    EXPECT_EQ(backend.getCachedEffectBytes(), 0u);
    EXPECT_TRUE(logged.empty());
}

TEST_F(SdlMixerAudioBackendTest, AMissingOrBrokenFileLogsOneLineAndPlaysNothing) {
    SdlMixerAudioBackend backend;
    ASSERT_TRUE(backend.isOpen());
    for (const char* name : {"missing.ogg", "broken.ogg"}) {
        SCOPED_TRACE(name);
        logged.clear();
        const std::string path = fixture(name);
        backend.preloadEffect(path);
        backend.playEffect(7, path, false, 1.0f, 0.0f, 1.0f);
        backend.playEffect(8, path, true, 1.0f, 0.0f, 1.0f);
        backend.stopEffect(7);
        backend.playMusic(path, true);
        EXPECT_EQ(backend.getPlayingEffectCount(), 0);
        EXPECT_FALSE(backend.isMusicPlaying());
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(path), std::string::npos);
    }
    logged.clear();
    backend.playMusic(fixture("no-such-tune.ogg"), false);  // first met as music
    backend.playMusic(fixture("no-such-tune.ogg"), false);
    backend.playEffect(9, fixture("no-such-tune.ogg"), false, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(SdlMixerAudioBackendTest, OnlyOggVorbisReachesTheMixer) {
    SdlMixerAudioBackend backend;
    ASSERT_TRUE(backend.isOpen());
    for (const std::string& path : {fixture("zero_channels.wav.ogg"), fixture("header_only.mid.ogg"),
                                    std::string(POMERLE_FIXTURES_DIR) + "/audio", std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        logged.clear();
        backend.playMusic(path, true);
        backend.playEffect(3, path, false, 1.0f, 0.0f, 1.0f);
        EXPECT_FALSE(backend.isMusicPlaying());
        EXPECT_EQ(backend.getPlayingEffectCount(), 0);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(path), std::string::npos) << logged[0];
    }
}

}  // namespace
}  // namespace eng
