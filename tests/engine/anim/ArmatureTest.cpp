#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/ArmatureDataManager.h"
#include "anim/Bone.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "render/SpriteFrameCache.h"

namespace eng {
namespace {

// One step of this length moves a movement on by one frame, so step numbers in the tests can be
// read as frames.
constexpr float kFrame = 1.0f / 60.0f;

struct Event {
    // Movement events also carry the movement's name after a colon, as in "complete:wave".
    std::string what;  // "start", "complete", "loop" or "frame:<name>@<origin>/<current>:<bone>"
    int step;
    // Needed to compare whole event lists and to count an event in the log.
    bool operator==(const Event& o) const { return what == o.what && step == o.step; }
};

std::ostream& operator<<(std::ostream& out, const Event& e) {
    return out << e.what << " at " << e.step;
}

// The puppet of tests/fixtures/anim/Puppet.json in a running scene, stepped at 60 frames a second;
// every event is logged with the step (frame of the main loop) it came in.
class ArmatureTest : public testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->addSearchPath(POMERLE_FIXTURES_DIR "/anim");
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("Puppet.json"));
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        armature = Armature::create("Puppet");
        ASSERT_NE(armature, nullptr);
        scene->addChild(armature);
        armature->getAnimation()->setMovementEventCallFunc(
            [this](Armature* a, MovementEventType type, const std::string& name) {
                EXPECT_EQ(a, armature);
                const char* kinds[] = {"start", "complete", "loop"};
                events.push_back({std::string(kinds[static_cast<int>(type)]) + ":" + name, step});
            });
        armature->getAnimation()->setFrameEventCallFunc(
            [this](Bone* bone, const std::string& name, int origin, int current) {
                events.push_back({"frame:" + name + "@" + std::to_string(origin) + "/" +
                                      std::to_string(current) + ":" + (bone ? bone->getName() : "-"),
                                  step});
            });
    }
    void TearDown() override {
        Director::reset();
        ArmatureDataManager::destroyInstance();
        SpriteFrameCache::destroyInstance();
        FileUtils::destroyInstance();
    }

    // Counts before the loop runs, so an event sent during the nth step is logged as n. A longer
    // dt covers several frames in one step.
    void run(int steps, float dt = kFrame) {
        for (int i = 0; i < steps; ++i) {
            ++step;
            Director::getInstance()->mainLoop(dt);
        }
    }

    float armRotation() { return armature->getBone("arm")->getPose().rotation; }

    Scene* scene = nullptr;
    // Belongs to the scene, not to the fixture: once a test removes it from its parent, this
    // pointer must not be used.
    Armature* armature = nullptr;
    std::vector<Event> events;
    int step = 0;
};

// "wave" is 30 frames long: still playing after 29 steps, complete on the 30th. The ten extra
// steps show that nothing more is sent afterwards.
TEST_F(ArmatureTest, AMovementCompletesAfterItsLengthWithItsFrameEventsOnTheirFrames) {
    armature->getAnimation()->play("wave");
    EXPECT_TRUE(armature->getAnimation()->isPlaying());
    run(29);
    EXPECT_TRUE(armature->getAnimation()->isPlaying());
    run(1);
    EXPECT_FALSE(armature->getAnimation()->isPlaying());
    run(10);
    const std::vector<Event> expected = {
        {"start:wave", 0}, {"frame:w_stop@10/10:arm", 10}, {"complete:wave", 30}};
    EXPECT_EQ(events, expected);
    EXPECT_FLOAT_EQ(armRotation(), 0);  // holds the last pose
}

// The arm turns by -4 a frame to -60 at frame 15, then back by +4: frame 5 gives -20, frame 24
// gives -60 + 9 * 4 = -24.
TEST_F(ArmatureTest, TweensLinearlyBetweenKeys) {
    armature->getAnimation()->play("wave");
    run(5);
    EXPECT_NEAR(armRotation(), -20, 1e-3);
    run(10);
    EXPECT_NEAR(armRotation(), -60, 1e-3);
    run(9);
    EXPECT_NEAR(armRotation(), -24, 1e-3);
}

TEST_F(ArmatureTest, ALoopingMovementReportsEveryLoopAndNeverCompletes) {
    armature->getAnimation()->play("idle");
    run(60);
    EXPECT_TRUE(armature->getAnimation()->isPlaying());
    const std::vector<Event> expected = {{"start:idle", 0}, {"frame:idle_start@0/0:body", 0},
                                         {"loop:idle", 20}, {"frame:idle_start@0/0:body", 20},
                                         {"loop:idle", 40}, {"frame:idle_start@0/0:body", 40},
                                         {"loop:idle", 60}, {"frame:idle_start@0/0:body", 60}};
    EXPECT_EQ(events, expected);
}

// The third argument decides looping: 0 plays once, 1 loops, and leaving it out follows the data.
// The -1 before it keeps the movement's own blend time.
TEST_F(ArmatureTest, LoopArgumentOverridesTheData) {
    armature->getAnimation()->play("idle", -1, 0);
    run(25);
    EXPECT_FALSE(armature->getAnimation()->isPlaying());
    EXPECT_EQ(events.back(), (Event{"complete:idle", 20}));

    events.clear();
    armature->getAnimation()->play("wave", -1, 1);
    run(60);
    EXPECT_TRUE(armature->getAnimation()->isPlaying());
    // "wave" starts at step 25 and is 30 frames long, so its first loop falls on step 55.
    EXPECT_EQ(std::count(events.begin(), events.end(), Event{"loop:wave", 55}), 1);
}

// Four frames a step jump from 8 to 12 over the event on frame 10, which must still fire once, as
// 10/12 in step 3. Step 8 reaches 32, past the end at 30.
TEST_F(ArmatureTest, LongStepsStillFireEveryEventOnce) {
    armature->getAnimation()->play("wave");
    run(4, 4 * kFrame);  // frames 4, 8, 12, 16 ...
    run(4, 4 * kFrame);
    const std::vector<Event> expected = {
        {"start:wave", 0}, {"frame:w_stop@10/12:arm", 3}, {"complete:wave", 8}};
    EXPECT_EQ(events, expected);
}

TEST_F(ArmatureTest, DurationToBlendsFromTheCurrentPose) {
    armature->getAnimation()->play("wave");
    run(15);
    ASSERT_NEAR(armRotation(), -60, 1e-3);
    events.clear();
    // "blink" holds the arm at +40 from frame 0; blending over 10 frames goes there linearly.
    armature->getAnimation()->play("blink", 10);
    // From -60 to +40 in 10 frames is +10 a frame, so -10 after five.
    run(5);
    EXPECT_NEAR(armRotation(), -10, 1e-3);
    run(5);
    EXPECT_NEAR(armRotation(), 40, 1e-3);
    // The blend comes before the movement's own 12 frames: 15 + 10 + 12 = 37, the step of the
    // complete event.
    run(12);
    const std::vector<Event> expected = {{"start:blink", 15}, {"complete:blink", 37}};
    EXPECT_EQ(events, expected);

    // -1 takes the movement's own durationTo (4 frames for "blink").
    events.clear();
    // A blend time of 0 starts at once. "wave" gets one step (38), then "blink" takes 4 + 12 steps
    // and completes at 54.
    armature->getAnimation()->play("wave", 0);
    run(1);
    armature->getAnimation()->play("blink");
    run(16);
    EXPECT_EQ(events.back(), (Event{"complete:blink", 54}));
}

// stop() is not a completion: the arm stays at frame 5's -20 and no complete event follows, even
// after more steps than "wave" is long.
TEST_F(ArmatureTest, StopHoldsThePoseAndSendsNothing) {
    armature->getAnimation()->play("wave");
    run(5);
    armature->getAnimation()->stop();
    run(40);
    EXPECT_FALSE(armature->getAnimation()->isPlaying());
    EXPECT_NEAR(armRotation(), -20, 1e-3);
    EXPECT_EQ(events, (std::vector<Event>{{"start:wave", 0}}));
}

TEST_F(ArmatureTest, ACallbackMayPlayTheNextMovementOrRemoveTheArmature) {
    // As a patient does: when an expression completes, the resting one plays.
    armature->getAnimation()->setFrameEventCallFunc(nullptr);
    armature->getAnimation()->setMovementEventCallFunc(
        [this](Armature*, MovementEventType type, const std::string& name) {
            events.push_back({std::to_string(static_cast<int>(type)) + ":" + name, step});
            if (type == MovementEventType::Complete && name == "wave") {
                armature->getAnimation()->play("idle");
            }
        });
    armature->getAnimation()->play("wave");
    run(50);
    const std::vector<Event> expected = {{"0:wave", 0}, {"1:wave", 30}, {"0:idle", 30}, {"2:idle", 50}};
    EXPECT_EQ(events, expected);

    armature->getAnimation()->setMovementEventCallFunc(
        [](Armature* a, MovementEventType, const std::string&) { a->removeFromParent(); });
    armature->getAnimation()->play("wave");  // the start event removes and frees the armature
    run(2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ArmatureTest, ACallbackMayReplaceItselfWhileItRuns) {
    // A screen re-binds its armature's callbacks from inside one; the running callback keeps
    // what it captured until it returns.
    ArmatureAnimation* animation = armature->getAnimation();
    const std::string movementTag = "movement callback";
    animation->setMovementEventCallFunc(
        [this, animation, movementTag](Armature*, MovementEventType, const std::string&) {
            animation->setMovementEventCallFunc(nullptr);
            events.push_back({movementTag, step});
        });
    const std::string frameTag = "frame callback";
    animation->setFrameEventCallFunc([this, animation, frameTag](Bone*, const std::string&, int, int) {
        animation->setFrameEventCallFunc(nullptr);
        events.push_back({frameTag, step});
    });
    animation->play("wave");
    run(40);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].what, movementTag);
    EXPECT_EQ(events[1].what, frameTag);
}

// An unknown armature and an unknown movement log one line each; the unknown movement sends no
// start event. The bone lookup comes after the sink is gone, so its logging is not counted.
TEST_F(ArmatureTest, UnknownNamesGiveNothing) {
    std::vector<std::string> lines;
    setLogSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(Armature::create("Nobody"), nullptr);
    armature->getAnimation()->play("dance");
    setLogSink(nullptr);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_FALSE(armature->getAnimation()->isPlaying());
    EXPECT_EQ(armature->getBone("tail"), nullptr);
    EXPECT_TRUE(events.empty());
}

TEST_F(ArmatureTest, RegistersAFileOnceAndRejectsBrokenOnes) {
    std::vector<std::string> lines;
    setLogSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("Puppet.json"));
    EXPECT_TRUE(lines.empty());  // not read again, so no duplicate warnings
    std::vector<ArmatureIssue> issues;
    // Both failing calls share one issues list, and the second adds to it without clearing it, so
    // issues[0] and issues[1] belong to one file each.
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo("Missing.json", &issues));
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo("Truncated.json", &issues));
    EXPECT_EQ(lines.size(), 2u);
    ASSERT_EQ(issues.size(), 2u);
    EXPECT_EQ(issues[0].kind, ArmatureError::FileNotFound);
    EXPECT_EQ(issues[1].kind, ArmatureError::Malformed);
    // Registered, but its pictures are not in its sheet: one line for each.
    lines.clear();
    issues.clear();
    EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("NoPictures.json", &issues));
    setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(issues.size(), 2u);
    EXPECT_EQ(issues[1].kind, ArmatureError::MissingFrame);
    EXPECT_NE(lines[0].find("bone \"hat\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("movement \"swap\" frame 3"), std::string::npos) << lines[1];
    Armature* hatless = Armature::create("Hatless");
    ASSERT_NE(hatless, nullptr);
    // A missing picture does not cost the bone: it exists without a sprite, so a null display has
    // to be expected.
    EXPECT_EQ(hatless->getBone("hat")->getDisplaySprite(), nullptr);
    EXPECT_TRUE(ArmatureDataManager::getInstance()->isFileRegistered("Puppet.json"));
    // A file that failed to parse is not remembered as registered.
    EXPECT_FALSE(ArmatureDataManager::getInstance()->isFileRegistered("Truncated.json"));
}

TEST_F(ArmatureTest, SizesAndAnchorsLikeASprite) {
    // Body 64 x 64 centred on the origin; the arm (32 x 16, anchored at its left middle) reaches to
    // x = 64; the eye sits inside the body. Box: x -32..64, y -32..32.
    EXPECT_EQ(armature->getContentSize(), Size(96, 64));
    EXPECT_EQ(armature->getAnchorPoint(), Vec2(0.5f, 0.5f));
    armature->setPosition(300, 200);
    EXPECT_TRUE(armature->getBoundingBox().equals(Rect(252, 168, 96, 64)));
    // The body's origin is 32 units right of the box's left edge.
    EXPECT_EQ(armature->getBonePosition(armature->getBone("body")), Vec2(32, 32));
    EXPECT_EQ(armature->convertToWorldSpace(armature->getBonePosition(armature->getBone("arm"))),
              Vec2(316, 200));
}

TEST_F(ArmatureTest, BoneOffsetsMoveABoneAndItsChildrenFromTheirPlace) {
    Bone* body = armature->getBone("body");
    Bone* eye = armature->getBone("Layer_eyeball_left");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->getParentBone(), body);
    const Vec2 eyeAtRest = armature->getBonePosition(eye);

    eye->setPosition(Vec2(3, -2));
    // The offset shows at once, without a step of the main loop.
    EXPECT_EQ(armature->getBonePosition(eye), eyeAtRest + Vec2(3, -2));

    // The offset stays while a movement moves the parent: "idle" lifts the body by 4 at frame 10.
    armature->getAnimation()->play("idle");
    run(10);
    // The offset and the parent's lift add up: y is -2 + 4 = 2. Setting the offset back to zero
    // below leaves just the lift.
    EXPECT_EQ(armature->getBonePosition(eye), eyeAtRest + Vec2(3, 2));
    eye->setPosition(Vec2(0, 0));
    EXPECT_EQ(armature->getBonePosition(eye), eyeAtRest + Vec2(0, 4));
}

TEST_F(ArmatureTest, DisplaysSwitchByKeyAndByCode) {
    Bone* eye = armature->getBone("Layer_eyeball_left");
    EXPECT_EQ(eye->getDisplayName(), "puppet_eye.png");
    armature->getAnimation()->play("blink", 0);
    // With no blending, the display key on frame 0 takes effect inside play(), before the first
    // step.
    EXPECT_EQ(eye->getDisplayName(), "puppet_eye_closed.png");
    run(6);
    EXPECT_EQ(eye->getDisplayName(), "puppet_eye.png");

    // A display set from code is the bone's own from now on; a movement without display keys keeps it.
    EXPECT_TRUE(eye->changeDisplay("puppet_arm.png"));
    armature->getAnimation()->play("wave");
    run(3);
    EXPECT_EQ(eye->getDisplayName(), "puppet_arm.png");
    // A name without a sprite frame is refused, and the bone keeps the display it had.
    EXPECT_FALSE(eye->changeDisplay("no_such_frame.png"));
    EXPECT_EQ(eye->getDisplayName(), "puppet_arm.png");
}

}  // namespace
}  // namespace eng
