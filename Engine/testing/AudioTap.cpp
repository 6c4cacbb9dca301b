/*
 * Each override works in two steps: the recording base class takes the call down, then the same
 * arguments go to the wrapped backend. The record therefore already holds a call when the real
 * backend acts on it. Whether music plays is answered by the wrapped backend in the header, and
 * not from the record.
 */
#include "testing/AudioTap.h"

namespace eng {
namespace testing {

// Takes over sole ownership of the backend, which must not be null: the calls below use inner_
// directly.
AudioTap::AudioTap(std::unique_ptr<AudioBackend> inner) : inner_(std::move(inner)) {}

void AudioTap::preloadMusic(const std::string& path) {
    // The class name in front is needed: a plain preloadMusic(path) would call this override again
    // and never return.
    RecordingAudioBackend::preloadMusic(path);
    inner_->preloadMusic(path);
}

void AudioTap::preloadEffect(const std::string& path) {
    RecordingAudioBackend::preloadEffect(path);
    inner_->preloadEffect(path);
}

void AudioTap::playMusic(const std::string& path, bool loop) {
    RecordingAudioBackend::playMusic(path, loop);
    inner_->playMusic(path, loop);
}

void AudioTap::stopMusic() {
    RecordingAudioBackend::stopMusic();
    inner_->stopMusic();
}

void AudioTap::playEffect(unsigned int handle, const std::string& path, bool loop, float pitch, float pan,
                          float gain) {
    RecordingAudioBackend::playEffect(handle, path, loop, pitch, pan, gain);
    inner_->playEffect(handle, path, loop, pitch, pan, gain);
}

void AudioTap::stopEffect(unsigned int handle) {
    RecordingAudioBackend::stopEffect(handle);
    inner_->stopEffect(handle);
}

void AudioTap::stopAllEffects() {
    RecordingAudioBackend::stopAllEffects();
    inner_->stopAllEffects();
}

void AudioTap::setMusicVolume(float volume) {
    RecordingAudioBackend::setMusicVolume(volume);
    inner_->setMusicVolume(volume);
}

void AudioTap::setEffectsVolume(float volume) {
    RecordingAudioBackend::setEffectsVolume(volume);
    inner_->setEffectsVolume(volume);
}

void AudioTap::pauseAll() {
    RecordingAudioBackend::pauseAll();
    inner_->pauseAll();
}

void AudioTap::resumeAll() {
    RecordingAudioBackend::resumeAll();
    inner_->resumeAll();
}

}  // namespace testing
}  // namespace eng
