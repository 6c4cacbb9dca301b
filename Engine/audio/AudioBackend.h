#pragma once

#include <string>

namespace eng {

// What AudioEngine asks of a sound system. Paths arrive resolved by FileUtils when the file
// was found, as given otherwise. Handles are chosen by AudioEngine (non-zero, never reused);
// a backend maps them to its voices and ignores handles it does not know.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadMusic(const std::string& path) = 0;
    virtual void preloadEffect(const std::string& path) = 0;

    virtual void playMusic(const std::string& path, bool loop) = 0;
    // Stops the music; its data stays loaded for the next play.
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;

    virtual void playEffect(unsigned int handle, const std::string& path, bool loop, float pitch, float pan,
                            float gain) = 0;
    virtual void stopEffect(unsigned int handle) = 0;
    virtual void stopAllEffects() = 0;

    // Volumes are in 0 … 1; an effect's gain multiplies the effects volume.
    virtual void setMusicVolume(float volume) = 0;
    virtual void setEffectsVolume(float volume) = 0;

    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
};

}  // namespace eng
