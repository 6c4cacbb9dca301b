#include "anim/ArmatureData.h"

#include <algorithm>

namespace eng {

// Rotation is mixed as a plain number without wrapping: 350 to 10 at t 0.5 gives 180, and 0 to 720
// makes two turns.
BonePose BonePose::lerp(const BonePose& a, const BonePose& b, float t) {
    auto mix = [t](float p, float q) { return p + (q - p) * t; };
    return {mix(a.x, b.x),           mix(a.y, b.y),           mix(a.rotation, b.rotation),
            mix(a.scaleX, b.scaleX), mix(a.scaleY, b.scaleY), mix(a.opacity, b.opacity)};
}

BonePose BonePose::applied(const BonePose& change) const {
    return {x + change.x,           y + change.y,           rotation + change.rotation,
            scaleX * change.scaleX, scaleY * change.scaleY, opacity * change.opacity / 255.0f};
}

BonePose BoneTimeline::sample(float frame) const {
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](float f, const KeyFrame& k) { return f < k.frame; });
    if (next == keys.begin()) {
        return keys.front().change;
    }
    const KeyFrame& a = *(next - 1);
    if (next == keys.end() || !a.tween) {
        return a.change;
    }
    // The search leaves next->frame above frame and a.frame at or below it, so the divisor is
    // never zero; keys at 10 and 20 with frame 15 give 0.5.
    const float t = (frame - a.frame) / static_cast<float>(next->frame - a.frame);
    return BonePose::lerp(a.change, next->change, t);
}

int BoneTimeline::switchKeyAt(float frame, bool KeyFrame::*switches) const {
    int found = -1;
    for (int i = 0; i < static_cast<int>(keys.size()) && keys[i].frame <= frame; ++i) {
        if (keys[i].*switches) {
            found = i;
        }
    }
    return found;
}

const BoneTimeline* MovementData::timelineFor(int bone) const {
    for (const BoneTimeline& t : timelines) {
        if (t.bone == bone) {
            return &t;
        }
    }
    return nullptr;
}

int ArmatureData::boneIndex(const std::string& boneName) const {
    for (int i = 0; i < static_cast<int>(bones.size()); ++i) {
        if (bones[i].name == boneName) {
            return i;
        }
    }
    return -1;
}

const MovementData* ArmatureData::movement(const std::string& movementName) const {
    for (const MovementData& m : movements) {
        if (m.name == movementName) {
            return &m;
        }
    }
    return nullptr;
}

}  // namespace eng
