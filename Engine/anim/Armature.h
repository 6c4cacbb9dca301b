#pragma once

#include <memory>
#include <string>
#include <vector>

#include "anim/ArmatureData.h"
#include "core/Node.h"

namespace eng {

class ArmatureAnimation;
class Bone;

// A skeletal armature: bones with pictures from sprite frames, played by its animation. It sizes
// and anchors like a sprite: the content size is the armature's box (docs/formats.md), whose
// lower-left corner is the node's (0, 0), with the anchor at the centre by default. The bones draw
// in their z-order, before the node's own children.
class Armature : public Node {
public:
    // An armature registered with the ArmatureDataManager; nullptr (one log line) when unknown.
    static Armature* create(const std::string& name);
    static Armature* create(std::shared_ptr<const ArmatureData> data);
    ~Armature() override;

    bool initWithData(std::shared_ptr<const ArmatureData> data);

    ArmatureAnimation* getAnimation() const { return animation_; }
    const ArmatureData& getArmatureData() const { return *data_; }
    // nullptr when there is no such bone.
    Bone* getBone(const std::string& name) const;
    // In the data's order (parents first).
    const std::vector<Bone*>& getBones() const { return bones_; }

    // Where a bone's origin is, in the armature's node space.
    Vec2 getBonePosition(const Bone* bone);

    void update(float dt) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // Bone poses changed; transforms and draw order are recomputed before the next use.
    void setBonesDirty() { bonesDirty_ = true; }
    void updateBones();

protected:
    Armature() = default;

private:
    Rect restBox();

    std::shared_ptr<const ArmatureData> data_;
    std::vector<Bone*> bones_;  // retained
    std::vector<Bone*> drawOrder_;
    ArmatureAnimation* animation_ = nullptr;  // retained
    AffineTransform boneToNode_;
    bool bonesDirty_ = true;
};

}  // namespace eng
