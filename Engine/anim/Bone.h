#pragma once

#include <string>

#include "anim/ArmatureData.h"
#include "core/AffineTransform.h"
#include "core/Ref.h"
#include "core/Vec2.h"

namespace eng {

class Armature;
class Sprite;

// One bone of an armature. Its pose is the rest pose from the data, changed by the playing
// movement, then moved by the offset set from code (setPosition), so code can push a bone around
// (eyes following a finger) while movements keep playing.
class Bone : public Ref {
public:
    // Created by the armature; `armature` and `parent` are not retained (the armature owns its bones).
    static Bone* create(Armature* armature, const BoneData& data, Bone* parent);
    ~Bone() override;

    const std::string& getName() const { return data_.name; }
    const BoneData& getBoneData() const { return data_; }
    Armature* getArmature() const { return armature_; }
    Bone* getParentBone() const { return parent_; }

    // Offset from the bone's animated place, in its parent bone's space.
    void setPosition(const Vec2& offset);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return offset_; }

    // Shows the sprite frame `frameName` on this bone from now on ("" shows nothing); it replaces the
    // rest display and also whatever the playing movement switched to. False (and a log line) when no
    // frame of that name is loaded: the bone then keeps its picture.
    bool changeDisplay(const std::string& frameName);
    // The frame name shown now.
    const std::string& getDisplayName() const;

    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // Drawing order among the bones: the movement's z when one switched it, else the data's.
    int getZOrder() const { return hasAnimZ_ ? animZ_ : data_.z; }

    // The pose relative to the rest pose, as the animation last left it.
    const BonePose& getAnimationChange() const { return change_; }
    // The pose in the parent's space, offset included.
    BonePose getPose() const;
    // Bone space to armature space, valid after the armature updated its bones.
    const AffineTransform& getBoneToArmatureTransform() const { return toArmature_; }
    // Opacity down the bone chain, 0-255.
    float getWorldOpacity() const { return worldOpacity_; }
    Sprite* getDisplaySprite() const { return display_; }

private:
    friend class Armature;
    friend class ArmatureAnimation;

    Bone(Armature* armature, const BoneData& data, Bone* parent);

    void setAnimationChange(const BonePose& change) { change_ = change; }
    // The display and z switches of the playing movement up to `frame`. A key switches once, so a
    // display set from code afterwards stays until a later key. Cleared at every play and loop.
    void applySwitchKeys(const BoneTimeline& timeline, float frame);
    void clearAnimationSwitches();
    void updateTransform();
    void showDisplay(const std::string& frameName);

    Armature* armature_;
    BoneData data_;
    Bone* parent_;
    Vec2 offset_;
    BonePose change_;
    std::string baseDisplay_;
    int displayKey_ = -1;  // the key whose display switch was applied last, -1 none
    int zKey_ = -1;
    int animZ_ = 0;
    bool hasAnimZ_ = false;
    bool visible_ = true;
    AffineTransform toArmature_;
    float worldOpacity_ = 255;
    Sprite* display_ = nullptr;  // retained; nullptr while the bone shows nothing
    std::string shownFrame_;
};

}  // namespace eng
