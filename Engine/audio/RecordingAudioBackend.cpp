#include "audio/RecordingAudioBackend.h"

namespace eng {

// The reference points into calls_ and holds only until the next record() or clear(), so callers
// fill it in at once.
RecordingAudioBackend::Call& RecordingAudioBackend::record(const char* op) {
    calls_.emplace_back();
    calls_.back().op = op;
    return calls_.back();
}

// Returns copies, which stay valid when more calls are recorded or the list is cleared.
std::vector<RecordingAudioBackend::Call> RecordingAudioBackend::callsOf(const std::string& op) const {
    std::vector<Call> matching;
    for (const Call& call : calls_) {
        if (call.op == op) {
            matching.push_back(call);
        }
    }
    return matching;
}

void RecordingAudioBackend::preloadMusic(const std::string& path) {
    record("preloadMusic").path = path;
}

void RecordingAudioBackend::preloadEffect(const std::string& path) {
    record("preloadEffect").path = path;
}

void RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    Call& call = record("playMusic");
    call.path = path;
    call.loop = loop;
    music_ = path;
    musicPlaying_ = true;
}

// music_ keeps its path, so currentMusic() still names the last music after a stop.
void RecordingAudioBackend::stopMusic() {
    record("stopMusic");
    musicPlaying_ = false;
}

void RecordingAudioBackend::playEffect(unsigned int handle, const std::string& path, bool loop, float pitch,
                                       float pan, float gain) {
    Call& call = record("playEffect");
    call.handle = handle;
    call.path = path;
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
}

void RecordingAudioBackend::stopEffect(unsigned int handle) {
    record("stopEffect").handle = handle;
}

void RecordingAudioBackend::stopAllEffects() {
    record("stopAllEffects");
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    record("setMusicVolume").volume = volume;
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    record("setEffectsVolume").volume = volume;
}

void RecordingAudioBackend::pauseAll() {
    record("pauseAll");
}

void RecordingAudioBackend::resumeAll() {
    record("resumeAll");
}

}  // namespace eng
