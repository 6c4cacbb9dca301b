#include "anim/Armature.h"

#include <algorithm>

#include "anim/ArmatureAnimation.h"
#include "anim/ArmatureDataManager.h"
#include "anim/Bone.h"
#include "core/Log.h"
#include "render/Sprite.h"

namespace eng {

Armature* Armature::create(const std::string& name) {
    std::shared_ptr<const ArmatureData> data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data) {
        logError("no armature \"%s\" is registered", name.c_str());
        return nullptr;
    }
    return create(std::move(data));
}

Armature* Armature::create(std::shared_ptr<const ArmatureData> data) {
    auto* armature = new Armature();
    // A failed init happens before autorelease, so the object is still owned here and is deleted
    // directly.
    if (!armature->initWithData(std::move(data))) {
        delete armature;
        return nullptr;
    }
    armature->autorelease();
    return armature;
}

Armature::~Armature() {
    for (Bone* bone : bones_) {
        bone->release();
    }
    safeRelease(animation_);
}

bool Armature::initWithData(std::shared_ptr<const ArmatureData> data) {
    if (!data || !Node::init()) {
        return false;
    }
    data_ = std::move(data);
    setName(data_->name);
    for (const BoneData& boneData : data_->bones) {
        // Data made in code may break the parents-first rule; such a bone hangs on the armature.
        const bool parentKnown =
            boneData.parent >= 0 && static_cast<std::size_t>(boneData.parent) < bones_.size();
        Bone* parent = parentKnown ? bones_[boneData.parent] : nullptr;
        Bone* bone = Bone::create(this, boneData, parent);
        bone->retain();
        bones_.push_back(bone);
    }
    animation_ = ArmatureAnimation::create(this);
    animation_->retain();

    updateBones();
    const Rect box =
        data_->hasBox ? Rect(data_->boxX, data_->boxY, data_->boxWidth, data_->boxHeight) : restBox();
    boneToNode_ = AffineTransform::IDENTITY.translate(-box.origin.x, -box.origin.y);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(box.size);
    scheduleUpdate();
    return true;
}

Bone* Armature::getBone(const std::string& name) const {
    auto it = std::find_if(bones_.begin(), bones_.end(), [&](const Bone* b) { return b->getName() == name; });
    return it == bones_.end() ? nullptr : *it;
}

// The bone must not be null. Pending pose changes are applied first, so the answer matches the
// current pose and not the last drawn one.
Vec2 Armature::getBonePosition(const Bone* bone) {
    updateBones();
    return bone->getBoneToArmatureTransform().concat(boneToNode_).apply(Vec2(0, 0));
}

void Armature::update(float dt) {
    animation_->update(dt);
}

void Armature::updateBones() {
    if (!bonesDirty_) {
        return;
    }
    bonesDirty_ = false;
    for (Bone* bone : bones_) {
        bone->updateTransform();  // parents come first, so theirs is already fresh
    }
    // Sorting a copy keeps bones_ in parents-first order, which the loop above and the data's bone
    // indices rely on. The stable sort leaves bones of equal z-order in data order.
    drawOrder_ = bones_;
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                     [](const Bone* a, const Bone* b) { return a->getZOrder() < b->getZOrder(); });
}

void Armature::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    updateBones();
    const float opacity = getDisplayedOpacity() / 255.0f;
    for (Bone* bone : drawOrder_) {
        Sprite* display = bone->getDisplaySprite();
        if (!display || !bone->isVisible()) {
            continue;
        }
        // Adding 0.5 rounds to the nearest step: bone opacity 101 under a displayed opacity of 128
        // gives about 50.7, stored as 51 instead of 50.
        display->setOpacity(static_cast<uint8_t>(bone->getWorldOpacity() * opacity + 0.5f));
        display->setColor(getDisplayedColor());
        const Mat4 boneTransform(bone->getBoneToArmatureTransform().concat(boneToNode_));
        // The dirty flag is forced because a bone may have moved even though the armature's own
        // transform did not change.
        display->visit(renderer, transform * boneTransform, flags | FLAGS_TRANSFORM_DIRTY);
    }
}

// Unites the pictures' rectangles in armature space, skipping bones without a picture; with no
// pictures at all the result is a default Rect.
Rect Armature::restBox() {
    bool any = false;
    Rect box;
    for (Bone* bone : bones_) {
        const Sprite* display = bone->getDisplaySprite();
        if (!display) {
            continue;
        }
        const Size& size = display->getContentSize();
        const Vec2& anchor = display->getAnchorPoint();
        // The rectangle is relative to the anchor: a 100 x 50 picture anchored at (0.5, 0.5)
        // starts at (-50, -25).
        const Rect local(-anchor.x * size.width, -anchor.y * size.height, size.width, size.height);
        const Rect r = bone->getBoneToArmatureTransform().apply(local);
        // The first rectangle is taken as it is; uniting it with the default Rect could stretch
        // the box to the origin.
        box = any ? box.unionWithRect(r) : r;
        any = true;
    }
    return box;
}

}  // namespace eng
