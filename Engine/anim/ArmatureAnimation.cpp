#include "anim/ArmatureAnimation.h"

#include <cmath>

#include "anim/Armature.h"
#include "anim/Bone.h"
#include "core/Log.h"

namespace eng {
namespace {

// Frames are counted in floats; a frame this close to a whole number is that number, so that 60
// steps of 1/60 s land exactly on frame 60.
constexpr float kFrameEpsilon = 1e-3f;

// With the tolerance of 0.001, 59.9996 becomes 60 while 59.99 stays as it is.
float snapFrame(float frame) {
    const float whole = std::round(frame);
    return std::fabs(frame - whole) < kFrameEpsilon ? whole : frame;
}

// Keeps the armature (and with it this animation) alive while callbacks run: a callback may
// remove the armature from the scene.
class Hold {
public:
    explicit Hold(Ref* ref) : ref_(ref) { ref_->retain(); }
    ~Hold() { ref_->release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    Ref* ref_;
};

}  // namespace

ArmatureAnimation* ArmatureAnimation::create(Armature* armature) {
    auto* animation = new ArmatureAnimation(armature);
    animation->autorelease();
    return animation;
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    static const std::string none;
    return movement_ ? movement_->name : none;
}

// A negative durationTo or loop takes the movement's own setting; loop 0 plays once and a positive
// value repeats. An unknown name changes nothing, so the current movement goes on.
void ArmatureAnimation::play(const std::string& movementName, int durationTo, int loop) {
    const MovementData* movement = armature_->getArmatureData().movement(movementName);
    if (!movement) {
        logWarning("armature \"%s\": no movement \"%s\"", armature_->getArmatureData().name.c_str(),
                   movementName.c_str());
        return;
    }
    Hold hold(armature_);
    ++generation_;
    movement_ = movement;
    loop_ = loop < 0 ? movement->loop : loop > 0;
    blendFrames_ = durationTo < 0 ? movement->durationTo : durationTo;
    blendElapsed_ = 0;
    frame_ = 0;
    playing_ = true;

    const std::vector<Bone*>& bones = armature_->getBones();
    // One slot per bone, in bone order. A slot left null means the movement has no usable timeline
    // for that bone; if two timelines name the same bone, the later one wins.
    timelines_.assign(bones.size(), nullptr);
    for (const BoneTimeline& t : movement->timelines) {
        if (t.bone >= 0 && static_cast<std::size_t>(t.bone) < bones.size() && !t.keys.empty()) {
            timelines_[t.bone] = &t;
        }
    }
    for (Bone* bone : bones) {
        bone->clearAnimationSwitches();
    }
    // Switch keys take effect at frame 0 at once, even when a blend follows; only the poses are
    // blended.
    applySwitches(0);
    if (blendFrames_ > 0) {
        blendFrom_.clear();
        for (Bone* bone : bones) {
            // The blend starts from the poses the bones have now, so they are saved before
            // anything overwrites them.
            blendFrom_.push_back(bone->getAnimationChange());
        }
    } else {
        applyChanges(0);
    }
    // When blending, the events of frame 0 wait until update finishes the blend. They are also
    // dropped here if the Start callback called play or stop.
    if (!sendMovementEvent(MovementEventType::Start) || blendFrames_ > 0) {
        return;
    }
    fireFrameEvents(-1, 0);
}

void ArmatureAnimation::stop() {
    // Also tells an event loop further up the call stack to send nothing more. The movement and
    // frame are kept, so getCurrentMovementID still names it.
    ++generation_;
    playing_ = false;
}

void ArmatureAnimation::update(float dt) {
    if (!playing_ || !movement_) {
        return;
    }
    Hold hold(armature_);
    float advance = dt * FRAMES_PER_SECOND;
    if (blendElapsed_ < blendFrames_) {
        blendElapsed_ = snapFrame(blendElapsed_ + advance);
        if (blendElapsed_ < blendFrames_) {
            applyBlend(blendElapsed_ / static_cast<float>(blendFrames_));
            return;
        }
        // Time beyond the blend is carried into the movement: a 5-frame blend at 4.5 that advances
        // by 1 reaches 5.5, leaving 0.5 frame to play.
        advance = blendElapsed_ - static_cast<float>(blendFrames_);
        applyChanges(0);
        if (!fireFrameEvents(-1, 0)) {
            return;
        }
    }

    const float length = static_cast<float>(movement_->frames);
    float from = frame_;
    float to = snapFrame(frame_ + advance);
    // Each pass plays up to the end or to the target. In a 10-frame loop, going from 9 by 3 gives
    // a target of 12: the events after 9 up to 10 fire, then LoopComplete, then the target becomes
    // 2 and events 0 to 2 fire.
    for (;;) {
        if (to < length) {
            frame_ = to;
            applySwitches(to);
            applyChanges(to);
            fireFrameEvents(from, to);
            return;
        }
        frame_ = length;
        applySwitches(length);
        applyChanges(length);
        if (!fireFrameEvents(from, length)) {
            return;
        }
        if (!loop_) {
            // Cleared before the callback, so that a callback which starts another movement leaves
            // it playing.
            playing_ = false;
            sendMovementEvent(MovementEventType::Complete);
            return;
        }
        if (!sendMovementEvent(MovementEventType::LoopComplete)) {
            return;
        }
        for (Bone* bone : armature_->getBones()) {
            bone->clearAnimationSwitches();
        }
        to -= length;
        // Starting below zero lets events on frame 0 fire again in the new round.
        from = -1;
    }
}

void ArmatureAnimation::applyChanges(float frame) {
    const std::vector<Bone*>& bones = armature_->getBones();
    for (std::size_t i = 0; i < bones.size(); ++i) {
        // A bone without a timeline goes to the default pose, so nothing of the previous
        // movement's pose remains.
        bones[i]->setAnimationChange(timelines_[i] ? timelines_[i]->sample(frame) : BonePose{});
    }
    armature_->setBonesDirty();
}

void ArmatureAnimation::applyBlend(float t) {
    const std::vector<Bone*>& bones = armature_->getBones();
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const BonePose target = timelines_[i] ? timelines_[i]->sample(0) : BonePose{};
        // Interpolates from the saved pose and not the bone's current one, so steps do not
        // compound: 3 of 12 blend frames gives t = 0.25.
        bones[i]->setAnimationChange(BonePose::lerp(blendFrom_[i], target, t));
    }
    armature_->setBonesDirty();
}

void ArmatureAnimation::applySwitches(float frame) {
    const std::vector<Bone*>& bones = armature_->getBones();
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (const BoneTimeline* t = timelines_[i]) {
            bones[i]->applySwitchKeys(*t, frame);
        }
    }
}

bool ArmatureAnimation::fireFrameEvents(float from, float to) {
    const unsigned generation = generation_;
    const MovementData* movement = movement_;
    for (const FrameEventData& e : movement->events) {
        if (e.frame > to) {
            break;
        }
        if (e.frame <= from) {
            continue;
        }
        if (frameCallback_) {
            const std::vector<Bone*>& bones = armature_->getBones();
            Bone* bone =
                e.bone >= 0 && static_cast<std::size_t>(e.bone) < bones.size() ? bones[e.bone] : nullptr;
            // A copy: the callback may replace itself.
            const FrameEventCallback callback = frameCallback_;
            callback(bone, e.name, e.frame, static_cast<int>(to));
            if (generation != generation_) {
                return false;
            }
        }
    }
    return true;
}

bool ArmatureAnimation::sendMovementEvent(MovementEventType type) {
    const unsigned generation = generation_;
    if (movementCallback_) {
        // Copied because the callback may start another movement, which changes movement_ while
        // the name is in use.
        const std::string name = movement_->name;
        const MovementEventCallback callback = movementCallback_;  // it may replace itself
        callback(armature_, type, name);
    }
    return generation == generation_;
}

}  // namespace eng
