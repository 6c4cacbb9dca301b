#pragma once

#include <cstddef>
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
//
// Effects are decoded whole (16-bit stereo PCM, about 10 MB for a minute), so the decoded ones
// are kept within a budget of bytes: past it, the least recently played that no voice is playing
// are freed, and decoded again when next played. A preload is a hint: it decodes only while the
// cache has room.
class SdlMixerAudioBackend : public AudioBackend {
public:
    static constexpr std::size_t kDefaultEffectBudget = 4 * 1024 * 1024;

    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    bool isOpen() const { return open_; }
    int getPlayingEffectCount() const;

    // The decoded effects' budget; lowering it frees what it can at once.
    void setEffectBudget(std::size_t bytes);
    // The bytes of decoded effects kept, resampled copies included.
    std::size_t getCachedEffectBytes() const { return cachedBytes_; }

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
    // A decoded effect, or a resampled copy of one, by path and pitch in hundredths.
    using EffectKey = std::pair<std::string, int>;
    struct Effect {
        Mix_Chunk* chunk = nullptr;
        std::vector<short> samples;  // a resampled copy's own samples: its chunk only points at them
        unsigned long lastUse = 0;
    };

    Mix_Music* music(const std::string& path);
    Mix_Chunk* decode(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);
    Mix_Chunk* pitchedChunk(const std::string& path, Mix_Chunk* original, float pitch);
    // The kept chunk of a key, marked as just used; nullptr when none is kept.
    Mix_Chunk* cached(const EffectKey& key);
    Mix_Chunk* keep(const EffectKey& key, Effect effect);
    bool isPlaying(const Mix_Chunk* chunk) const;
    void trimEffects(const Mix_Chunk* spare);
    void freeEffect(std::map<EffectKey, Effect>::iterator it);
    int freeChannel();
    void applyVolume(int channel);

    bool open_ = false;
    std::map<std::string, Mix_Music*> musics_;
    std::map<EffectKey, Effect> effects_;
    std::size_t cachedBytes_ = 0;
    std::size_t effectBudget_ = kDefaultEffectBudget;
    unsigned long uses_ = 0;        // a clock for the effects' last use
    bool preloadsStopped_ = false;  // a preload found the cache full
    std::set<std::string> failed_;  // files already reported (as music or effect), each logged once
    // The handle last started on each mixer channel; a finished effect's channel may be
    // reused, and then its old handle no longer matches.
    std::vector<unsigned int> channelHandles_;
    std::vector<float> channelGains_;
    float effectsVolume_ = 1.0f;
};

}  // namespace eng
