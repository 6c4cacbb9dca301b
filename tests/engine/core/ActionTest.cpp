/*
 * Runs actions on a node in a live scene, advances time in fixed frames with step, and checks the
 * node's properties and its number of running actions. A frame is 1/60 s, so a duration in seconds
 * times 60 gives the frame on which an action must be finished. Coverage goes from single timed
 * actions and easing curves to composites, tags, callbacks that alter the running actions, cloning
 * and null arguments. Values partway get a loose tolerance, while most end values must be met
 * closely or exactly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "CoreFixture.h"
#include "core/ActionEase.h"
#include "core/ActionInstant.h"
#include "core/ActionInterval.h"
#include "core/Node.h"

namespace eng::test {
namespace {

class ActionTest : public CoreTest {
protected:
    void SetUp() override {
        // The base runs first because the scene used below belongs to it.
        CoreTest::SetUp();
        node = Node::create();
        scene->addChild(node);
    }
    Node* node = nullptr;
};

// One row of the table below. prepare sets the starting value, make builds the action when the
// row's turn comes, and probe reduces the result to one float, expected to be atHalf after 30
// frames and atEnd after 60.
struct TimedCase {
    const char* name;
    std::function<void(Node*)> prepare;
    std::function<Action*()> make;
    std::function<float(Node*)> probe;
    float atHalf;
    float atEnd;
};

TEST_F(ActionTest, TimedActionsReachTheirValuesOnTime) {
    // ScaleBy multiplies: from 2 by 3 ends at 6, with 4 halfway. TintTo is probed as red plus
    // green: halfway 155 + 100, at the end 55 + 200. RotateTo passes 360 but must finish on 10,
    // not 370. JumpTo makes two hops, so halfway it has just landed and is back at height 10.
    const std::vector<TimedCase> cases = {
        {"MoveTo", [](Node* n) { n->setPosition(10, 0); }, [] { return MoveTo::create(1.0f, Vec2(110, 0)); },
         [](Node* n) { return n->getPositionX(); }, 60.0f, 110.0f},
        {"MoveBy", [](Node* n) { n->setPosition(10, 5); }, [] { return MoveBy::create(1.0f, Vec2(0, 40)); },
         [](Node* n) { return n->getPositionY(); }, 25.0f, 45.0f},
        {"ScaleTo", [](Node* n) { n->setScale(1.0f); }, [] { return ScaleTo::create(1.0f, 3.0f); },
         [](Node* n) { return n->getScaleY(); }, 2.0f, 3.0f},
        {"ScaleTo x/y", [](Node* n) { n->setScale(1.0f); }, [] { return ScaleTo::create(1.0f, 2.0f, 5.0f); },
         [](Node* n) { return n->getScaleY(); }, 3.0f, 5.0f},
        {"ScaleBy", [](Node* n) { n->setScale(2.0f); }, [] { return ScaleBy::create(1.0f, 3.0f); },
         [](Node* n) { return n->getScaleX(); }, 4.0f, 6.0f},
        {"RotateBy", [](Node* n) { n->setRotation(10); }, [] { return RotateBy::create(1.0f, 90.0f); },
         [](Node* n) { return n->getRotation(); }, 55.0f, 100.0f},
        // The short way round: 350 -> 10 passes through 360, not through 180.
        {"RotateTo short way", [](Node* n) { n->setRotation(350); },
         [] { return RotateTo::create(1.0f, 10.0f); }, [](Node* n) { return n->getRotation(); }, 360.0f,
         10.0f},
        {"FadeTo", [](Node* n) { n->setOpacity(255); }, [] { return FadeTo::create(1.0f, 55); },
         [](Node* n) { return float(n->getOpacity()); }, 155.0f, 55.0f},
        {"FadeOut", [](Node* n) { n->setOpacity(255); }, [] { return FadeOut::create(1.0f); },
         [](Node* n) { return float(n->getOpacity()); }, 128.0f, 0.0f},
        {"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(1.0f); },
         [](Node* n) { return float(n->getOpacity()); }, 128.0f, 255.0f},
        {"TintTo", [](Node* n) { n->setColor(Color3B(255, 0, 100)); },
         [] { return TintTo::create(1.0f, Color3B(55, 200, 100)); },
         [](Node* n) { return float(n->getColor().r + n->getColor().g); }, 155.0f + 100.0f, 255.0f},
        // One hop of height 30 peaks halfway, on top of half the vertical move.
        {"JumpBy", [](Node* n) { n->setPosition(0, 0); },
         [] { return JumpBy::create(1.0f, Vec2(100, 20), 30, 1); }, [](Node* n) { return n->getPositionY(); },
         40.0f, 20.0f},
        {"JumpTo", [](Node* n) { n->setPosition(0, 10); },
         [] { return JumpTo::create(1.0f, Vec2(50, 10), 30, 2); }, [](Node* n) { return n->getPositionY(); },
         10.0f, 10.0f},
    };
    for (const TimedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The node is shared by all rows, so an action left over from a failed row must not
        // disturb the next one.
        node->stopAllActions();
        c.prepare(node);
        node->runAction(c.make());
        step(30);
        // The wide tolerance covers whole-number properties: half of 255 is 127.5, which may be
        // stored as 127 or 128.
        EXPECT_NEAR(c.probe(node), c.atHalf, 1.0f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        step(30);
        EXPECT_NEAR(c.probe(node), c.atEnd, 1e-3f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "a 1 s action is done after 60 frames of 1/60 s";
    }
}

TEST_F(ActionTest, ZeroLengthActionsCompleteInTheirFirstStep) {
    node->runAction(MoveTo::create(0.0f, Vec2(7, 8)));
    int calls = 0;
    node->runAction(Sequence::create(DelayTime::create(0.0f), CallFunc::create([&] { ++calls; }),
                                     ScaleTo::create(0.0f, 4.0f)));
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 3));
    step(1);
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
    EXPECT_EQ(node->getScaleX(), 4.0f);
    // The sequence calls once and the Repeat three times, all within one frame: a composite
    // without duration must not spend a frame per child or per round.
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Every curve must start at 0 and end at 1, or an eased action would jump at its ends. In between
// it may leave that range: backIn dips below 0 and backOut rises above 1, so code using the curves
// must not assume 0 to 1.
TEST_F(ActionTest, EasingCurvesAtSamplePoints) {
    struct Sample {
        const char* name;
        float (*curve)(float);
        float atQuarter;
        float atHalf;
    };
    const Sample samples[] = {
        {"backIn", easing::backIn, -0.0641365f, -0.0876975f},
        {"backOut", easing::backOut, 0.8174097f, 1.0876975f},
        {"exponentialIn", easing::exponentialIn, 0.0055243f, 0.03125f},
        {"exponentialOut", easing::exponentialOut, 0.8232233f, 0.96875f},
        {"bounceOut", easing::bounceOut, 0.4726563f, 0.765625f},
        {"sineIn", easing::sineIn, 0.0761205f, 0.2928932f},
        {"sineOut", easing::sineOut, 0.3826834f, 0.7071068f},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.name);
        // For exponentialIn this needs an exact start: plain 2^(10(t-1)) gives about 0.00098 at 0,
        // far outside the tolerance.
        EXPECT_NEAR(s.curve(0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(s.curve(0.5f), s.atHalf, 1e-5f);
        EXPECT_NEAR(s.curve(0.25f), s.atQuarter, 1e-5f);
        EXPECT_FLOAT_EQ(s.curve(1.0f), 1.0f);
    }
}

TEST_F(ActionTest, EasedActionFollowsItsCurveAndLandsExactly) {
    node->runAction(EaseExponentialIn::create(MoveBy::create(1.0f, Vec2(0, 320))));
    step(30);
    // The curve is at 2^-5 = 0.03125 at half time, so the node has moved 10 of its 320 units,
    // where an uneased move would be at 160.
    EXPECT_NEAR(node->getPositionY(), 320.0f * 0.03125f, 0.05f);
    step(30);
    EXPECT_FLOAT_EQ(node->getPositionY(), 320.0f);
}

// A hop up with exponential-in and back down with bounce-out, for ever: it must not creep away.
TEST_F(ActionTest, RepeatedEasedHopsDoNotDrift) {
    node->setPosition(0, 100);
    node->runAction(
        RepeatForever::create(Sequence::create(EaseExponentialIn::create(MoveBy::create(0.25f, Vec2(0, 50))),
                                               EaseBounceOut::create(MoveBy::create(0.25f, Vec2(0, -50))))));
    // Ten seconds hold 20 rounds of 0.5 s and stop on a round boundary, where the node should be
    // back at 100. An error in each round would add up 20 times.
    step(60 * 10);
    EXPECT_NEAR(node->getPositionY(), 100.0f, 1e-2f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, SequenceRunsEachStepOnceAndInOrder) {
    std::vector<int> callFrames;
    // Captured by reference, so the callback records the frame in which it fires. That is why the
    // loop below steps one frame at a time.
    int frame = 0;
    node->runAction(Sequence::create({MoveBy::create(0.5f, Vec2(100, 0)),
                                      CallFunc::create([&] { callFrames.push_back(frame); }),
                                      MoveBy::create(0.5f, Vec2(0, 100)), Hide::create()}));
    for (frame = 1; frame <= 45; ++frame) {
        step();
    }
    // The first move takes 0.5 s, so the callback belongs to frame 30 exactly. By frame 45 the
    // second move is halfway, at 50, and Hide has not run yet.
    EXPECT_EQ(callFrames, std::vector<int>{30});
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 50.0f, 1.0f);
    EXPECT_TRUE(node->isVisible());
    step(15);
    EXPECT_EQ(callFrames.size(), 1u);
    EXPECT_NEAR(node->getPositionY(), 100.0f, 1e-3f);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The three parts take 15, 30 and 15 frames, 60 in total. Within each Repeat round the rotation
// ends after half the time and must wait for the move, so a round adds 10 units and 45 degrees in
// 15 frames.
TEST_F(ActionTest, NestedCompositesKeepTheirTiming) {
    int calls = 0;
    node->runAction(Sequence::create(
        Sequence::create(MoveBy::create(0.25f, Vec2(10, 0)), CallFunc::create([&] { ++calls; })),
        Repeat::create(Spawn::create(MoveBy::create(0.25f, Vec2(0, 10)), RotateBy::create(0.125f, 45.0f)), 2),
        EaseSineOut::create(Sequence::create(DelayTime::create(0.25f), Place::create(Vec2(-1, -1))))));
    step(15);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
    step(15);
    EXPECT_NEAR(node->getPositionY(), 10.0f, 1e-3f);
    EXPECT_NEAR(node->getRotation(), 45.0f, 1e-3f);
    step(15);
    EXPECT_NEAR(node->getPositionY(), 20.0f, 1e-3f);
    EXPECT_NEAR(node->getRotation(), 90.0f, 1e-3f);
    step(14);
    // Frame 59: the eased part is at 14 of 15 frames, where sineOut gives about 0.995. Place sits
    // at the very end of the inner sequence, so it must wait for the last frame.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(1);
    EXPECT_EQ(node->getPosition(), Vec2(-1, -1));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, SpawnRunsTogetherForTheLongestDuration) {
    node->runAction(
        Spawn::create(MoveBy::create(1.0f, Vec2(60, 0)), FadeTo::create(0.5f, 0), Show::create()));
    step(30);
    // The fade is finished at 0.5 s and holds its value while the longer move keeps the Spawn
    // running.
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 0.5f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatAndRepeatForeverCountRounds) {
    int forever = 0;
    int counted = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++forever; }))));
    node->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++counted; })), 3));
    node->runAction(Repeat::create(MoveBy::create(0.25f, Vec2(10, 0)), 2));
    step(60);
    // A round of 0.1 s is 6 frames, so 60 frames hold 10. If each new round began a frame late, it
    // would take 7 frames and only 8 would fit.
    EXPECT_EQ(forever, 10);
    EXPECT_EQ(counted, 3);
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3f);
    // The two counted repeats are finished after 0.75 s and 0.5 s; the endless one remains.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, TaggedActionIsFoundUntilDone) {
    Action* delay = DelayTime::create(0.5f);
    delay->setTag(7);
    // Keeps the action alive after the node has dropped it, because isDone is read once it has
    // finished. The release below balances this.
    delay->retain();
    node->runAction(delay);
    EXPECT_EQ(node->getActionByTag(7), delay);
    EXPECT_FALSE(delay->isDone());
    step(29);
    EXPECT_EQ(node->getActionByTag(7), delay);
    step(1);
    EXPECT_TRUE(delay->isDone());
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    delay->release();

    Action* a = node->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
    a->setTag(3);
    Action* b = node->runAction(DelayTime::create(5.0f));
    b->setTag(3);
    // Two actions carry tag 3 here. The single stop takes the one added first and leaves b;
    // stopAllActionsByTag further down removes both that share the tag.
    node->stopActionByTag(3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(3), b);
    node->runAction(DelayTime::create(5.0f))->setTag(3);
    node->stopAllActionsByTag(3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, CallbackThatRemovesItsNodeStopsTheRestSafely) {
    int later = 0;
    node->runAction(Sequence::create(CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                     CallFunc::create([&] { ++later; }), MoveBy::create(1.0f, Vec2(5, 5))));
    // A second node with its own action shows that removing the first one mid-update does not keep
    // other nodes from being updated.
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(Sequence::create(DelayTime::create(0.0f), CallFunc::create([&] { ++later; })));
    step(3);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(later, 1) << "only the other node's callback";
}

TEST_F(ActionTest, CallbackCanReplaceTheActionsOfItsNode) {
    int rounds = 0;
    node->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([&](Node* n) {
                                                   ++rounds;
                                                   n->stopAllActions();
                                                   n->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
                                               }),
                                               MoveBy::create(0.1f, Vec2(0, 99)))));
    // The callback fires on frame 6, stops the very sequence that is calling it and starts a new
    // move. Only that move may remain.
    step(6);
    EXPECT_EQ(rounds, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(30);
    EXPECT_EQ(rounds, 1);
    // A y of 0 proves that the 99 unit move after the callback never began, although its sequence
    // was being stepped when it was stopped.
    EXPECT_EQ(node->getPosition(), Vec2(30, 0));
}

TEST_F(ActionTest, CloneRunsIndependently) {
    Node* twin = Node::create();
    scene->addChild(twin);
    auto* move = MoveBy::create(0.5f, Vec2(10, 0));
    node->runAction(Sequence::create(move, DelayTime::create(0.1f)));
    // Cloned after the original was handed to the first node. The copy must work from its own
    // target and start, so each node moves 10 rather than one of them taking both moves.
    twin->runAction(Sequence::create(move->clone(), DelayTime::create(0.1f)));
    step(60);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
    EXPECT_NEAR(twin->getPositionX(), 10.0f, 1e-3f);
}

TEST_F(ActionTest, NullInnerActionIsRefusedWithTheAssertionLine) {
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    // Each of the three refused calls returns null and logs one error, so nothing is left running
    // that would reach a null action later.
    EXPECT_EQ(errors.size(), 3u);
}

}  // namespace
}  // namespace eng::test
