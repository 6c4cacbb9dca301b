#pragma once

#include <memory>

#include "audio/RecordingAudioBackend.h"

namespace eng {
namespace testing {

// Writes down every sound call like the recording backend and passes it on to a real
// backend, so a script can check what played while the game is heard as usual.
class AudioTap : public RecordingAudioBackend {
public:
    explicit AudioTap(std::unique_ptr<AudioBackend> inner);

    void preloadMusic(const std::string& path) override;
    void preloadEffect(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return inner_->isMusicPlaying(); }
    void playEffect(unsigned int handle, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned int handle) override;
    void stopAllEffects() override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;
    void pauseAll() override;
    void resumeAll() override;

private:
    std::unique_ptr<AudioBackend> inner_;
};

}  // namespace testing
}  // namespace eng
