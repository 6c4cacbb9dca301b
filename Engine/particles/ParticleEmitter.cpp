#include "particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
// Absorbs the rounding of summed frame times, so that 60 steps of 1/60 s at 30
// births a second give 30 births, not 29.
constexpr double kEmitSlack = 1e-6;

// Shared by the emitters that are created without a seed: each takes the next number, so they
// differ from one another, yet a run can be repeated after resetSeedSequence().
std::uint64_t seedSequence = 0;

std::uint64_t splitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float clamp01(float value) {
    return std::min(1.0f, std::max(0.0f, value));
}

float lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

Color4F lerp(const Color4F& from, const Color4F& to, float t) {
    return {lerp(from.r, to.r, t), lerp(from.g, to.g, t), lerp(from.b, to.b, t), lerp(from.a, to.a, t)};
}

}  // namespace

ParticleEmitter::ParticleEmitter(const EmitterConfig& config) : ParticleEmitter(config, takeSeed()) {}

ParticleEmitter::ParticleEmitter(const EmitterConfig& config, std::uint64_t seed)
    : config_(config), randomState_(seed) {
    // The config may be built in code and not parsed, so the limit is applied again. The reserve
    // below then covers the largest pool, and push_back() never reallocates.
    config_.maxParticles = std::clamp(config_.maxParticles, 0, EmitterConfig::kMaxParticlesLimit);
    particles_.reserve(static_cast<std::size_t>(config_.maxParticles));
}

std::uint64_t ParticleEmitter::takeSeed() {
    // The mixing works on a local copy, so the shared sequence advances by exactly one per
    // emitter, and neighbouring numbers still give unrelated seeds.
    std::uint64_t state = seedSequence++;
    return splitMix64(state);
}

void ParticleEmitter::resetSeedSequence(std::uint64_t start) {
    seedSequence = start;
}

void ParticleEmitter::setSeed(std::uint64_t seed) {
    randomState_ = seed;
}

float ParticleEmitter::spread() {
    // 24 bits are what a float holds exactly. The result runs from -1 for 0 to about 1 for
    // 16777215, so a variance is the largest deviation to either side.
    const std::uint64_t bits = splitMix64(randomState_) >> 40;  // 24 bits
    return static_cast<float>(bits) * (2.0f / 16777215.0f) - 1.0f;
}

// Ends the births only; living particles go on moving in update() until they die of age.
void ParticleEmitter::stop() {
    active_ = false;
    emitCounter_ = 0.0;
}

// The random state is kept, so the next run differs from the last one. Call setSeed() as well to
// repeat it.
void ParticleEmitter::reset() {
    particles_.clear();
    active_ = true;
    elapsed_ = 0.0f;
    emitCounter_ = 0.0;
    emitted_ = 0;
}

void ParticleEmitter::update(float dt, float originX, float originY) {
    if (dt < 0.0f) {
        dt = 0.0f;
    }
    if (active_ && config_.emissionRate > 0.0f) {
        // Only the part of this step that lies inside the duration emits, so a
        // finite system gives the same number of births at any frame rate.
        double emitTime = dt;
        if (config_.duration != EmitterConfig::kForever) {
            // With a duration of 1 s, 0.9 s elapsed and a step of 0.25 s, only 0.1 s emits, which
            // is 3 births at 30 a second.
            emitTime = std::max(0.0, std::min(emitTime, static_cast<double>(config_.duration) - elapsed_));
        }
        const double interval = 1.0 / config_.emissionRate;
        const std::size_t capacity = static_cast<std::size_t>(config_.maxParticles);
        if (particles_.size() < capacity) {
            emitCounter_ += emitTime;
        }
        while (particles_.size() < capacity && emitCounter_ + kEmitSlack >= interval) {
            emit(originX, originY);
            emitCounter_ -= interval;
        }
        // A full pool does not bank births for later.
        emitCounter_ = std::min(emitCounter_, interval);
    }
    if (active_) {
        elapsed_ += dt;
        if (config_.duration != EmitterConfig::kForever && elapsed_ >= config_.duration) {
            stop();
        }
    }

    // Newborns are aged by the whole step too, so one whose life is no longer than the step is
    // gone before update() returns.
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& particle = particles_[i];
        particle.age += dt;
        if (particle.age >= particle.life) {
            // Order among particles does not matter; swapping keeps removal O(1).
            particle = particles_.back();
            particles_.pop_back();
            // The index stays, because the particle moved into this place has not been aged yet.
            continue;
        }
        advance(particle, dt);
        ++i;
    }
}

// The order of the spread() calls is part of the result: adding, removing or moving one changes
// all later particles of a given seed. Both modes draw the same number of values.
void ParticleEmitter::emit(float originX, float originY) {
    const EmitterConfig& c = config_;
    Particle p;
    p.anchorX = originX;
    p.anchorY = originY;
    p.life = std::max(0.0f, c.lifespan + c.lifespanVariance * spread());
    const float offsetX = c.sourceVarianceX * spread();
    const float offsetY = c.sourceVarianceY * spread();
    const float angle = (c.angle + c.angleVariance * spread()) * kDegreesToRadians;

    if (c.mode == EmitterMode::Gravity) {
        const float speed = c.speed + c.speedVariance * spread();
        p.velocityX = std::cos(angle) * speed;
        p.velocityY = std::sin(angle) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVariance * spread();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * spread();
        p.x = offsetX;
        p.y = offsetY;
    } else {
        p.centreX = offsetX;
        p.centreY = offsetY;
        p.angle = angle;
        p.startRadius = c.startRadius + c.startRadiusVariance * spread();
        p.endRadius = c.endRadius + c.endRadiusVariance * spread();
        p.degreesPerSecond = c.rotatePerSecond + c.rotatePerSecondVariance * spread();
        p.x = offsetX + std::cos(angle) * p.startRadius;
        p.y = offsetY + std::sin(angle) * p.startRadius;
    }

    p.startSize = std::max(0.0f, c.startSize + c.startSizeVariance * spread());
    // Drawn even when the end size is going to follow the start size, so that this setting does
    // not shift the colours and spins drawn after it.
    const float endSize = c.endSize + c.endSizeVariance * spread();
    p.endSize = c.endSize == EmitterConfig::kKeepStartSize ? p.startSize : std::max(0.0f, endSize);

    auto varied = [this](const Color4F& base, const Color4F& variance) {
        Color4F color;
        color.r = clamp01(base.r + variance.r * spread());
        color.g = clamp01(base.g + variance.g * spread());
        color.b = clamp01(base.b + variance.b * spread());
        color.a = clamp01(base.a + variance.a * spread());
        return color;
    };
    p.startColor = varied(c.startColor, c.startColorVariance);
    p.endColor = varied(c.endColor, c.endColorVariance);
    p.startSpin = c.startSpin + c.startSpinVariance * spread();
    p.endSpin = c.endSpin + c.endSpinVariance * spread();

    p.size = p.startSize;
    p.color = p.startColor;
    p.spin = p.startSpin;
    particles_.push_back(p);
    ++emitted_;
}

void ParticleEmitter::advance(Particle& p, float dt) const {
    const float t = p.life > 0.0f ? p.age / p.life : 1.0f;
    if (config_.mode == EmitterMode::Gravity) {
        float radialX = 0.0f, radialY = 0.0f;
        const float distance = std::sqrt(p.x * p.x + p.y * p.y);
        // A particle exactly on the emitter's origin has no outward direction; without the test
        // the division would give NaN and spoil its position for good. Only gravity acts on it in
        // that step.
        if (distance > 0.0f) {
            radialX = p.x / distance;
            radialY = p.y / distance;
        }
        // The tangent is the radial direction turned a quarter counter-clockwise.
        const float accelX = radialX * p.radialAccel - radialY * p.tangentialAccel + config_.gravityX;
        const float accelY = radialY * p.radialAccel + radialX * p.tangentialAccel + config_.gravityY;
        // Velocity is updated before position, so the move already uses the new velocity. Swapping
        // the two would change every path.
        p.velocityX += accelX * dt;
        p.velocityY += accelY * dt;
        p.x += p.velocityX * dt;
        p.y += p.velocityY * dt;
    } else {
        p.angle += p.degreesPerSecond * kDegreesToRadians * dt;
        // Computed from the age and not accumulated: from 100 to 0, a quarter of the life gives
        // 75. Only the angle is summed step by step.
        const float radius = lerp(p.startRadius, p.endRadius, t);
        p.x = p.centreX + std::cos(p.angle) * radius;
        p.y = p.centreY + std::sin(p.angle) * radius;
    }
    p.size = lerp(p.startSize, p.endSize, t);
    p.color = lerp(p.startColor, p.endColor, t);
    p.spin = lerp(p.startSpin, p.endSpin, t);
}

}  // namespace eng
