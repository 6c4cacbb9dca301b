#include <gtest/gtest.h>

#include "anim/ArmatureDataReader.h"
#include "core/Log.h"

namespace eng {
namespace {

// A body with an arm; the arm swings down and back while a frame event fires on frame 30.
const char* kGood = R"({
  "sheets": ["Ani/Test.plist"],
  "armatures": [{
    "name": "Test",
    "box": [-10, -20, 100, 50],
    "bones": [
      {"name": "body", "display": "body.png"},
      {"name": "arm", "parent": "body", "display": "arm.png", "displayAnchor": [0, 0.5],
       "position": [30, 20], "rotation": 10, "scale": [2, 1], "opacity": 200, "z": 3}
    ],
    "movements": [
      {"name": "swing", "frames": 60, "loop": true, "durationTo": 6,
       "bones": {"arm": [
         {"frame": 60, "rotation": 0},
         {"frame": 0},
         {"frame": 30, "position": [10, -4], "rotation": -40, "scale": 0.5, "opacity": 0,
          "display": "arm2.png", "z": -1, "tween": false},
         {"frame": 40, "rotation": -20}
       ]},
       "events": [{"frame": 30, "bone": "arm", "name": "w_stop"}, {"frame": 5, "name": "start"}]},
      {"name": "idle", "frames": 1}
    ]
  }]
})";

TEST(ArmatureDataReader, ReadsBonesMovementsAndEvents) {
    ArmatureFileData file;
    std::vector<ArmatureIssue> issues;
    ASSERT_TRUE(ArmatureDataReader::parse(kGood, "good.json", file, &issues));
    EXPECT_TRUE(issues.empty());
    ASSERT_EQ(file.sheets, std::vector<std::string>{"Ani/Test.plist"});
    ASSERT_EQ(file.armatures.size(), 1u);
    const ArmatureData& a = file.armatures[0];
    EXPECT_EQ(a.name, "Test");
    EXPECT_TRUE(a.hasBox);
    EXPECT_EQ(a.boxWidth, 100);

    ASSERT_EQ(a.bones.size(), 2u);
    EXPECT_EQ(a.bones[0].parent, -1);
    // The body gives no displayAnchor, so 0.5 is the default; the arm's explicit 0 below must not
    // be taken for a missing value.
    EXPECT_EQ(a.bones[0].displayAnchorX, 0.5f);
    const BoneData& arm = a.bones[1];
    // Parents are stored as indices into bones, with -1 for a root, so the arm's "body" has become
    // 0.
    EXPECT_EQ(arm.parent, 0);
    EXPECT_EQ(arm.display, "arm.png");
    EXPECT_EQ(arm.displayAnchorX, 0);
    EXPECT_EQ(arm.rest.x, 30);
    EXPECT_EQ(arm.rest.rotation, 10);
    EXPECT_EQ(arm.rest.scaleX, 2);
    EXPECT_EQ(arm.rest.scaleY, 1);
    EXPECT_EQ(arm.rest.opacity, 200);
    EXPECT_EQ(arm.z, 3);

    const MovementData* swing = a.movement("swing");
    ASSERT_NE(swing, nullptr);
    EXPECT_EQ(swing->frames, 60);
    EXPECT_TRUE(swing->loop);
    EXPECT_EQ(swing->durationTo, 6);
    // Timelines are looked up by bone index. The body has no keyframes in "swing", which gives
    // null and not an empty timeline, so callers have to check.
    EXPECT_EQ(swing->timelineFor(0), nullptr);
    const BoneTimeline* t = swing->timelineFor(1);
    ASSERT_NE(t, nullptr);
    // The source lists frames 60, 0, 30, 40. After sorting, index 1 is frame 30, the one key that
    // sets a display and a z.
    ASSERT_EQ(t->keys.size(), 4u);
    EXPECT_EQ(t->keys[0].frame, 0);  // sorted
    EXPECT_EQ(t->keys[3].frame, 60);
    EXPECT_FALSE(t->keys[0].hasDisplay);
    EXPECT_TRUE(t->keys[1].hasDisplay);
    EXPECT_EQ(t->keys[1].display, "arm2.png");
    EXPECT_EQ(t->keys[1].z, -1);

    ASSERT_EQ(swing->events.size(), 2u);
    EXPECT_EQ(swing->events[0].name, "start");  // sorted by frame
    EXPECT_EQ(swing->events[0].bone, 0);        // the first bone by default
    EXPECT_EQ(swing->events[1].bone, 1);

    const MovementData* idle = a.movement("idle");
    ASSERT_NE(idle, nullptr);
    // "idle" leaves out loop and durationTo, so these are the defaults: play once, no blending.
    EXPECT_FALSE(idle->loop);
    EXPECT_EQ(idle->durationTo, 0);
    EXPECT_EQ(a.movement("run"), nullptr);
}

// The brackets balance, so the text is well-formed JSON, but a reader that recursed once per level
// would run out of stack. Only the box is given up: parse still succeeds and armature "A" is kept.
TEST(ArmatureDataReader, DeepNestingIsAnIssueNotAStackOverflow) {
    const std::string json = R"({"armatures": [{"name": "A", "box": )" + std::string(200000, '[') +
                             std::string(200000, ']') + "}]}";
    std::vector<std::string> lines;
    setLogSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    ArmatureFileData file;
    std::vector<ArmatureIssue> issues;
    EXPECT_TRUE(ArmatureDataReader::parse(json, "deep.json", file, &issues));
    setLogSink(nullptr);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].kind, ArmatureError::BadField);
    EXPECT_EQ(issues[0].path, "armatures[0].box");
    EXPECT_EQ(file.armatures.size(), 1u);
}

TEST(ArmatureTimeline, TweensLinearlyHoldsAndClampsToTheEndKeys) {
    ArmatureFileData file;
    ASSERT_TRUE(ArmatureDataReader::parse(kGood, "good.json", file));
    const BoneTimeline& t = *file.armatures[0].movement("swing")->timelineFor(1);

    struct Case {
        float frame;
        float x, rotation, scale, opacity;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 255},      {15, 5, -20, 0.75f, 127.5f},  // halfway between frames 0 and 30
        {30, 10, -40, 0.5f, 0}, {35, 10, -40, 0.5f, 0},       // frame 30 holds
        {40, 0, -20, 1, 255},   {50, 0, -10, 1, 255},
        {60, 0, 0, 1, 255},     {75, 0, 0, 1, 255},  // after the last key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        BonePose p = t.sample(c.frame);
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.rotation, c.rotation);
        EXPECT_FLOAT_EQ(p.scaleX, c.scale);
        EXPECT_FLOAT_EQ(p.opacity, c.opacity);
    }
    EXPECT_EQ(t.switchKeyAt(29.9f, &KeyFrame::hasDisplay), -1);
    EXPECT_EQ(t.switchKeyAt(30, &KeyFrame::hasDisplay), 1);
    EXPECT_EQ(t.switchKeyAt(59, &KeyFrame::hasZ), 1);

    // The change applies on top of the rest pose.
    const BoneData& arm = file.armatures[0].bones[1];
    BonePose at30 = arm.rest.applied(t.sample(30));
    EXPECT_FLOAT_EQ(at30.x, 40);
    EXPECT_FLOAT_EQ(at30.y, 16);
    EXPECT_FLOAT_EQ(at30.rotation, -30);
    EXPECT_FLOAT_EQ(at30.scaleX, 1);
    EXPECT_FLOAT_EQ(at30.opacity, 0);
    EXPECT_FLOAT_EQ(arm.rest.applied(t.sample(15)).opacity, 100);
}

// One document with one fault and what parse must make of it. The counts are compared only when
// the file is usable and still has an armature, so the zeros of the other cases are never checked.
struct BrokenCase {
    // Also becomes the test's name, so it must stay unique once its spaces are underscores.
    const char* what;
    const char* json;
    ArmatureError kind;
    // Where the issue is reported: a path to the field, or a text offset for malformed JSON. The
    // log line must carry the same text.
    const char* path;
    bool usable;
    size_t bones, movements;  // what survives in the first armature
};

class ArmatureDataReaderBroken : public testing::TestWithParam<BrokenCase> {};

// A fault may cost the part it sits in but nothing beside it, and must not set off follow-up
// issues; hence exactly one issue and one log line.
TEST_P(ArmatureDataReaderBroken, ReportsOneIssueAndDropsOnlyTheBadPart) {
    const BrokenCase& c = GetParam();
    std::vector<std::string> lines;
    setLogSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    ArmatureFileData file;
    std::vector<ArmatureIssue> issues;
    const bool usable = ArmatureDataReader::parse(c.json, "broken.json", file, &issues);
    setLogSink(nullptr);

    EXPECT_EQ(usable, c.usable);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].kind, c.kind);
    EXPECT_EQ(issues[0].path, c.path);
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 matches only at the very start, so the line has to begin with the file
    // name and the path.
    EXPECT_EQ(lines[0].rfind(std::string("broken.json: ") + c.path, 0), 0u) << lines[0];
    // "armature without name" is usable yet leaves the list empty, so index 0 may be read only
    // after this check.
    if (c.usable && !file.armatures.empty()) {
        EXPECT_EQ(file.armatures[0].bones.size(), c.bones);
        EXPECT_EQ(file.armatures[0].movements.size(), c.movements);
    }
}

// Wraps fields in a file with one armature "A". The body is joined by literal concatenation, so it
// must be a string literal, raw or plain.
#define ARM(body) "{\"armatures\": [{\"name\": \"A\", " body "}]}"
// Two valid bones, for cases whose fault lies in a movement. It ends without a comma, so what
// follows has to start with one.
#define BONES R"("bones": [{"name": "b"}, {"name": "c", "parent": "b"}])"

INSTANTIATE_TEST_SUITE_P(
    Cases, ArmatureDataReaderBroken,
    testing::Values(
        BrokenCase{"not json", "{\"armatures\": [", ArmatureError::Malformed, "offset 15", false, 0, 0},
        BrokenCase{"no armatures", R"({"bones": []})", ArmatureError::BadRoot, "$", false, 0, 0},
        BrokenCase{"armature without name", R"({"armatures": [{"bones": []}]})", ArmatureError::MissingField,
                   "armatures[0].name", true, 0, 0},
        BrokenCase{"armature twice", R"({"armatures": [{"name": "A"}, {"name": "A"}]})",
                   ArmatureError::Duplicate, "armatures[1].name", true, 0, 0},
        BrokenCase{"bone twice", ARM(R"("bones": [{"name": "b"}, {"name": "b"}])"), ArmatureError::Duplicate,
                   "armatures[0].bones[1].name", true, 1, 0},
        BrokenCase{"parent after child", ARM(R"("bones": [{"name": "c", "parent": "b"}, {"name": "b"}])"),
                   ArmatureError::UnknownBone, "armatures[0].bones[0].parent", true, 1, 0},
        BrokenCase{"movement without frames", ARM(BONES R"(, "movements": [{"name": "m"}])"),
                   ArmatureError::MissingField, "armatures[0].movements[0].frames", true, 2, 0},
        BrokenCase{"movement of zero frames", ARM(BONES R"(, "movements": [{"name": "m", "frames": 0}])"),
                   ArmatureError::BadField, "armatures[0].movements[0].frames", true, 2, 0},
        BrokenCase{
            "keyframes of an unknown bone",
            ARM(BONES R"(, "movements": [{"name": "m", "frames": 5, "bones": {"x": [{"frame": 0}]}}])"),
            ArmatureError::UnknownBone, "armatures[0].movements[0].bones.x", true, 2, 1},
        BrokenCase{
            "keyframe past the end",
            ARM(BONES R"(, "movements": [{"name": "m", "frames": 5, "bones": {"c": [{"frame": 6}]}}])"),
            ArmatureError::BadField, "armatures[0].movements[0].bones.c[0].frame", true, 2, 1},
        BrokenCase{
            "keyframe without frame",
            ARM(BONES R"(, "movements": [{"name": "m", "frames": 5, "bones": {"c": [{"rotation": 3}]}}])"),
            ArmatureError::MissingField, "armatures[0].movements[0].bones.c[0].frame", true, 2, 1},
        BrokenCase{"event on an unknown bone", ARM(BONES R"(, "movements": [{"name": "m", "frames": 5,
                       "events": [{"frame": 1, "name": "e", "bone": "x"}]}])"),
                   ArmatureError::UnknownBone, "armatures[0].movements[0].events[0].bone", true, 2, 1},
        BrokenCase{"event without name",
                   ARM(BONES R"(, "movements": [{"name": "m", "frames": 5, "events": [{"frame": 1}]}])"),
                   ArmatureError::MissingField, "armatures[0].movements[0].events[0].name", true, 2, 1},
        BrokenCase{"rotation of the wrong type", ARM(R"("bones": [{"name": "b", "rotation": "left"}])"),
                   ArmatureError::BadField, "armatures[0].bones[0].rotation", true, 1, 0}),
    [](const testing::TestParamInfo<BrokenCase>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p) {
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });

#undef ARM
#undef BONES

}  // namespace
}  // namespace eng
