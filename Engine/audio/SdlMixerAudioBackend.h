#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

// Plays Ogg Vorbis through SDL2_mixer. When no audio device can be opened (set
// SDL_AUDIODRIVER=dummy for headless runs) it logs once and stays silent. The mixer has no
// pitch per voice, so an effect played at another pitch is resampled once into a copy kept
// for the next plays at that pitch.
class SdlMixerAudioBackend : public AudioBackend {
public:
    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    bool isOpen() const { return open_; }
    int getPlayingEffectCount() const;

    void preloadMusic(const std::string& path) override;
    void preloadEffect(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void playEffect(unsigned int handle, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned int handle) override;
    void stopAllEffects() override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;
    void pauseAll() override;
    void resumeAll() override;

private:
    Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);
    Mix_Chunk* pitchedChunk(const std::string& path, Mix_Chunk* original, float pitch);
    int freeChannel();
    void applyVolume(int channel);

    bool open_ = false;
    std::map<std::string, Mix_Music*> musics_;
    std::map<std::string, Mix_Chunk*> chunks_;
    struct Pitched {
        std::vector<short> samples;  // owned here: the chunk only points at them
        Mix_Chunk* chunk = nullptr;
    };
    std::map<std::pair<std::string, int>, Pitched> pitched_;  // by path and pitch in hundredths
    std::set<std::string> failed_;  // files already reported (as music or effect), each logged once
    // The handle last started on each mixer channel; a finished effect's channel may be
    // reused, and then its old handle no longer matches.
    std::vector<unsigned int> channelHandles_;
    std::vector<float> channelGains_;
    float effectsVolume_ = 1.0f;
};

}  // namespace eng
