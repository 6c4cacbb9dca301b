#include "Common/SoundManage.h"

#include <string>

#include "Common/SaveManage.h"
#include "audio/AudioEngine.h"
#include "core/FileUtils.h"
#include "core/Log.h"

namespace {

eng::AudioEngine* audio() {
    return eng::AudioEngine::getInstance();
}

// The full path of a sound; empty (logged) for an ID outside the table.
std::string soundFile(RES_SOUND_ID id) {
    const char* path = SoundMapping::getSoundPath(id);
    if (!path) {
        eng::logError("SoundManage: unknown RES_SOUND_ID %d", static_cast<int>(id));
        return std::string();
    }
    return eng::FileUtils::getInstance()->fullPathForFilename(path);
}

}  // namespace

SoundManage::SoundManage() : soundOn(SaveManage::getInstance()->getBoolSave(IS_SOUND_ON, true)) {}

bool SoundManage::preloadNextSound() {
    if (nextPreload == 0) {
        audio()->preloadBackgroundMusic(soundFile(RES_SOUND_ID_MUSIC_MIAN));
        nextPreload = RES_SOUND_ID_BUTTON;
        return true;
    }
    if (nextPreload >= RES_SOUND_ID_COUNT) {
        return false;
    }
    audio()->preloadEffect(soundFile(RES_SOUND_ID(nextPreload++)));
    return true;
}

void SoundManage::setSoundOn(bool value) {
    const bool wasOn = soundOn;
    soundOn = value;
    if (wasOn && !value) {
        if (audio()->isBackgroundMusicPlaying()) {
            audio()->stopBackgroundMusic();
        }
        // The handle is kept: switching back on restarts the loop it stood for.
        if (trackedHandle != 0) {
            audio()->stopEffect(trackedHandle);
        }
    } else if (!wasOn && value) {
        playMusic(music);
        if (trackedHandle != 0 && trackedLoop) {
            playSound(trackedSound, true, true);
        }
    }
    SaveManage::getInstance()->setBoolSave(IS_SOUND_ON, value);
}

void SoundManage::playMusic(RES_SOUND_ID id) {
    if (audio()->isBackgroundMusicPlaying()) {
        return;
    }
    music = id;  // what plays now, or once sound is switched on
    if (!soundOn) {
        return;
    }
    const std::string file = soundFile(id);
    if (!file.empty()) {
        audio()->playBackgroundMusic(file, true);
    }
}

void SoundManage::stopMusic() {
    audio()->stopBackgroundMusic();
}

void SoundManage::playSound(RES_SOUND_ID id, bool track, bool loop) {
    if (!soundOn) {
        // Nothing starts playing here, so there is no new handle to store.
        if (track) {
            trackedLoop = loop;
            trackedSound = id;
        }
        return;
    }
    const std::string file = soundFile(id);
    if (file.empty()) {
        return;
    }
    const uint32_t handle = audio()->playEffect(file, loop, 1.0f, 0.0f, 1.0f);
    // The previous handle is overwritten without being stopped, so a tracked loop has to be ended
    // with stopSound before another effect is tracked.
    if (track) {
        trackedHandle = handle;
        trackedLoop = loop;
        trackedSound = id;
    }
}

void SoundManage::stopSound() {
    if (trackedHandle == 0) {
        return;
    }
    // While sound is off the effect was already stopped by the switch; the handle
    // still goes, or switching on would restart a loop whose action has ended.
    if (soundOn) {
        audio()->stopEffect(trackedHandle);
    }
    // Only the handle is cleared. trackedSound keeps its ID, but a later stopSound_Special with
    // that ID does nothing, because stopSound returns on handle 0.
    trackedHandle = 0;
}

void SoundManage::stopSound_Special(RES_SOUND_ID id) {
    if (trackedSound == id) {
        stopSound();
    }
}

float SoundManage::getBackgroundMusicVolume() const {
    return audio()->getBackgroundMusicVolume();
}

void SoundManage::setBackgroundMusicVolume(float volume) {
    // Volumes are held by the audio engine alone; unlike the switch, they are not saved through
    // SaveManage here.
    audio()->setBackgroundMusicVolume(volume);
}

float SoundManage::getEffectsVolume() const {
    return audio()->getEffectsVolume();
}

void SoundManage::setEffectsVolume(float volume) {
    audio()->setEffectsVolume(volume);
}
