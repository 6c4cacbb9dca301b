#include "anim/Bone.h"

#include "anim/Armature.h"
#include "core/Log.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"

namespace eng {

Bone* Bone::create(Armature* armature, const BoneData& data, Bone* parent) {
    auto* bone = new Bone(armature, data, parent);
    bone->autorelease();
    return bone;
}

Bone::Bone(Armature* armature, const BoneData& data, Bone* parent)
    : armature_(armature), data_(data), parent_(parent), baseDisplay_(data.display) {
    // Calls back into the armature when a picture is found, so the pointer must already be usable
    // here.
    showDisplay(baseDisplay_);
}

Bone::~Bone() {
    safeRelease(display_);
}

void Bone::setPosition(const Vec2& offset) {
    offset_ = offset;
    armature_->setBonesDirty();
}

bool Bone::changeDisplay(const std::string& frameName) {
    if (!frameName.empty() && !SpriteFrameCache::getInstance()->findSpriteFrame(frameName)) {
        logWarning("armature \"%s\", bone \"%s\": no sprite frame \"%s\"",
                   armature_->getArmatureData().name.c_str(), data_.name.c_str(), frameName.c_str());
        return false;
    }
    // The base display is what shows when no key is in force. A key already in force does not
    // replace the new picture until its index changes.
    baseDisplay_ = frameName;
    showDisplay(frameName);
    armature_->setBonesDirty();
    return true;
}

const std::string& Bone::getDisplayName() const {
    return shownFrame_;
}

BonePose Bone::getPose() const {
    BonePose pose = data_.rest.applied(change_);
    pose.x += offset_.x;
    pose.y += offset_.y;
    return pose;
}

void Bone::applySwitchKeys(const BoneTimeline& timeline, float frame) {
    const int displayKey = timeline.switchKeyAt(frame, &KeyFrame::hasDisplay);
    // Comparing indexes also handles jumps backwards: when no key applies any more the index is -1
    // and the base display returns.
    if (displayKey != displayKey_) {
        displayKey_ = displayKey;
        showDisplay(displayKey >= 0 ? timeline.keys[displayKey].display : baseDisplay_);
    }
    const int zKey = timeline.switchKeyAt(frame, &KeyFrame::hasZ);
    if (zKey != zKey_) {
        zKey_ = zKey;
        hasAnimZ_ = zKey >= 0;
        animZ_ = hasAnimZ_ ? timeline.keys[zKey].z : 0;
        armature_->setBonesDirty();
    }
}

// Key indexes mean something only within one timeline. Without this reset, key 0 of another
// timeline would look like key 0 of the last one and be skipped.
void Bone::clearAnimationSwitches() {
    displayKey_ = -1;
    zKey_ = -1;
    hasAnimZ_ = false;
    showDisplay(baseDisplay_);
}

void Bone::updateTransform() {
    const BonePose pose = getPose();
    constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
    // Node convention: scale, then rotate clockwise, then translate.
    AffineTransform local = AffineTransform::IDENTITY.scale(pose.scaleX, pose.scaleY)
                                .concat(AffineTransform::IDENTITY.rotate(-pose.rotation * kDegreesToRadians))
                                .concat(AffineTransform::IDENTITY.translate(pose.x, pose.y));
    toArmature_ = parent_ ? local.concat(parent_->toArmature_) : local;
    worldOpacity_ = parent_ ? pose.opacity * parent_->worldOpacity_ / 255.0f : pose.opacity;
}

void Bone::showDisplay(const std::string& frameName) {
    if (frameName == shownFrame_ && (display_ || frameName.empty())) {
        return;
    }
    shownFrame_ = frameName;
    SpriteFrame* frame =
        frameName.empty() ? nullptr : SpriteFrameCache::getInstance()->findSpriteFrame(frameName);
    if (!frame) {
        safeRelease(display_);
        return;
    }
    if (!display_) {
        display_ = Sprite::createWithSpriteFrame(frame);
        display_->retain();
        display_->setAnchorPoint(Vec2(data_.displayAnchorX, data_.displayAnchorY));
    } else {
        display_->setSpriteFrame(frame);
    }
    armature_->setBonesDirty();
}

}  // namespace eng
