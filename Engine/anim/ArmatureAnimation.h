#pragma once

#include <functional>
#include <string>
#include <vector>

#include "anim/ArmatureData.h"
#include "core/Ref.h"

namespace eng {

class Armature;
class Bone;

enum class MovementEventType { Start = 0, Complete = 1, LoopComplete = 2 };

using MovementEventCallback =
    std::function<void(Armature*, MovementEventType, const std::string& movementName)>;
// (bone, event name, the frame the event sits on, the frame play had reached when it fired)
using FrameEventCallback =
    std::function<void(Bone*, const std::string& eventName, int originFrame, int currentFrame)>;

// Plays the movements of one armature at 60 frames a second. Callbacks run inside update(), from
// the armature's scheduled update; they may play, stop or drop the armature safely.
class ArmatureAnimation : public Ref {
public:
    static constexpr float FRAMES_PER_SECOND = 60.0f;

    // `armature` owns the animation and is not retained.
    static ArmatureAnimation* create(Armature* armature);

    // durationTo: -1 the movement's own, 0 none, n > 0 blend from the current pose over n frames.
    // loop: -1 the movement's own, 0 once, > 0 looping. An unknown name logs and changes nothing.
    void play(const std::string& movementName, int durationTo = -1, int loop = -1);
    // Holds the current pose; no event is sent.
    void stop();
    bool isPlaying() const { return playing_; }
    const std::string& getCurrentMovementID() const;
    // Frame within the current pass (during a blend: 0).
    float getCurrentFrame() const { return frame_; }

    void setMovementEventCallFunc(MovementEventCallback callback) { movementCallback_ = std::move(callback); }
    void setFrameEventCallFunc(FrameEventCallback callback) { frameCallback_ = std::move(callback); }

    void update(float dt);

private:
    explicit ArmatureAnimation(Armature* armature) : armature_(armature) {}

    void applyChanges(float frame);
    void applyBlend(float t);
    void applySwitches(float frame);
    // Fires the frame events with from < frame <= to (from < 0 includes frame 0). False when a
    // callback played something else or stopped, so the caller must not go on.
    bool fireFrameEvents(float from, float to);
    bool sendMovementEvent(MovementEventType type);

    Armature* armature_;
    const MovementData* movement_ = nullptr;
    bool playing_ = false;
    bool loop_ = false;
    float frame_ = 0;
    int blendFrames_ = 0;
    float blendElapsed_ = 0;
    std::vector<BonePose> blendFrom_;
    std::vector<const BoneTimeline*> timelines_;  // by bone index; nullptr: the bone rests
    unsigned generation_ = 0;                     // bumped by play/stop so callbacks that restart are noticed
    MovementEventCallback movementCallback_;
    FrameEventCallback frameCallback_;
};

}  // namespace eng
