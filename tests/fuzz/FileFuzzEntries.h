#pragma once

// One entry per kind of file the game reads, each driving the real loader the way the game does
// with arbitrary bytes. Shared by the libFuzzer targets (tests/fuzz) and the corpus replay run in
// every build (tests/game/fuzz), so both run exactly the same code.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/ArmatureDataReader.h"
#include "audio/SdlMixerAudioBackend.h"
#include "core/AutoreleasePool.h"
#include "core/Settings.h"
#include "particles/EmitterConfig.h"
#include "particles/ParticleEmitter.h"
#include "render/Image.h"
#include "render/SpriteSheetParser.h"
#include "testing/Script.h"
#include "ui/LayoutLoader.h"
#include "ui/LayoutReader.h"
#include "ui/Widget.h"

namespace fuzz {

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Some loaders read only files: the bytes go to a scratch file of this process first.
inline std::string scratchFile(const uint8_t* data, size_t size, const char* suffix) {
    const std::string path = "/tmp/pomerle-fuzz-" + std::to_string(::getpid()) + suffix;
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}

// A layout, then the widget tree built from it, as a screen loads it.
inline void layout(const uint8_t* data, size_t size) {
    const eng::LayoutDesc desc = eng::LayoutReader::parse(text(data, size), "fuzz.json");
    if (eng::Widget* root = eng::LayoutLoader::build(desc, "fuzz.json")) {
        root->retain();
        root->release();
    }
    eng::AutoreleasePool::current().drain();
}

inline void spriteSheet(const uint8_t* data, size_t size) {
    eng::parseSpriteSheet(text(data, size), "fuzz.plist");
}

// A particle file, then a few seconds of the emitter it describes.
inline void particles(const uint8_t* data, size_t size) {
    const eng::EmitterConfigResult result = eng::parseEmitterConfig(text(data, size), "fuzz.plist");
    if (!result.ok()) {
        return;
    }
    eng::ParticleEmitter emitter(result.config, 7);
    for (int frame = 0; frame < 120; ++frame) {
        emitter.update(1.0f / 60.0f, 0.0f, 0.0f);
    }
}

// An armature file, then every armature in it playing every movement for a while.
inline void armature(const uint8_t* data, size_t size) {
    eng::ArmatureFileData file;
    if (!eng::ArmatureDataReader::parse(text(data, size), "fuzz.json", file)) {
        return;
    }
    for (const eng::ArmatureData& armatureData : file.armatures) {
        auto shared = std::make_shared<const eng::ArmatureData>(armatureData);
        eng::Armature* armature = eng::Armature::create(shared);
        if (armature == nullptr) {
            continue;
        }
        for (const eng::MovementData& movement : armatureData.movements) {
            armature->getAnimation()->play(movement.name);
            for (int frame = 0; frame < 8; ++frame) {
                armature->update(0.25f);
            }
        }
    }
    eng::AutoreleasePool::current().drain();
}

// A settings file as found at start-up, then a flush of it.
inline void settings(const uint8_t* data, size_t size) {
    const std::string path = scratchFile(data, size, "-settings.json");
    {
        eng::Settings store(path);
        store.getIntegerForKey("CURR_ROLE");
        store.setBoolForKey("IS_SOUND_ON", true);
        store.flush();
    }
    std::remove(path.c_str());
    std::remove((path + ".bak").c_str());
}

inline void script(const uint8_t* data, size_t size) {
    eng::testing::Script parsed;
    parsed.parse(text(data, size), "fuzz.script", eng::testing::Script::Vocabulary({"scene"}), 1.0f / 60.0f);
}

// A picture decoded whole, and band by band as a texture decodes a sheet's page: every band lies
// inside the size the header gave, and when both decode they give the same pixels.
inline void png(const uint8_t* data, size_t size) {
    eng::Image image;
    const bool whole = image.initWithPngData(data, size, "fuzz.png");
    const std::string path = scratchFile(data, size, "-picture.png");
    int width = 0;
    int height = 0;
    std::vector<uint8_t> banded;
    std::string why;
    const eng::Image::Stream streamed = eng::Image::streamPngFile(
        path, eng::Image::kMaxSide,
        [&](int w, int h) {
            width = w;
            height = h;
            banded.assign(static_cast<std::size_t>(w) * h * 4, 0);
            return true;
        },
        [&](const uint8_t* rows, int firstRow, int count) {
            if (firstRow < 0 || count <= 0 || firstRow + count > height)
                std::abort();
            std::copy(rows, rows + static_cast<std::size_t>(count) * width * 4,
                      banded.begin() + static_cast<std::ptrdiff_t>(firstRow) * width * 4);
        },
        &why);
    if (whole && streamed == eng::Image::Stream::Done &&
        (width != image.width() || height != image.height() || banded != image.data())) {
        std::abort();
    }
    std::remove(path.c_str());
}

// A sound as the game plays an effect and music: from a file, through the mixer backend's checks.
// A backend remembers what failed and keeps what loaded, so each input gets a name of its own,
// and the backend is renewed now and then to keep that small; opening one for every input would
// load and unload the sound libraries each time. Needs SDL's dummy audio driver
// (SDL_AUDIODRIVER=dummy).
struct OggBackend {
    std::unique_ptr<eng::SdlMixerAudioBackend> backend;
    unsigned serial = 0;
};

inline OggBackend& oggBackend() {
    static OggBackend held;
    return held;
}

// Closes the sound system the ogg entry opened (a run over a corpus ends with it).
inline void oggDone() {
    oggBackend().backend.reset();
}

inline void ogg(const uint8_t* data, size_t size) {
    OggBackend& held = oggBackend();
    const unsigned serial = held.serial++;
    if (serial % 256 == 0 || !held.backend) {
        held.backend.reset();
        held.backend = std::make_unique<eng::SdlMixerAudioBackend>();
    }
    eng::SdlMixerAudioBackend* backend = held.backend.get();
    const std::string path = scratchFile(data, size, ("-" + std::to_string(serial) + ".ogg").c_str());
    backend->playEffect(1, path, false, 1.0f, 0.0f, 1.0f);
    backend->playMusic(path, false);
    backend->stopAllEffects();
    backend->stopMusic();
    std::remove(path.c_str());
}

}  // namespace fuzz
