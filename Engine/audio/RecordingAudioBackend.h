#pragma once

#include <string>
#include <vector>

#include "audio/AudioBackend.h"

namespace eng {

// A backend that plays nothing and writes down every call, for tests. Music "plays" from
// playMusic until stopMusic; no file is opened.
class RecordingAudioBackend : public AudioBackend {
public:
    struct Call {
        std::string op;  // the method name: "playMusic", "playEffect", "setMusicVolume", …
        std::string path;
        unsigned int handle = 0;
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        float volume = 0.0f;
    };

    void preloadMusic(const std::string& path) override;
    void preloadEffect(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return musicPlaying_; }
    void playEffect(unsigned int handle, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned int handle) override;
    void stopAllEffects() override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;
    void pauseAll() override;
    void resumeAll() override;

    const std::vector<Call>& calls() const { return calls_; }
    // The calls of one kind, in order.
    std::vector<Call> callsOf(const std::string& op) const;
    void clear() { calls_.clear(); }
    const std::string& currentMusic() const { return music_; }

private:
    Call& record(const char* op);

    std::vector<Call> calls_;
    std::string music_;
    bool musicPlaying_ = false;
};

}  // namespace eng
