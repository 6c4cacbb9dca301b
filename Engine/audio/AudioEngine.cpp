#include "audio/AudioEngine.h"

#include <algorithm>

#include "audio/AudioBackend.h"
#include "audio/SdlMixerAudioBackend.h"
#include "core/FileUtils.h"

namespace eng {
namespace {

// Not a static object on purpose: nothing runs at process exit, when the log and the
// libraries it would call may already be gone. The host destroys it in order.
AudioEngine* instance = nullptr;

float clampVolume(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

AudioEngine::AudioEngine() = default;
AudioEngine::~AudioEngine() = default;

AudioEngine* AudioEngine::getInstance() {
    if (instance == nullptr) {
        instance = new AudioEngine();
    }
    return instance;
}

void AudioEngine::destroyInstance() {
    delete instance;
    instance = nullptr;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // The old backend is silenced while it still exists; the assignment below then destroys it.
    if (backend_) {
        backend_->stopAllEffects();
        backend_->stopMusic();
    }
    backend_ = std::move(backend);
    if (backend_) {
        backend_->setMusicVolume(musicVolume_);
        backend_->setEffectsVolume(effectsVolume_);
    }
}

AudioBackend* AudioEngine::getBackend() {
    // Going through setBackend hands the stored volumes to the new backend before its first sound.
    if (!backend_) {
        setBackend(std::make_unique<SdlMixerAudioBackend>());
    }
    return backend_.get();
}

std::string AudioEngine::resolve(const std::string& file) const {
    return FileUtils::getInstance()->fullPathForFilename(file);
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    getBackend()->preloadMusic(resolve(file));
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    getBackend()->playMusic(resolve(file), loop);
}

void AudioEngine::stopBackgroundMusic() {
    getBackend()->stopMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() {
    return getBackend()->isMusicPlaying();
}

void AudioEngine::preloadEffect(const std::string& file) {
    getBackend()->preloadEffect(resolve(file));
}

unsigned int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // Zero is kept free to mean no effect: when the counter wraps from its highest value to 0, the
    // next handle is 1.
    if (++lastHandle_ == 0) {
        ++lastHandle_;
    }
    // Pitch passes through as given; the SDL backend limits it to its own range.
    getBackend()->playEffect(lastHandle_, resolve(file), loop, pitch, std::clamp(pan, -1.0f, 1.0f),
                             std::max(gain, 0.0f));
    return lastHandle_;
}

void AudioEngine::stopEffect(unsigned int handle) {
    // The SDL backend marks channels without an effect with 0, so a 0 passed on would match those.
    if (handle != 0) {
        getBackend()->stopEffect(handle);
    }
}

void AudioEngine::stopAllEffects() {
    getBackend()->stopAllEffects();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    getBackend()->setMusicVolume(musicVolume_);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    getBackend()->setEffectsVolume(effectsVolume_);
}

void AudioEngine::pauseAll() {
    getBackend()->pauseAll();
}

void AudioEngine::resumeAll() {
    getBackend()->resumeAll();
}

}  // namespace eng
