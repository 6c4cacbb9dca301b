#pragma once

#include <string>

#include "core/Color.h"

namespace eng {

enum class EmitterMode { Gravity = 0, Radial = 1 };

// Where living particles are kept when the emitter node or its parents move.
enum class ParticlePositionType { Free = 0, Relative = 1, Grouped = 2 };

// One emitter description; the member initialisers are the defaults of
// docs/formats.md, so a default-constructed config is what an empty file gives
// (apart from emissionRate, which is derived when the file has none).
struct EmitterConfig {
    static constexpr float kForever = -1.0f;
    static constexpr float kKeepStartSize = -1.0f;
    static constexpr int kMaxParticlesLimit = 10000;

    int maxParticles = 100;
    float duration = kForever;
    EmitterMode mode = EmitterMode::Gravity;
    float emissionRate = 100.0f;
    float lifespan = 1.0f, lifespanVariance = 0.0f;
    float angle = 90.0f, angleVariance = 0.0f;
    float sourceVarianceX = 0.0f, sourceVarianceY = 0.0f;
    float startSize = 16.0f, startSizeVariance = 0.0f;
    float endSize = kKeepStartSize, endSizeVariance = 0.0f;
    Color4F startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color4F startColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    Color4F endColor{1.0f, 1.0f, 1.0f, 0.0f};
    Color4F endColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    float startSpin = 0.0f, startSpinVariance = 0.0f;
    float endSpin = 0.0f, endSpinVariance = 0.0f;
    std::string textureFile;     // empty: the built-in soft dot
    int blendSource = 770;       // GL_SRC_ALPHA
    int blendDestination = 771;  // GL_ONE_MINUS_SRC_ALPHA
    ParticlePositionType positionType = ParticlePositionType::Free;
    bool autoRemoveOnFinish = false;

    // Gravity mode.
    float speed = 100.0f, speedVariance = 0.0f;
    float gravityX = 0.0f, gravityY = 0.0f;
    float radialAccel = 0.0f, radialAccelVariance = 0.0f;
    float tangentialAccel = 0.0f, tangentialAccelVariance = 0.0f;

    // Radial mode.
    float startRadius = 100.0f, startRadiusVariance = 0.0f;
    float endRadius = 0.0f, endRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f, rotatePerSecondVariance = 0.0f;
};

enum class EmitterFileError {
    None,
    Missing,     // no such file, or it is empty
    BadXml,      // not well-formed XML
    NotPlist,    // no <plist> root holding a <dict>
    WrongType,   // a known key with a value of the wrong kind
    OutOfRange,  // a known key with a value it cannot take
};

struct EmitterConfigResult {
    EmitterConfig config;
    EmitterFileError error = EmitterFileError::None;
    std::string message;  // names the file and the key; empty on success

    bool ok() const { return error == EmitterFileError::None; }
};

// Parses the text of an emitter file. sourceName only labels the message.
// Nothing is logged here: the caller decides what a failure means.
EmitterConfigResult parseEmitterConfig(const std::string& text, const std::string& sourceName);

// True when factor is one of the GL blend factors an emitter file may name.
bool isEmitterBlendFactor(int factor);

}  // namespace eng
