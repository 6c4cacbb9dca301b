#pragma once

#include <cstdint>

#include "Common/Singleton.h"
#include "Common/SoundMapping.h"
#include "core/Ref.h"

// All music and effects of the game. Owns the sound switch (saved as
// "IS_SOUND_ON") and one tracked effect: the loop of the tool or machine in use,
// which whoever ends the action stops, and which comes back when sound is switched
// on again.
class SoundManage : public kel::Singleton<SoundManage, eng::Ref> {
public:
    // Reads the switch.
    SoundManage();
    // Preloads one more sound (the menu music, then each effect in turn); false once all are. The
    // loading screen calls it once a frame: decoding them all at once took 30 ms of one frame. A
    // sound played before its turn loads when it is played.
    bool preloadNextSound();

    bool isSoundOn() const { return soundOn; }
    // Switching off stops the music and the tracked effect; switching on starts the
    // screen's music (the track last asked for, the menu music before any) and
    // restarts a tracked loop. Setting the value the switch already has changes
    // nothing but the saved value.
    void setSoundOn(bool value);

    // Loops the file as background music, unless sound is off or music is already
    // playing (whatever track it is).
    void playMusic(RES_SOUND_ID id);
    void stopMusic();

    // With `track`, the effect becomes the tracked one; while sound is off only its
    // ID and looping are remembered.
    void playSound(RES_SOUND_ID id, bool track = false, bool loop = false);
    // Stops the tracked effect and forgets it (also while sound is off, so that it
    // is not restarted when sound comes back).
    void stopSound();
    // Stops the tracked effect only when it is `id`, so that a tool stops its own
    // loop without cutting another's.
    void stopSound_Special(RES_SOUND_ID id);

    float getBackgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);
    float getEffectsVolume() const;
    void setEffectsVolume(float volume);

private:
    bool soundOn = true;
    int nextPreload = 0;  // what preloadNextSound loads next: 0 the music, then the effects' IDs
    RES_SOUND_ID music = RES_SOUND_ID_MUSIC_MIAN;  // the track the screen asked for
    uint32_t trackedHandle = 0;                    // 0 for none
    bool trackedLoop = false;
    RES_SOUND_ID trackedSound = RES_SOUND_ID_MUSIC_MIAN;
};
