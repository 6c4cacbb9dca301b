#include <set>

#include "Common/SoundMapping.h"
#include "DataTestEnv.h"
#include "audio/RecordingAudioBackend.h"

namespace {

class SoundManageTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // Installed before any test asks for the manager, so that its preloads are recorded too.
        // The engine takes ownership, and the raw pointer is kept only to read the calls.
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        recorder = backend.get();
        eng::AudioEngine::getInstance()->setBackend(std::move(backend));
    }

    SoundManage* sound() { return SoundManage::getInstance(); }

    // Makes the manager and forgets what it did.
    SoundManage* freshSound(bool on) {
        // Stored before the manager is made, so that it starts with this setting.
        SaveManage::getInstance()->setBoolSave(IS_SOUND_ON, on);
        SoundManage* s = sound();
        recorder->clear();
        return s;
    }

    std::vector<std::string> ops() const {
        std::vector<std::string> result;
        for (const auto& call : recorder->calls()) {
            result.push_back(call.op + " " + call.path +
                             (call.handle ? " #" + std::to_string(call.handle) : ""));
        }
        return result;
    }

    static std::string path(RES_SOUND_ID id) { return SoundMapping::getSoundPath(id); }

    // Borrowed from the audio engine, which owns the backend.
    eng::RecordingAudioBackend* recorder = nullptr;
};

TEST_F(SoundManageTest, MappingCoversEverySoundOnce) {
    std::set<std::string> paths;
    for (int id = 0; id < RES_SOUND_ID_COUNT; ++id) {
        const char* p = SoundMapping::getSoundPath(RES_SOUND_ID(id));
        // Has to stop the test on null, since building a std::string from a null pointer is
        // undefined.
        ASSERT_NE(p, nullptr) << id;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(std::string(p).rfind("Sound/android/", 0), 0u) << p;
        EXPECT_EQ(std::string(p).substr(std::string(p).size() - 4), ".ogg") << p;
        paths.insert(p);
    }
    // The set drops repeats, so 57 entries mean that no two IDs share a file.
    EXPECT_EQ(paths.size(), 57u);
    EXPECT_STREQ(SoundMapping::getSoundPath(RES_SOUND_ID_TIME), "Sound/android/time.ogg");
    EXPECT_STREQ(SoundMapping::getSoundPath(RES_SOUND_ID_SWITCHBUTTON), "Sound/android/switchbutton.ogg");
    EXPECT_STREQ(SoundMapping::getSoundPath(RES_SOUND_ID_MUSIC_PLAY), "Sound/android/music-play.ogg");
    // The valid IDs run from 0 to 56; these two are the nearest ones outside.
    EXPECT_EQ(SoundMapping::getSoundPath(RES_SOUND_ID(57)), nullptr);
    EXPECT_EQ(SoundMapping::getSoundPath(RES_SOUND_ID(-1)), nullptr);
}

TEST_F(SoundManageTest, PreloadsTheMenuMusicThenEveryEffectOneACall) {
    EXPECT_TRUE(sound()->isSoundOn());
    EXPECT_TRUE(recorder->callsOf("preloadMusic").empty() && recorder->callsOf("preloadEffect").empty())
        << "nothing preloaded by its creation";
    const std::size_t before = recorder->calls().size();
    int calls = 0;
    while (sound()->preloadNextSound() && calls < 100) {
        ++calls;
        EXPECT_EQ(recorder->calls().size(), before + calls);
    }
    EXPECT_EQ(calls, 57);
    const auto music = recorder->callsOf("preloadMusic");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].path, path(RES_SOUND_ID_MUSIC_MIAN));
    const auto effects = recorder->callsOf("preloadEffect");
    ASSERT_EQ(effects.size(), 56u);
    EXPECT_EQ(effects.front().path, path(RES_SOUND_ID_BUTTON));
    EXPECT_EQ(effects.back().path, path(RES_SOUND_ID_MUSIC_PLAY));
}

TEST_F(SoundManageTest, WithSoundOffNothingStartsUntilItIsSwitchedOn) {
    SoundManage* s = freshSound(false);
    EXPECT_FALSE(s->isSoundOn());
    // Neither request reaches the backend while sound is off.
    s->playMusic(RES_SOUND_ID_MUSIC_MIAN);
    s->playSound(RES_SOUND_ID_BUTTON);
    EXPECT_TRUE(recorder->calls().empty());

    s->setSoundOn(true);
    // Switching on starts the menu music, looped, but does not make up for the effect that was
    // asked for in the meantime.
    EXPECT_EQ(ops(), (std::vector<std::string>{"playMusic " + path(RES_SOUND_ID_MUSIC_MIAN)}));
    EXPECT_TRUE(recorder->callsOf("playMusic")[0].loop);
    reopenSettings();
    EXPECT_TRUE(getBool("IS_SOUND_ON", false));
}

// Switching on plays the track the screen last asked for, also when it asked while sound was off
// (a treatment entered with sound off), and the menu music when none was asked for yet.
TEST_F(SoundManageTest, SwitchingOnPlaysTheTrackLastAskedFor) {
    struct Case {
        const char* what;
        std::vector<RES_SOUND_ID> asked;  // while sound is off, a stop before each
        RES_SOUND_ID plays;
    };
    const Case cases[] = {
        {"nothing asked", {}, RES_SOUND_ID_MUSIC_MIAN},
        {"the treatment's", {RES_SOUND_ID_MUSIC_PLAY}, RES_SOUND_ID_MUSIC_PLAY},
        {"back to the menu's", {RES_SOUND_ID_MUSIC_PLAY, RES_SOUND_ID_MUSIC_MIAN}, RES_SOUND_ID_MUSIC_MIAN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundManage::destroyInstance();
        SoundManage* s = freshSound(false);
        for (RES_SOUND_ID track : c.asked) {
            s->stopMusic();
            s->playMusic(track);
        }
        s->setSoundOn(true);
        EXPECT_EQ(recorder->currentMusic(), path(c.plays));
    }
}

TEST_F(SoundManageTest, MusicAlreadyPlayingIgnoresAnotherTrack) {
    SoundManage* s = freshSound(true);
    s->playMusic(RES_SOUND_ID_MUSIC_MIAN);
    // Ignored because music is already running. To change tracks, stopMusic() has to come first.
    s->playMusic(RES_SOUND_ID_MUSIC_PLAY);
    EXPECT_EQ(recorder->currentMusic(), path(RES_SOUND_ID_MUSIC_MIAN));
    s->stopMusic();
    s->playMusic(RES_SOUND_ID_MUSIC_PLAY);
    EXPECT_EQ(recorder->currentMusic(), path(RES_SOUND_ID_MUSIC_PLAY));
}

TEST_F(SoundManageTest, EffectsPlayWithNeutralPitchPanAndGain) {
    SoundManage* s = freshSound(true);
    // Played without the two flags, so it runs once and its handle is not kept, and the
    // stopSound() that follows has nothing to stop.
    s->playSound(RES_SOUND_ID_CAMERA);
    s->stopSound();  // nothing is tracked
    const auto effects = recorder->callsOf("playEffect");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_FALSE(effects[0].loop);
    EXPECT_EQ(effects[0].pitch, 1.0f);
    EXPECT_EQ(effects[0].pan, 0.0f);
    EXPECT_EQ(effects[0].gain, 1.0f);
    EXPECT_TRUE(recorder->callsOf("stopEffect").empty());
}

TEST_F(SoundManageTest, OnlyTheOwnerOfTheTrackedLoopStopsItWithStopSoundSpecial) {
    SoundManage* s = freshSound(true);
    // The two flags ask for a loop and for its handle to be remembered, so that it can be stopped
    // later.
    s->playSound(RES_SOUND_ID_TIME, true, true);
    const unsigned int handle = recorder->callsOf("playEffect").back().handle;
    // Naming another sound leaves the loop running, so one action cannot cut off the loop of
    // another.
    s->stopSound_Special(RES_SOUND_ID_SWITCHBUTTON);
    EXPECT_TRUE(recorder->callsOf("stopEffect").empty());
    s->stopSound_Special(RES_SOUND_ID_TIME);
    ASSERT_EQ(recorder->callsOf("stopEffect").size(), 1u);
    EXPECT_EQ(recorder->callsOf("stopEffect")[0].handle, handle);
    s->stopSound();  // already cleared
    EXPECT_EQ(recorder->callsOf("stopEffect").size(), 1u);
}

TEST_F(SoundManageTest, SwitchingOffAndOnRestartsTheTrackedLoop) {
    SoundManage* s = freshSound(true);
    s->playMusic(RES_SOUND_ID_MUSIC_PLAY);
    s->playSound(RES_SOUND_ID_SWITCHBUTTON, true, true);
    s->playSound(RES_SOUND_ID_BUTTON);  // untracked
    const unsigned int loop = recorder->callsOf("playEffect")[0].handle;
    recorder->clear();

    s->setSoundOn(false);
    EXPECT_EQ(ops(), (std::vector<std::string>{"stopMusic ", "stopEffect  #" + std::to_string(loop)}));
    recorder->clear();

    // Switching on plays again the track that was playing: here the treatment's.
    s->setSoundOn(true);
    const auto effects = recorder->callsOf("playEffect");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].path, path(RES_SOUND_ID_SWITCHBUTTON));
    EXPECT_TRUE(effects[0].loop);
    EXPECT_NE(effects[0].handle, loop);
    EXPECT_EQ(recorder->currentMusic(), path(RES_SOUND_ID_MUSIC_PLAY));

    // The restarted loop is the tracked one now.
    recorder->clear();
    s->stopSound();
    ASSERT_EQ(recorder->callsOf("stopEffect").size(), 1u);
    EXPECT_EQ(recorder->callsOf("stopEffect")[0].handle, effects[0].handle);
}

TEST_F(SoundManageTest, ALoopTrackedWhileOffIsNotStartedBySwitchingOn) {
    SoundManage* s = freshSound(false);
    // Asked for in silence, with no loop running before it. No loop was interrupted, so switching
    // on has none to bring back.
    s->playSound(RES_SOUND_ID_XUEGUANLIANJIE, true, true);
    s->setSoundOn(true);
    EXPECT_TRUE(recorder->callsOf("playEffect").empty());
}

TEST_F(SoundManageTest, ALoopStoppedWhileOffStaysStopped) {
    SoundManage* s = freshSound(true);
    s->playSound(RES_SOUND_ID_TIME, true, true);
    s->setSoundOn(false);
    // Stopping the interrupted loop by its ID also cancels the restart that switching on would
    // have made.
    s->stopSound_Special(RES_SOUND_ID_TIME);  // the action ends during the silence
    recorder->clear();
    s->setSoundOn(true);
    EXPECT_TRUE(recorder->callsOf("playEffect").empty());
    EXPECT_TRUE(recorder->callsOf("stopEffect").empty());
}

TEST_F(SoundManageTest, ALoopStartedWhileOffTakesOverTheInterruptedOne) {
    SoundManage* s = freshSound(true);
    s->playSound(RES_SOUND_ID_TIME, true, true);
    s->setSoundOn(false);
    // The interrupted loop leaves a restart waiting, and this newer loop takes its place. One
    // effect starts afterwards, not two.
    s->playSound(RES_SOUND_ID_SWITCHBUTTON, true, true);
    recorder->clear();
    s->setSoundOn(true);
    const auto effects = recorder->callsOf("playEffect");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].path, path(RES_SOUND_ID_SWITCHBUTTON));
}

TEST_F(SoundManageTest, SettingTheSameValueOnlyStoresIt) {
    SoundManage* s = freshSound(true);
    s->playMusic(RES_SOUND_ID_MUSIC_MIAN);
    s->playSound(RES_SOUND_ID_TIME, true, true);
    recorder->clear();
    // Switching on while already on must neither restart the music nor start a second copy of the
    // loop.
    s->setSoundOn(true);
    EXPECT_TRUE(recorder->calls().empty());
    s->setSoundOn(false);
    recorder->clear();
    // Switching off twice must not send the stop calls again.
    s->setSoundOn(false);
    EXPECT_TRUE(recorder->calls().empty());
}

TEST_F(SoundManageTest, VolumesGoToTheAudioEngine) {
    SoundManage* s = freshSound(true);
    s->setBackgroundMusicVolume(0.25f);
    s->setEffectsVolume(0.5f);
    // Read back through the manager, and for the music checked at the backend as well.
    EXPECT_FLOAT_EQ(s->getBackgroundMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(s->getEffectsVolume(), 0.5f);
    EXPECT_FLOAT_EQ(recorder->callsOf("setMusicVolume").back().volume, 0.25f);
}

}  // namespace
