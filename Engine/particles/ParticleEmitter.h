#pragma once

#include <cstdint>
#include <vector>

#include "particles/EmitterConfig.h"

namespace eng {

// One living particle. Its place is an offset (in the emitter's own units) from
// the anchor: the emitter's origin at the particle's birth, in the space its
// position type keeps particles in (see ParticleSystem).
struct Particle {
    float x = 0.0f, y = 0.0f;
    float anchorX = 0.0f, anchorY = 0.0f;
    float size = 0.0f;
    float spin = 0.0f;  // degrees, clockwise
    Color4F color;
    float age = 0.0f, life = 0.0f;

    float startSize = 0.0f, endSize = 0.0f;
    float startSpin = 0.0f, endSpin = 0.0f;
    Color4F startColor, endColor;
    // Gravity mode.
    float velocityX = 0.0f, velocityY = 0.0f;
    float radialAccel = 0.0f, tangentialAccel = 0.0f;
    // Radial mode; the circle is centred on (centreX, centreY) from the anchor.
    float centreX = 0.0f, centreY = 0.0f;
    float angle = 0.0f;  // radians, counter-clockwise
    float degreesPerSecond = 0.0f;
    float startRadius = 0.0f, endRadius = 0.0f;
};

// The simulation of one particle system, free of any scene graph so that it can
// be stepped and inspected on its own. Seeded: the same seed and the same steps
// give the same particles.
class ParticleEmitter {
public:
    explicit ParticleEmitter(const EmitterConfig& config);
    ParticleEmitter(const EmitterConfig& config, std::uint64_t seed);

    // Emits for dt (births sit at origin, in simulation space), then ages and
    // moves every particle by dt.
    void update(float dt, float originX, float originY);

    // Stops emitting; living particles play out.
    void stop();
    // Clears the particles and starts emitting again from time 0.
    void reset();
    // Restarts the random sequence.
    void setSeed(std::uint64_t seed);

    bool isActive() const { return active_; }
    // Not emitting and no particle left: a finished system draws nothing again.
    bool isFinished() const { return !active_ && particles_.empty(); }
    float getElapsed() const { return elapsed_; }
    const std::vector<Particle>& getParticles() const { return particles_; }
    std::size_t getParticleCount() const { return particles_.size(); }
    const EmitterConfig& getConfig() const { return config_; }
    // Particles born since creation or the last reset.
    std::uint64_t getEmittedCount() const { return emitted_; }

    // Emitters built without a seed take the next one of an engine-wide
    // sequence with a fixed start, so a run that builds the same systems in the
    // same order repeats exactly. Tests restart the sequence here.
    static std::uint64_t takeSeed();
    static void resetSeedSequence(std::uint64_t start = 0);

private:
    // Uniform in [-1, 1]; the generator is our own so that every platform and
    // standard library gives the same numbers.
    float spread();
    void emit(float originX, float originY);
    void advance(Particle& particle, float dt) const;

    EmitterConfig config_;
    std::vector<Particle> particles_;
    std::uint64_t randomState_ = 0;
    std::uint64_t emitted_ = 0;
    double emitCounter_ = 0.0;
    float elapsed_ = 0.0f;
    bool active_ = true;
};

}  // namespace eng
