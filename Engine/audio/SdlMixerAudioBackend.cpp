#include "audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>

#include "core/FileUtils.h"
#include "core/Log.h"

namespace eng {
namespace {

const int kFirstChannelCount = 16;
const int kOriginalPitch = 100;  // in hundredths
const int kMostChannels = 256;

int mixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// The game's sounds are Ogg Vorbis. Anything else is refused before the mixer sees it: its
// format guessing can crash or spin for ever on a few bytes of another kind.
SDL_RWops* openOgg(const std::string& path, std::string* why) {
    // The whole file is read just to check its first four bytes; the mixer then reads it through a
    // stream of its own. A file shorter than four bytes compares unequal and is refused too.
    std::string bytes;
    if (!FileUtils::readRegularFile(path, bytes, why)) {
        return nullptr;
    }
    if (bytes.compare(0, 4, "OggS") != 0) {
        *why = "it is not an Ogg Vorbis file";
        return nullptr;
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        *why = SDL_GetError();
    }
    return file;
}

}  // namespace

SdlMixerAudioBackend::SdlMixerAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("audio: no sound system (%s); playing nothing", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    // Stereo output with buffers of 1024 sample frames, about 23 ms at 44100 Hz.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logWarning("audio: cannot open a sound device (%s); playing nothing", Mix_GetError());
        // Undoes the steps that came before, in reverse. open_ stays false, so the destructor does
        // not undo them again.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kFirstChannelCount);
    channelHandles_.assign(kFirstChannelCount, 0);
    channelGains_.assign(kFirstChannelCount, 1.0f);
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (!open_) {
        return;
    }
    // Voices are halted before their data is freed, and the data is freed before the mixer closes.
    // A resampled copy's samples belong to its map entry and go later, with effects_.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& entry : effects_) {
        Mix_FreeChunk(entry.second.chunk);
    }
    for (auto& entry : musics_) {
        Mix_FreeMusic(entry.second);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Music* SdlMixerAudioBackend::music(const std::string& path) {
    auto it = musics_.find(path);
    if (it != musics_.end()) {
        return it->second;
    }
    if (failed_.count(path) > 0) {
        return nullptr;
    }
    std::string why;
    SDL_RWops* file = openOgg(path, &why);
    Mix_Music* loaded = file != nullptr ? Mix_LoadMUS_RW(file, 1) : nullptr;
    if (loaded == nullptr) {
        logError("audio: cannot play music %s: %s", path.c_str(),
                 file != nullptr ? Mix_GetError() : why.c_str());
        failed_.insert(path);
        return nullptr;
    }
    musics_[path] = loaded;
    return loaded;
}

Mix_Chunk* SdlMixerAudioBackend::decode(const std::string& path) {
    if (failed_.count(path) > 0) {
        return nullptr;
    }
    std::string why;
    SDL_RWops* file = openOgg(path, &why);
    Mix_Chunk* loaded = file != nullptr ? Mix_LoadWAV_RW(file, 1) : nullptr;
    if (loaded == nullptr) {
        logError("audio: cannot play effect %s: %s", path.c_str(),
                 file != nullptr ? Mix_GetError() : why.c_str());
        failed_.insert(path);
    }
    return loaded;
}

// The returned chunk belongs to the cache, and a later keep() or budget change may free it unless
// it is playing.
Mix_Chunk* SdlMixerAudioBackend::chunk(const std::string& path) {
    const EffectKey key(path, kOriginalPitch);
    if (Mix_Chunk* kept = cached(key)) {
        return kept;
    }
    Mix_Chunk* loaded = decode(path);
    if (loaded == nullptr) {
        return nullptr;
    }
    Effect effect;
    effect.chunk = loaded;
    return keep(key, std::move(effect));
}

Mix_Chunk* SdlMixerAudioBackend::cached(const EffectKey& key) {
    auto it = effects_.find(key);
    if (it == effects_.end()) {
        return nullptr;
    }
    it->second.lastUse = ++uses_;
    return it->second.chunk;
}

Mix_Chunk* SdlMixerAudioBackend::keep(const EffectKey& key, Effect effect) {
    Mix_Chunk* kept = effect.chunk;
    effect.lastUse = ++uses_;
    // Keys are looked up before they are kept, so this adds a new entry and cachedBytes_ stays the
    // sum of the kept chunks' lengths.
    cachedBytes_ += kept->alen;
    effects_[key] = std::move(effect);  // a moved vector keeps its samples where the chunk points
    // The new chunk is not on a channel yet, so isPlaying() would not protect it; passing it as
    // the spare does. A chunk larger than the whole budget can thus stay for now.
    trimEffects(kept);
    return kept;
}

bool SdlMixerAudioBackend::isPlaying(const Mix_Chunk* c) const {
    for (int channel = 0; channel < static_cast<int>(channelHandles_.size()); ++channel) {
        if (Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == c) {
            return true;  // paused voices count as playing too
        }
    }
    return false;
}

void SdlMixerAudioBackend::trimEffects(const Mix_Chunk* spare) {
    // Each round frees one entry or returns, so the loop ends. The channel scan in isPlaying()
    // comes last in the condition, run only for entries older than the best so far.
    while (cachedBytes_ > effectBudget_) {
        auto oldest = effects_.end();
        for (auto it = effects_.begin(); it != effects_.end(); ++it) {
            const Effect& e = it->second;
            if (e.chunk != spare && (oldest == effects_.end() || e.lastUse < oldest->second.lastUse) &&
                !isPlaying(e.chunk)) {
                oldest = it;
            }
        }
        if (oldest == effects_.end()) {
            return;  // what is left is playing, or about to: trimmed when a later effect is kept
        }
        freeEffect(oldest);
    }
}

void SdlMixerAudioBackend::freeEffect(std::map<EffectKey, Effect>::iterator it) {
    cachedBytes_ -= it->second.chunk->alen;
    Mix_FreeChunk(it->second.chunk);
    effects_.erase(it);
}

void SdlMixerAudioBackend::setEffectBudget(std::size_t bytes) {
    effectBudget_ = bytes;
    // A new budget may have room again, so preloading gets another chance.
    preloadsStopped_ = false;
    if (open_) {
        trimEffects(nullptr);
    }
}

Mix_Chunk* SdlMixerAudioBackend::pitchedChunk(const std::string& path, Mix_Chunk* original, float pitch) {
    const int hundredths = static_cast<int>(std::clamp(pitch, 0.25f, 4.0f) * 100.0f + 0.5f);
    if (hundredths == kOriginalPitch) {
        return original;
    }
    const EffectKey key(path, hundredths);
    if (Mix_Chunk* kept = cached(key)) {
        return kept;
    }
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16SYS || channels <= 0) {
        return original;  // only 16-bit output is resampled; other devices play at pitch 1
    }
    // Linear interpolation: reading the samples faster raises the pitch and shortens the sound.
    const auto* source = reinterpret_cast<const Sint16*>(original->abuf);
    const std::size_t frames = original->alen / (sizeof(Sint16) * static_cast<std::size_t>(channels));
    const double step = hundredths / 100.0;
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) / step);
    Effect entry;
    entry.samples.resize(outFrames * static_cast<std::size_t>(channels));
    for (std::size_t frame = 0; frame < outFrames; ++frame) {
        const double position = static_cast<double>(frame) * step;
        const auto first = std::min(static_cast<std::size_t>(position), frames - 1);
        const std::size_t second = std::min(first + 1, frames - 1);
        const double weight = position - static_cast<double>(first);
        for (int c = 0; c < channels; ++c) {
            const double a = source[first * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            const double b =
                source[second * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            entry.samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<Sint16>(a + (b - a) * weight);
        }
    }
    if (entry.samples.empty()) {
        return original;
    }
    entry.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(entry.samples.data()),
                                    static_cast<Uint32>(entry.samples.size() * sizeof(Sint16)));
    if (entry.chunk == nullptr) {
        return original;
    }
    return keep(key, std::move(entry));
}

void SdlMixerAudioBackend::preloadMusic(const std::string& path) {
    if (open_) {
        music(path);
    }
}

void SdlMixerAudioBackend::preloadEffect(const std::string& path) {
    // Looks with count() and not cached(), so a preload does not make an effect seem recently
    // played.
    if (!open_ || preloadsStopped_ || effects_.count(EffectKey(path, kOriginalPitch)) > 0) {
        return;
    }
    Mix_Chunk* loaded = decode(path);
    if (loaded == nullptr) {
        return;
    }
    // Checked before keep(), so a preload does not push out effects already kept. With a budget of
    // 4194304 bytes and 4000000 in use, one of 300000 is dropped.
    if (cachedBytes_ + loaded->alen > effectBudget_) {
        // The cache is full: this one and the rest are decoded when first played.
        Mix_FreeChunk(loaded);
        preloadsStopped_ = true;
        return;
    }
    Effect effect;
    effect.chunk = loaded;
    keep(EffectKey(path, kOriginalPitch), std::move(effect));
}

void SdlMixerAudioBackend::playMusic(const std::string& path, bool loop) {
    if (!open_) {
        return;
    }
    if (Mix_Music* m = music(path)) {
        // For music, 1 means play once; for channels, in playEffect, the number counts repeats, so
        // once is 0.
        Mix_PlayMusic(m, loop ? -1 : 1);
    }
}

void SdlMixerAudioBackend::stopMusic() {
    if (open_) {
        Mix_HaltMusic();
    }
}

bool SdlMixerAudioBackend::isMusicPlaying() const {
    return open_ && Mix_PlayingMusic() != 0;
}

int SdlMixerAudioBackend::getPlayingEffectCount() const {
    return open_ ? Mix_Playing(-1) : 0;
}

int SdlMixerAudioBackend::freeChannel() {
    const int count = static_cast<int>(channelHandles_.size());
    for (int channel = 0; channel < count; ++channel) {
        if (Mix_Playing(channel) == 0) {
            return channel;
        }
    }
    if (count >= kMostChannels) {
        return -1;
    }
    // Doubles from 16 up to 256 and returns the first new channel: with 16 busy, that is channel
    // 16.
    const int grown = Mix_AllocateChannels(count * 2);
    channelHandles_.resize(static_cast<std::size_t>(grown), 0);
    channelGains_.resize(static_cast<std::size_t>(grown), 1.0f);
    return grown > count ? count : -1;
}

void SdlMixerAudioBackend::applyVolume(int channel) {
    // The product is limited, not the gain alone: gain 2 at effects volume 0.25 plays at 0.5,
    // which is 64 of 128.
    Mix_Volume(channel, mixerVolume(channelGains_[static_cast<std::size_t>(channel)] * effectsVolume_));
}

void SdlMixerAudioBackend::playEffect(unsigned int handle, const std::string& path, bool loop, float pitch,
                                      float pan, float gain) {
    if (!open_) {
        return;
    }
    Mix_Chunk* c = chunk(path);
    if (c == nullptr) {
        return;
    }
    c = pitchedChunk(path, c, pitch);
    const int channel = freeChannel();
    if (channel < 0) {
        logWarning("audio: %d effects already playing; %s skipped", kMostChannels, path.c_str());
        return;
    }
    // Volume and panning are set before the voice starts so that its first samples are
    // already right.
    channelGains_[static_cast<std::size_t>(channel)] = gain;
    applyVolume(channel);
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side: 0 gives 255 and 255, 0.5 gives 127 left and 255 right.
    Mix_SetPanning(channel, static_cast<Uint8>(255 * std::min(1.0f, 1.0f - p)),
                   static_cast<Uint8>(255 * std::min(1.0f, 1.0f + p)));
    if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) {
        logWarning("audio: cannot play %s: %s", path.c_str(), Mix_GetError());
        return;
    }
    // Overwrites the handle of the effect that used this channel before, so stopping that old
    // handle cannot cut off this one.
    channelHandles_[static_cast<std::size_t>(channel)] = handle;
}

void SdlMixerAudioBackend::stopEffect(unsigned int handle) {
    if (!open_) {
        return;
    }
    for (std::size_t channel = 0; channel < channelHandles_.size(); ++channel) {
        if (channelHandles_[channel] == handle) {
            channelHandles_[channel] = 0;
            Mix_HaltChannel(static_cast<int>(channel));
        }
    }
}

void SdlMixerAudioBackend::stopAllEffects() {
    if (open_) {
        Mix_HaltChannel(-1);
        std::fill(channelHandles_.begin(), channelHandles_.end(), 0u);
    }
}

void SdlMixerAudioBackend::setMusicVolume(float volume) {
    if (open_) {
        Mix_VolumeMusic(mixerVolume(volume));
    }
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    // Stored unrounded, since later effects multiply their gain by it; the loop below updates
    // voices already playing.
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) {
        for (int channel = 0; channel < static_cast<int>(channelGains_.size()); ++channel) {
            applyVolume(channel);
        }
    }
}

void SdlMixerAudioBackend::pauseAll() {
    if (open_) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    }
}

void SdlMixerAudioBackend::resumeAll() {
    if (open_) {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace eng
