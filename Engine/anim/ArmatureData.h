#pragma once

#include <string>
#include <vector>

namespace eng {

// A bone's transform in its parent's space. Keyframes use the same shape as a change relative to
// the rest pose: x and y added, rotation added, scales and opacity (0-255) multiplied.
struct BonePose {
    float x = 0, y = 0;
    float rotation = 0;  // degrees, clockwise
    float scaleX = 1, scaleY = 1;
    float opacity = 255;

    static BonePose lerp(const BonePose& a, const BonePose& b, float t);
    // The rest pose changed by a keyframe's relative pose.
    BonePose applied(const BonePose& change) const;
};

struct BoneData {
    std::string name;
    int parent = -1;      // index into ArmatureData::bones, -1 for a bone on the armature itself
    std::string display;  // sprite-frame name; empty draws nothing
    float displayAnchorX = 0.5f, displayAnchorY = 0.5f;
    BonePose rest;
    int z = 0;
};

struct KeyFrame {
    int frame = 0;
    BonePose change;
    bool tween = true;
    bool hasDisplay = false;
    std::string display;
    bool hasZ = false;
    int z = 0;
};

struct BoneTimeline {
    int bone = -1;
    std::vector<KeyFrame> keys;  // sorted by frame, never empty

    // The relative pose at a (fractional) frame: the first key before it, the last after it,
    // linear in between unless the earlier key holds.
    BonePose sample(float frame) const;
    // Index of the last key at or before frame that switches the display (&KeyFrame::hasDisplay)
    // or the drawing order (&KeyFrame::hasZ); -1 when none does.
    int switchKeyAt(float frame, bool KeyFrame::*switches) const;
};

struct FrameEventData {
    int frame = 0;
    std::string name;
    int bone = 0;
};

struct MovementData {
    std::string name;
    int frames = 1;
    bool loop = false;
    int durationTo = 0;
    std::vector<BoneTimeline> timelines;
    std::vector<FrameEventData> events;  // sorted by frame

    const BoneTimeline* timelineFor(int bone) const;
};

struct ArmatureData {
    std::string name;
    std::vector<BoneData> bones;  // parents before children
    std::vector<MovementData> movements;
    bool hasBox = false;
    float boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;

    int boneIndex(const std::string& boneName) const;
    const MovementData* movement(const std::string& movementName) const;
};

// Everything one armature file holds.
struct ArmatureFileData {
    std::vector<std::string> sheets;
    std::vector<ArmatureData> armatures;
};

}  // namespace eng
