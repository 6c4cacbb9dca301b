#pragma once

#include <cstdint>
#include <string>

#include "core/Node.h"
#include "particles/EmitterConfig.h"
#include "particles/ParticleEmitter.h"
#include "render/BlendFunc.h"

namespace eng {

class Texture2D;

// A node that emits, moves and draws particles as described by an emitter file
// (docs/formats.md, "Particles"). Its position is the emitter; scale, rotation,
// colour and opacity apply to the particles as to any child. It simulates only
// while running (in the running scene), one step per frame.
//
// Where living particles stay when the node moves depends on the position type:
// free particles keep their place in the world, relative ones follow the node's
// parent, grouped ones follow the node itself.
class ParticleSystem : public Node {
public:
    // nullptr, with one error line naming the file and the fault, when the file
    // is missing or damaged.
    static ParticleSystem* create(const std::string& file);
    // textureFolder is where a relative texture name is looked for first.
    static ParticleSystem* createWithConfig(const EmitterConfig& config,
                                            const std::string& textureFolder = "");

    bool initWithFile(const std::string& file);
    bool initWithConfig(const EmitterConfig& config, const std::string& textureFolder);
    ~ParticleSystem() override;

    // Emission ends; living particles play out.
    void stopSystem();
    // Starts over: no particles, emission from time 0.
    void resetSystem();
    bool isActive() const { return emitter_.isActive(); }
    // Not emitting and no particle alive.
    bool isFinished() const { return emitter_.isFinished(); }
    std::size_t getParticleCount() const { return emitter_.getParticleCount(); }
    const ParticleEmitter& getEmitter() const { return emitter_; }
    float getDuration() const { return emitter_.getConfig().duration; }

    // Once finished, the system removes itself (with cleanup) from its parent.
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    // Restarts the random sequence, so a run can be repeated exactly.
    void setSeed(std::uint64_t seed) { emitter_.setSeed(seed); }

    void setPositionType(ParticlePositionType type) { positionType_ = type; }
    ParticlePositionType getPositionType() const { return positionType_; }

    // The picture of one particle (retained); nullptr goes back to the soft dot.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    // The factors as the file names them; a SRC_ALPHA source is drawn as ONE,
    // because particle colours are premultiplied.
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    ParticleSystem();

private:
    // The emitter's origin in the space its position type keeps particles in.
    Vec2 simulationOrigin() const;
    // Maps a point of that space into this node's space, for drawing.
    Mat4 simulationToNode() const;
    bool loadTexture(const std::string& name, const std::string& folder);

    ParticleEmitter emitter_;
    ParticlePositionType positionType_ = ParticlePositionType::Free;
    bool autoRemoveOnFinish_ = false;
    Texture2D* texture_ = nullptr;  // retained
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    std::string sourceFile_;
};

}  // namespace eng
