#pragma once

#include <memory>
#include <string>

namespace eng {

class AudioBackend;

// One background-music channel and any number of effects addressed by handles.
//
// File names are resolved through FileUtils. A missing or undecodable file logs one line
// (the recording backend opens no file, so it only records the call) and plays nothing,
// but playEffect still returns a fresh handle, and stopping a handle that finished, was
// never valid or was already stopped does nothing.
//
// The backend is chosen by the host (SDL2_mixer) or a test (RecordingAudioBackend); when
// none was set, the SDL2_mixer one is made on first use. Process-wide singleton; main
// thread only.
class AudioEngine {
public:
    static AudioEngine* getInstance();
    static void destroyInstance();

    // Replaces the backend (the old one is stopped and dropped); the current volumes are
    // handed to the new one.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend();

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = true);
    // Stops the music and keeps its data loaded.
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying();

    void preloadEffect(const std::string& file);
    // Returns a non-zero handle for stopEffect.
    unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    void stopEffect(unsigned int handle);
    void stopAllEffects();

    // 0 … 1 (clamped); both start at 1.
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setBackgroundMusicVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);

    // For the app going to the background and coming back.
    void pauseAll();
    void resumeAll();

    ~AudioEngine();

private:
    AudioEngine();
    std::string resolve(const std::string& file) const;

    std::unique_ptr<AudioBackend> backend_;
    unsigned int lastHandle_ = 0;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace eng
