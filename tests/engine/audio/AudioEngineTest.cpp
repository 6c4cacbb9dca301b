#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "core/FileUtils.h"

namespace eng {
namespace {

using Call = RecordingAudioBackend::Call;

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setResourceRoot(POMERLE_FIXTURES_DIR);
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The engine takes ownership on the next line, so this raw pointer is kept for reading the
        // record. It is valid until the engine gets another backend or is destroyed.
        recorder = backend.get();
        audio().setBackend(std::move(backend));
        // Installing a backend already makes calls on it, such as setting both volumes. Clearing
        // them lets tests count from zero.
        recorder->clear();
    }
    void TearDown() override {
        AudioEngine::destroyInstance();
        FileUtils::destroyInstance();
    }
    static AudioEngine& audio() { return *AudioEngine::getInstance(); }

    RecordingAudioBackend* recorder = nullptr;
    const std::string beep = std::string(POMERLE_FIXTURES_DIR) + "/audio/beep.ogg";
};

TEST_F(AudioEngineTest, MusicPlaysUntilStoppedAndNamesAreResolved) {
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().preloadBackgroundMusic("audio/tune.ogg");
    audio().playBackgroundMusic("audio/tune.ogg");
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().playBackgroundMusic("Sound/android/missing.ogg", false);

    const auto plays = recorder->callsOf("playMusic");
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].path, std::string(POMERLE_FIXTURES_DIR) + "/audio/tune.ogg");
    // The first play passed no loop argument, so this pins looping as the default for music.
    EXPECT_TRUE(plays[0].loop);
    EXPECT_EQ(plays[1].path, "Sound/android/missing.ogg");  // unresolved names pass unchanged
    EXPECT_FALSE(plays[1].loop);
    EXPECT_EQ(recorder->callsOf("preloadMusic").at(0).path, plays[0].path);
}

TEST_F(AudioEngineTest, EffectsGetFreshNonZeroHandlesAndTheirArguments) {
    std::set<unsigned int> handles;
    for (int i = 0; i < 5; ++i) {
        handles.insert(audio().playEffect("audio/beep.ogg"));
    }
    const unsigned int loopHandle = audio().playEffect("audio/beep.ogg", true, 1.5f, -0.25f, 0.5f);
    const unsigned int missingHandle = audio().playEffect("nothing-here.ogg");
    handles.insert(loopHandle);
    handles.insert(missingHandle);
    // Five plain plays, one looping and one of a missing file give 7. A repeated handle would
    // shrink the set, so its size proves they all differ.
    EXPECT_EQ(handles.size(), 7u);
    EXPECT_EQ(handles.count(0u), 0u);

    // The five plain plays hold indexes 0 to 4, so the looping one is at 5.
    const Call loop = recorder->callsOf("playEffect").at(5);
    EXPECT_EQ(loop.handle, loopHandle);
    EXPECT_EQ(loop.path, beep);
    EXPECT_TRUE(loop.loop);
    EXPECT_FLOAT_EQ(loop.pitch, 1.5f);
    EXPECT_FLOAT_EQ(loop.pan, -0.25f);
    EXPECT_FLOAT_EQ(loop.gain, 0.5f);

    const Call plain = recorder->callsOf("playEffect").at(0);
    EXPECT_FALSE(plain.loop);
    EXPECT_FLOAT_EQ(plain.pitch, 1.0f);
    EXPECT_FLOAT_EQ(plain.pan, 0.0f);
    EXPECT_FLOAT_EQ(plain.gain, 1.0f);
}

TEST_F(AudioEngineTest, StoppingForwardsHandlesAndIgnoresTheNullHandle) {
    const unsigned int handle = audio().playEffect("audio/beep.ogg", true);
    audio().stopEffect(handle);
    audio().stopEffect(handle);
    audio().stopEffect(0);
    audio().stopAllEffects();
    const auto stops = recorder->callsOf("stopEffect");
    // The repeated stop is forwarded as well, since the engine does not filter handles it has
    // already stopped; the stop of 0 is dropped, leaving two.
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].handle, handle);
    EXPECT_EQ(recorder->callsOf("stopAllEffects").size(), 1u);
}

TEST_F(AudioEngineTest, VolumesAreClampedAndHandedToANewBackend) {
    struct Case {
        float asked;
        float kept;
    };
    for (const Case& c : {Case{0.25f, 0.25f}, Case{-1.0f, 0.0f}, Case{3.0f, 1.0f}}) {
        audio().setBackgroundMusicVolume(c.asked);
        audio().setEffectsVolume(c.asked);
        EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), c.kept);
        EXPECT_FLOAT_EQ(audio().getEffectsVolume(), c.kept);
        EXPECT_FLOAT_EQ(recorder->callsOf("setMusicVolume").back().volume, c.kept);
        EXPECT_FLOAT_EQ(recorder->callsOf("setEffectsVolume").back().volume, c.kept);
    }

    // The effects volume keeps the 1.0 left by the last case, where 3.0 was clamped. The two
    // volumes now differ, so a swap during the handover would show.
    audio().setBackgroundMusicVolume(0.5f);
    audio().playBackgroundMusic("audio/tune.ogg");
    auto next = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* nextRecorder = next.get();
    audio().setBackend(std::move(next));
    // The old backend was stopped (and dropped); the new one starts at the engine's volumes.
    EXPECT_FLOAT_EQ(nextRecorder->callsOf("setMusicVolume").at(0).volume, 0.5f);
    EXPECT_FLOAT_EQ(nextRecorder->callsOf("setEffectsVolume").at(0).volume, 1.0f);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, PauseAndResumeReachTheBackendAndMusicStaysPlaying) {
    audio().playBackgroundMusic("audio/tune.ogg");
    audio().pauseAll();
    // Paused music still counts as playing; it takes a stop to change that.
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().resumeAll();
    EXPECT_EQ(recorder->callsOf("pauseAll").size(), 1u);
    EXPECT_EQ(recorder->callsOf("resumeAll").size(), 1u);
    EXPECT_EQ(recorder->calls().back().op, "resumeAll");
}

}  // namespace
}  // namespace eng
