/*
 * Runs the treatment tools against ailments on a test bench, from pick-up to cure and the flight
 * home. A test adds a tool and its ailments, drags the tool with a simulated finger, advances the
 * clock, and then reads the tool's state, the notifications the bench counted, the player's record
 * of used tools and the recorded sounds. Tools differ in how they latch on reaching an ailment:
 * some stay with the finger, some anchor and wait for a second touch, some act at once.
 * Parameterised tables list these differences by tool number. Waits follow from animation lengths
 * at 60 frames a second plus the tool's own pauses.
 */
#include "WidgetsTestEnv.h"
#include "core/Log.h"
#include "particles/ParticleSystem.h"

using eng::Vec2;

namespace {

class ItemWidgetTest : public WidgetsTest {
protected:
    // Every tool that some other tool needs first is marked used.
    void useEveryPrerequisite() {
        // These are the tools in the needs column of the prerequisite table further down. A new
        // row there with another needed tool has to be added here too, or tests that reach with
        // the dependent tool will see it refuse to move.
        for (int needed : {1, 2, 10, 15, 27, 29, 34}) {
            player()->setItemUse(needed, EItemUseType_Used);
        }
    }

    // A point on the patient for a world point.
    Vec2 onPatient(const Vec2& world) const { return bench->patient->convertToNodeSpace(world); }

    // Compares the picture's position with the finger directly, as both are in the same
    // coordinates; the tolerance absorbs float rounding.
    bool followsFinger(const ItemWidget& tool) const {
        const Vec2 at = tool.getImage()->getPosition();
        return std::abs(at.x - finger.x) < 0.01f && std::abs(at.y - finger.y) < 0.01f;
    }
};

// --- reaching an ailment ---

struct ReachCase {
    int tool;
    // Hits the ailment still needs: 0 is cured, and -1 is one that is not counted down.
    int doneNum;
    EItemWidgetState state;
    const char* posted;  // the phase notification, or none
    bool follows;        // the finger still moves the tool afterwards
};

class ItemWidgetReachTest : public ItemWidgetTest, public ::testing::WithParamInterface<ReachCase> {};

// Drags one tool onto one ailment and checks four things: the state, the target, the single
// notification posted, and whether the finger still carries the tool.
TEST_P(ItemWidgetReachTest, EachKindOfToolLatchesItsOwnWay) {
    const ReachCase c = GetParam();
    // Without this a tool with an unused prerequisite would show a hint instead of following the
    // finger, and would never reach the ailment.
    useEveryPrerequisite();
    ItemWidget& tool = bench->addTool(c.tool);
    MonsterWidget* ailment = bench->addMonster(record(c.tool, c.doneNum), Vec2(100, 0));
    dragOnto(tool, ailment);
    EXPECT_EQ(tool.getState(), c.state);
    EXPECT_EQ(tool.getTarget(), ailment);
    // Goes through the six phase names, so a tool that posts the wrong one, or a second one
    // besides its own, fails too.
    for (const char* name : {NotifyName::ItemTargetTrigger, NotifyName::ItemTargetTriggerXianweijing,
                             NotifyName::ItemTargetBandAid, NotifyName::ItemTargetStop,
                             NotifyName::ItemTargetMax, NotifyName::ShowSwitchForMachine}) {
        EXPECT_EQ(bench->postedCount(name), c.posted != nullptr && std::string(c.posted) == name ? 1 : 0)
            << name;
    }
    // A small move after latching separates the tools the finger still carries from those that
    // have let go of it.
    moveFinger(finger + Vec2(0, 40));
    EXPECT_EQ(followsFinger(tool), c.follows);
}

// The state alone does not tell whether a tool is carried: tools 0 and 5 both rest after reaching,
// yet 0 follows the finger and 5 does not. The number becomes the test's name, and gtest needs
// unique names, so a tool can have one row.
INSTANTIATE_TEST_SUITE_P(
    ByTool, ItemWidgetReachTest,
    ::testing::Values(ReachCase{0, 1, ITEM_STATE_REST, NotifyName::ItemTargetTrigger, true},
                      ReachCase{4, 3, ITEM_STATE_ANCHORED, NotifyName::ItemTargetTrigger, false},
                      ReachCase{5, 1, ITEM_STATE_REST, NotifyName::ItemTargetBandAid, false},
                      ReachCase{6, 1, ITEM_STATE_ANCHORED, NotifyName::ItemTargetTrigger, false},
                      ReachCase{8, 1, ITEM_STATE_ANCHORED, NotifyName::ItemTargetTriggerXianweijing, false},
                      ReachCase{15, 1, ITEM_STATE_ACTING, NotifyName::ItemTargetStop, false},
                      ReachCase{16, 1, ITEM_STATE_ACTING, NotifyName::ItemTargetStop, false},
                      ReachCase{18, 1, ITEM_STATE_ACTING, NotifyName::ItemTargetStop, false},
                      ReachCase{22, -1, ITEM_STATE_REST, NotifyName::ShowSwitchForMachine, false},
                      ReachCase{27, 1, ITEM_STATE_ACTING, NotifyName::ItemTargetMax, false},
                      ReachCase{29, 1, ITEM_STATE_ACTING, nullptr, false},
                      ReachCase{2, 3, ITEM_STATE_HITTING, nullptr, true},
                      ReachCase{9, 3, ITEM_STATE_HITTING, nullptr, true}),
    [](const auto& info) { return "Tool" + std::to_string(info.param.tool); });

// Ailments placed around the sponge's working rectangle at its home (picture 120 x 120 at
// (100, 120): the rectangle is (50, 70) to (130, 150)), each with its count; the target expected.
struct TieCase {
    const char* name;
    std::vector<std::pair<Vec2, int>> ailments;  // world point, DoneNum
    int target;                                  // index, or -1 for none
    EItemWidgetState state;
};

class ItemWidgetTieTest : public ItemWidgetTest, public ::testing::WithParamInterface<TieCase> {};

// Ailments are added in the order of the case, and that order decides between several in reach,
// not their distance from the tool.
TEST_P(ItemWidgetTieTest, TheFirstAddedAilmentStillTakingHitsIsTheTarget) {
    const TieCase& c = GetParam();
    ItemWidget& sponge = bench->addTool(2);
    std::vector<MonsterWidget*> added;
    int id = 1;
    for (const auto& [point, doneNum] : c.ailments) {
        // Each ailment gets an id of its own. The case gives world points, while addMonster places
        // the ailment in the patient's space, hence the conversion.
        added.push_back(bench->addMonster(record(2, doneNum, id++), onPatient(point)));
    }
    press(worldCentre(sponge.getImage()));
    // A move to the point where the finger already is: the press alone picks the tool up, and the
    // move runs the reach test without shifting the rectangle.
    moveFinger(finger);  // the reach is tested where the tool stands
    EXPECT_EQ(sponge.getTarget(), c.target >= 0 ? added[c.target] : nullptr);
    EXPECT_EQ(sponge.getState(), c.state);
}

// Worked against (50, 70) to (130, 150): (90, 110) and (100, 120) are inside, (130, 150) lies on
// the corner and counts, x = 130.5 and x = 49.5 are out. A cured ailment gives way to one that
// still takes hits; alone it becomes the target, but the tool stays held and does not hit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemWidgetTieTest,
    ::testing::Values(
        TieCase{"TwoInReach", {{Vec2(90, 110), 3}, {Vec2(100, 120), 3}}, 0, ITEM_STATE_HITTING},
        TieCase{"CuredOneIsSkipped", {{Vec2(90, 110), 0}, {Vec2(100, 120), 3}}, 1, ITEM_STATE_HITTING},
        TieCase{"CuredOneAloneIsTargetButNotHit", {{Vec2(90, 110), 0}}, 0, ITEM_STATE_HELD},
        TieCase{"UncountedIsInReach", {{Vec2(90, 110), -1}}, 0, ITEM_STATE_HITTING},
        TieCase{"OnTheCornerCounts", {{Vec2(130, 150), 3}}, 0, ITEM_STATE_HITTING},
        TieCase{"JustOutside", {{Vec2(130.5f, 150), 3}, {Vec2(49.5f, 100), 3}}, -1, ITEM_STATE_HELD}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemWidgetTest, TheFingerMovesTheToolOnlyWithinItsAreaUnlessTheAreaIsEmpty) {
    ItemWidget& sponge = bench->addTool(2);
    dragTo(sponge, Vec2(700, 1000));
    // The limits are origin plus size: 10 + 620 = 630 and 10 + 940 = 950, so a finger at (700,
    // 1000) leaves the tool at that corner.
    EXPECT_EQ(sponge.getImage()->getPosition(), Vec2(630, 950));  // {10, 10, 620, 940}
    lift();
    advance(0.7f);
    EXPECT_EQ(sponge.getImage()->getPosition(), sponge.getOriginalPos());

    // A width of 0 makes the area empty, which lifts the limit altogether. The record is changed
    // after the tool was made, so the range has to be read at the drag and not copied at the
    // start.
    itemRecord(2)->MoveRange = eng::Rect(10, 10, 0, 940);
    dragTo(sponge, Vec2(700, 1000));
    EXPECT_EQ(sponge.getImage()->getPosition(), Vec2(700, 1000));
}

// A tool let go flies home; caught on the way, it stays where the finger took it and follows the
// finger from there, its armature with it, and flies home again from where it is let go. (The frame
// that handles the touch has already moved it one step: the screen updates before input.)
TEST_F(ItemWidgetTest, AToolCaughtFlyingHomeStaysUnderTheFinger) {
    ItemWidget& sponge = bench->addTool(2);
    const Vec2 home = sponge.getOriginalPos();
    dragTo(sponge, Vec2(400, 600));
    lift();
    // Short enough to catch the tool in flight. The assertion on the distance guards this: a tool
    // already home would make the rest of the test prove nothing.
    advance(0.1f);
    const Vec2 seen = sponge.getImage()->getPosition();
    ASSERT_GT(seen.distance(home), 100.0f) << "still on its way";
    press(worldCentre(sponge.getImage()));
    const Vec2 caught = sponge.getImage()->getPosition();
    // The touch frame may carry the tool one step further, so up to a quarter of the remaining way
    // is allowed; a jump home would exceed it.
    EXPECT_LT(caught.distance(seen), 0.25f * seen.distance(home)) << "no jump on the touch";
    moveFinger(finger + Vec2(10, -30));
    // The tool keeps its place relative to the finger: moving the finger by (10, -30) moves the
    // tool by the same amount.
    EXPECT_LT(sponge.getImage()->getPosition().distance(caught + Vec2(10, -30)), 0.01f);
    advance(0.6f);  // the flight home is over: nothing pulls the tool from the finger
    EXPECT_LT(sponge.getImage()->getPosition().distance(caught + Vec2(10, -30)), 0.01f);
    ASSERT_NE(sponge.getArmature(), nullptr);
    // The armature is placed separately from the picture, so it is checked on its own, both here
    // and after the flight home.
    EXPECT_LT(sponge.getArmature()->getPosition().distance(sponge.getImage()->getPosition()), 0.01f);
    lift();
    advance(0.7f);
    EXPECT_EQ(sponge.getImage()->getPosition(), home);
    EXPECT_EQ(sponge.getArmature()->getPosition(), home);
}

// --- prerequisites ---

struct PrerequisiteCase {
    int tool;
    // The tool that must be used first; its hint is the one shown.
    int needs;
    // The names differ by place: tools 31 and 35 post the Xianweijing pair, the others the plain
    // pair.
    const char* show;
    const char* hide;
};

class ItemWidgetPrerequisiteTest : public ItemWidgetTest,
                                   public ::testing::WithParamInterface<PrerequisiteCase> {};

// Two passes over the same tool. First the needed tool is unused: the drag posts the hint and does
// not move the tool. Then the needed tool is marked used, and the same drag works without a new
// hint.
TEST_P(ItemWidgetPrerequisiteTest, AToolPickedUpBeforeItsPrerequisiteShowsThatToolsHint) {
    const PrerequisiteCase c = GetParam();
    // The two tools stand 200 apart, so that the press picks up the intended one.
    ItemWidget& tool = bench->addTool(c.tool, Vec2(100, 120));
    ItemWidget& needed = bench->addTool(c.needs, Vec2(300, 120));
    dragTo(tool, Vec2(200, 300));
    EXPECT_EQ(bench->postedCount(c.show), 1);
    EXPECT_EQ(player()->getTipItemID(), c.needs);
    EXPECT_TRUE(needed.getImage()->getChildren().front()->isVisible());  // its hint
    EXPECT_FALSE(followsFinger(tool));
    lift();
    EXPECT_EQ(bench->postedCount(c.hide), 1);
    advance(0.7f);
    EXPECT_EQ(tool.getImage()->getPosition(), tool.getOriginalPos());

    player()->setItemUse(c.needs, EItemUseType_Used);
    dragTo(tool, Vec2(200, 300));
    // Still 1, the count from the first drag: the second drag posted no hint.
    EXPECT_EQ(bench->postedCount(c.show), 1);
    EXPECT_TRUE(followsFinger(tool));
    lift();
    EXPECT_EQ(bench->postedCount(c.hide), 2);  // posted at every release
}

INSTANTIATE_TEST_SUITE_P(
    Table, ItemWidgetPrerequisiteTest,
    ::testing::Values(
        PrerequisiteCase{3, 2, NotifyName::showItemTips, NotifyName::hideItemTips},
        PrerequisiteCase{15, 1, NotifyName::showItemTips, NotifyName::hideItemTips},
        PrerequisiteCase{16, 15, NotifyName::showItemTips, NotifyName::hideItemTips},
        PrerequisiteCase{29, 27, NotifyName::showItemTips, NotifyName::hideItemTips},
        PrerequisiteCase{30, 29, NotifyName::showItemTips, NotifyName::hideItemTips},
        PrerequisiteCase{31, 10, NotifyName::showItemTipsXianweijing, NotifyName::hideItemTipsXianweijing},
        PrerequisiteCase{35, 34, NotifyName::showItemTipsXianweijing, NotifyName::hideItemTipsXianweijing}),
    [](const auto& info) { return "Tool" + std::to_string(info.param.tool); });

TEST_F(ItemWidgetTest, HintsBobOnTheToolAndGoWhenHidden) {
    ItemWidget& scanner = bench->addTool(26);  // its hand bobs from the start
    eng::Node* hand = scanner.getImage()->getChildren().front();
    EXPECT_TRUE(hand->isVisible());
    // The bobbing is an action on the hand under a fixed tag. Hiding has to stop that action as
    // well as hide the hand, which the count of running actions checks.
    EXPECT_NE(hand->getActionByTag(100003), nullptr);
    scanner.hideTips();
    EXPECT_FALSE(hand->isVisible());
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
}

// --- hits ---

struct HitAnimationCase {
    // Counts the ailments present when the scissors reach the first, that one included.
    int ailments;
    const char* movement;
};

class ItemWidgetScissorsTest : public ItemWidgetTest,
                               public ::testing::WithParamInterface<HitAnimationCase> {};

// The movement is chosen on reaching, from the number of threads still there: 3 play Ani_hit, 2
// play Ani_hit2 and the last one Ani_hit3.
TEST_P(ItemWidgetScissorsTest, TheScissorsCutByHowManyThreadsAreLeft) {
    const HitAnimationCase c = GetParam();
    ItemWidget& scissors = bench->addTool(27);
    std::vector<MonsterWidget*> threads;
    for (int i = 0; i < c.ailments; ++i) {
        // The threads are 60 apart and have ids 1, 2 and so on, so each is an ailment of its own
        // under the same tool.
        threads.push_back(bench->addMonster(record(27, 1, i + 1, "ail_snip.png"), Vec2(60.0f * i, 0)));
    }
    dragOnto(scissors, threads.front());
    EXPECT_EQ(movementOf(scissors), c.movement);
}

INSTANTIATE_TEST_SUITE_P(ByThreadsLeft, ItemWidgetScissorsTest,
                         ::testing::Values(HitAnimationCase{1, "Ani_hit3"}, HitAnimationCase{2, "Ani_hit2"},
                                           HitAnimationCase{3, "Ani_hit"}),
                         [](const auto& info) { return std::to_string(info.param.ailments) + "Left"; });

TEST_F(ItemWidgetTest, ALoopingToolHeldStillOnItsAilmentKeepsCuringIt) {
    ItemWidget& laser = bench->addTool(10);
    MonsterWidget* spot = bench->addMonster(record(10, 3), Vec2(100, 0));
    dragOnto(laser, spot);
    EXPECT_EQ(movementOf(laser), "Ani_hit");
    // A loop lasts about half a second and ends in a hit: one after 0.55 s, three after 1.55 s,
    // which takes the count from 3 to 0 without moving the finger.
    advance(0.55f);  // one loop: one hit
    EXPECT_EQ(spot->getRemaining(), 2);
    advance(1.0f);
    EXPECT_EQ(spot->getRemaining(), 0);
    // Time for the cured ailment to go. The tool is marked used once its last ailment has left the
    // list.
    advance(0.6f);
    EXPECT_TRUE(laser.getMonsters().empty());
    EXPECT_EQ(player()->getItemUse(10), EItemUseType_Used);
}

TEST_F(ItemWidgetTest, RubbingALoopingToolDoesNotRestartItsLoop) {
    ItemWidget& laser = bench->addTool(10);
    MonsterWidget* spot = bench->addMonster(record(10, 3), Vec2(100, 0));
    dragOnto(laser, spot);
    const Vec2 on = finger;
    // Moves 3 units to either side, which keeps the spot in reach. If a move restarted the loop,
    // its end would never come and the count would stay at 3; the limit of 100 moves makes that a
    // failure instead of an endless loop.
    for (int i = 0; i < 100 && spot->getRemaining() > 0; ++i) {
        moveFinger(on + Vec2(i % 2 == 0 ? 3.0f : -3.0f, 0));
    }
    EXPECT_EQ(spot->getRemaining(), 0);
}

TEST_F(ItemWidgetTest, ALoopingToolMovedOffItsAilmentStopsCounting) {
    ItemWidget& laser = bench->addTool(10);
    MonsterWidget* spot = bench->addMonster(record(10, 3), Vec2(100, 0));
    dragOnto(laser, spot);
    moveFinger(finger + Vec2(0, 200));
    // Long enough for the three hits that would have cured the spot, so a count that went on after
    // leaving would show.
    advance(2.0f);
    EXPECT_EQ(spot->getRemaining(), 3);
}

TEST_F(ItemWidgetTest, ARubbingToolReportsOneHitPerAnimationAndThenNeedsTheFingerToMove) {
    ItemWidget& sponge = bench->addTool(2);
    MonsterWidget* dirt = bench->addMonster(record(2, 3, 1, "wugou_10a.png"), Vec2(100, 0));
    dragOnto(sponge, dirt);
    // 32 frames are about 0.53 s, so a second hit would nearly fit into this second and surely
    // into the next. The count still drops just once, because the tool waits in
    // ITEM_STATE_HIT_REPORTED.
    advance(1.0f);  // the 32-frame hit ends once
    EXPECT_EQ(dirt->getRemaining(), 2);
    EXPECT_EQ(sponge.getState(), ITEM_STATE_HIT_REPORTED);
    advance(1.0f);
    EXPECT_EQ(dirt->getRemaining(), 2);
    // Two units are enough to start the next hit; the tool need not leave the ailment first.
    moveFinger(finger + Vec2(2, 0));
    EXPECT_EQ(sponge.getState(), ITEM_STATE_HITTING);
    advance(0.6f);
    EXPECT_EQ(dirt->getRemaining(), 1);
}

struct ParticleCase {
    int tool;
    // The tag under which the particle hangs on the tool's picture.
    int tag;
};

class ItemWidgetParticleTest : public ItemWidgetTest, public ::testing::WithParamInterface<ParticleCase> {};

TEST_P(ItemWidgetParticleTest, TheHitOfASprayOrLaserAddsItsOneParticle) {
    const ParticleCase c = GetParam();
    useEveryPrerequisite();
    ItemWidget& tool = bench->addTool(c.tool);
    dragOnto(tool, bench->addMonster(record(c.tool, 3), Vec2(100, 0)));
    // A missing child gives null, and dynamic_cast keeps it null, so both no particle and a node
    // of another type under the tag fail here.
    EXPECT_NE(dynamic_cast<eng::ParticleSystem*>(tool.getImage()->getChildByTag(c.tag)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ByTool, ItemWidgetParticleTest,
                         ::testing::Values(ParticleCase{9, 100014}, ParticleCase{10, 100017},
                                           ParticleCase{11, 100017}, ParticleCase{33, 100015},
                                           ParticleCase{34, 100018}, ParticleCase{36, 100016}),
                         [](const auto& info) { return "Tool" + std::to_string(info.param.tool); });

// --- anchored tools ---

TEST_F(ItemWidgetTest, SyringeAnchorsShowsItsArrowAndCuresOnTheSecondTouch) {
    ItemWidget& syringe = bench->addTool(7);
    MonsterWidget* dot = bench->addMonster(record(7, 1, 1, "ail_dot.png", 510), Vec2(100, 0));
    dragOnto(syringe, dot);
    EXPECT_EQ(syringe.getState(), ITEM_STATE_ANCHORED);
    EXPECT_EQ(bench->phase, 1);
    EXPECT_TRUE(dot->getArmature()->isVisible());  // held over its ailments, they animate
    lift();
    advance(0.6f);
    // Letting go of an anchored tool does not send it home. It settles at the ailment's world
    // point, shifted by its configured offset.
    const Vec2 expected = worldPoint(dot) + syringe.getItem()->ConfigPos;
    EXPECT_NEAR(syringe.getImage()->getPositionX(), expected.x, 0.5f);
    EXPECT_NEAR(syringe.getImage()->getPositionY(), expected.y, 0.5f);
    EXPECT_EQ(bench->expressions, std::vector<ERoleExpression>{ERoleExpression_Hurt});
    EXPECT_EQ(played(RES_SOUND_ID_BOY_SAD), 1);
    eng::ImageView* upArrow = arrowOf(syringe);
    ASSERT_NE(upArrow, nullptr);
    EXPECT_TRUE(upArrow->isVisible());  // the trigger animation ended: touch again
    EXPECT_NE(upArrow->getNumberOfRunningActions(), 0u);

    // The second touch. It hides the arrow and starts the hit, which the first touch had just
    // prepared.
    tapTool(syringe);
    EXPECT_FALSE(upArrow->isVisible());
    EXPECT_EQ(syringe.getState(), ITEM_STATE_ACTING);
    EXPECT_EQ(movementOf(syringe), "Ani_hit");
    // 50 frames are about 0.83 s, so the hit has ended and posted here, while the ailment goes on
    // fading until about 1.33 s. The next 0.5 s carry the test past that, and the ailment can be
    // looked up as gone.
    advance(1.0f);  // the 50-frame hit, then the 0.5 s fade
    EXPECT_TRUE(bench->posted(NotifyName::ItemTargetNormal));
    advance(0.5f);
    EXPECT_EQ(eng::Widget::seekByName(bench, "Monster_7_1"), nullptr);
    EXPECT_TRUE(syringe.getMonsters().empty());
    EXPECT_EQ(player()->getItemUse(7), EItemUseType_Used);
    EXPECT_EQ(played(RES_SOUND_ID_ITEM_COMPLETE), 1);
    // The flight home starts after the cure; the tool rests again when it is over.
    advance(0.6f);
    EXPECT_EQ(syringe.getImage()->getPosition(), syringe.getOriginalPos());
    EXPECT_EQ(syringe.getState(), ITEM_STATE_REST);
}

TEST_F(ItemWidgetTest, TheCuffActsAgainWithoutReanchoringWhileHitsAreLeft) {
    ItemWidget& cuff = bench->addTool(17);
    // Asked before an ailment is added: a tool without ailments answers 3. The same 3 comes back
    // below, after the last hit has removed the ailment.
    EXPECT_EQ(cuff.GetMonsterDoneNum(), 3);
    MonsterWidget* arm = bench->addMonster(record(17, 3, 1, "ail_armband.png", 510), Vec2(100, 0));
    dragOnto(cuff, arm);
    lift();
    advance(0.5f);
    // Three squeezes leave 2, 1 and 0 hits. While some are left the cuff stays on the arm in the
    // acting state, so a tap is enough and no new drag is needed.
    for (int left = 2; left >= 0; --left) {
        tapTool(cuff);
        EXPECT_NE(bench->patient->getNumberOfRunningActions(), 0u);  // the patient's arm pulses
        // 64 frames are about 1.07 s; with the 2 s of settling that makes 3.07 s, just under this
        // wait.
        advance(3.2f);  // the 64-frame squeeze, then 2 s of settling
        EXPECT_EQ(cuff.GetMonsterDoneNum(), left == 0 ? 3 : left);
        EXPECT_EQ(cuff.getState(), left == 0 ? ITEM_STATE_REST : ITEM_STATE_ACTING);
    }
    EXPECT_EQ(player()->getItemUse(17), EItemUseType_Used);
    EXPECT_EQ(played(RES_SOUND_ID_BOY_SAD), 3);  // it hurts at every squeeze
}

TEST_F(ItemWidgetTest, ThePlasterTakesItsPoseForTheHitAndDropsItOnRelease) {
    // The plaster needs tool 15 to be used first; without this line the drag would end in a hint.
    player()->setItemUse(15, EItemUseType_Used);
    ItemWidget& plaster = bench->addTool(16);
    // Size, angle and mirroring are given before the drag and applied with the hit. Mirroring
    // turns the sign of the horizontal scale alone: -0.8 across, 0.8 up.
    plaster.setShigaoSize(0.8f, 30.0f, true);
    dragOnto(plaster, bench->addMonster(record(16, 1, 1, "ail_sore.png", 510), Vec2(100, 0)));
    eng::Armature* armature = plaster.getArmature();
    EXPECT_EQ(movementOf(plaster), "Ani_hit_shigao");
    EXPECT_FLOAT_EQ(armature->getRotation(), 30.0f);
    EXPECT_FLOAT_EQ(armature->getScaleX(), -0.8f);
    EXPECT_FLOAT_EQ(armature->getScaleY(), 0.8f);
    lift();
    // 96 frames are 1.6 s; with the 6 s wait that makes 7.6 s. The armature must be back to scale
    // 1 and angle 0, or the pose would carry over into the tool's next use.
    advance(7.7f);  // the 96-frame hit, the 6 s wait, then the release
    EXPECT_EQ(eng::Widget::seekByName(bench, "Monster_16_1"), nullptr);
    EXPECT_FLOAT_EQ(armature->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(armature->getRotation(), 0.0f);
}

TEST_F(ItemWidgetTest, TheFilmParksAsideWhileItsAilmentFadesAndPostsTheInsideViewsNameOnlyAtTheCure) {
    ItemWidget& film = bench->addTool(20);
    MonsterWidget* patch = bench->addMonster(record(20, 1, 1, "ail_patch.png"), Vec2(100, 0));
    dragOnto(film, patch);
    EXPECT_TRUE(bench->posted(NotifyName::ItemTargetTriggerXianweijing));
    lift();
    advance(0.5f);
    tapTool(film);
    // 42 frames are 0.7 s. The hit's end posts the plain name, but the patch is not cured yet.
    advance(0.8f);  // the 42-frame hit ends
    // The plain name: the screen takes its tools back while the film still works.
    EXPECT_TRUE(bench->posted(NotifyName::ItemTargetNormal));
    EXPECT_FALSE(bench->posted(NotifyName::ItemTargetNormalXianweijing));
    // Parked 200 to the left of its home, out of the way until the patch has faded.
    EXPECT_EQ(film.getImage()->getPosition(), film.getOriginalPos() - Vec2(200, 0));
    // The cure comes about 6.7 s after the tap (0.7 + 3 + 3) and this wait ends at 6.9 s. The
    // inside view's name must not be posted before then.
    advance(6.1f);  // 3 s wait and 3 s fade, then the next frame
    EXPECT_TRUE(bench->posted(NotifyName::ItemTargetNormalXianweijing));
    EXPECT_EQ(film.getState(), ITEM_STATE_REST);
    advance(0.6f);
    EXPECT_EQ(film.getImage()->getPosition(), film.getOriginalPos());
}

struct ActingEndCase {
    int tool;
    bool anchored;    // acts on the second touch
    const char* end;  // what the end of its hit posts when the ailment has no hits left
};

class ItemWidgetActingEndTest : public ItemWidgetTest, public ::testing::WithParamInterface<ActingEndCase> {};

TEST_P(ItemWidgetActingEndTest, TheEndOfTheHitGivesTheToolsBackToTheScreenOrView) {
    const ActingEndCase c = GetParam();
    useEveryPrerequisite();
    ItemWidget& tool = bench->addTool(c.tool);
    // One hit is the whole ailment, so the end of the hit is the case in which no hits are left.
    dragOnto(tool, bench->addMonster(record(c.tool, 1), Vec2(100, 0)));
    lift();
    // An anchored tool first needs time to settle on its ailment, then the second tap; the others
    // are already acting from the drag.
    if (c.anchored) {
        advance(0.5f);
        tapTool(tool);
    }
    // 180 frames are 3 s, so this wait covers the hit of whichever tool the row names.
    advance(3.1f);  // the longest hit is the thermometer's 180 frames
    // Held as a string, so that the names are compared by their text and not by pointer, and a row
    // without a name is never compared as null.
    const std::string end = c.end != nullptr ? c.end : "";
    EXPECT_EQ(bench->postedCount(NotifyName::ItemTargetNormal), end == NotifyName::ItemTargetNormal ? 1 : 0);
    EXPECT_EQ(bench->postedCount(NotifyName::ItemTargetNormalXianweijing),
              end == NotifyName::ItemTargetNormalXianweijing ? 1 : 0);
}

// Tools 8 and 12 post the inside view's name and 7, 18 and 28 the plain one. Tool 29 posts
// neither.
INSTANTIATE_TEST_SUITE_P(ByTool, ItemWidgetActingEndTest,
                         ::testing::Values(ActingEndCase{8, true, NotifyName::ItemTargetNormalXianweijing},
                                           ActingEndCase{12, true, NotifyName::ItemTargetNormalXianweijing},
                                           ActingEndCase{7, true, NotifyName::ItemTargetNormal},
                                           ActingEndCase{18, false, NotifyName::ItemTargetNormal},
                                           ActingEndCase{28, false, NotifyName::ItemTargetNormal},
                                           ActingEndCase{29, false, nullptr}),
                         [](const auto& info) { return "Tool" + std::to_string(info.param.tool); });

TEST_F(ItemWidgetTest, TheDisinfectantPointsToTheLampWhileTheLampIsUnused) {
    // The lamp is left unused on purpose, as that is what brings up the hint. It also has to be on
    // the bench, because the hint is shown on its picture.
    ItemWidget& lamp = bench->addTool(29, Vec2(300, 120));
    ItemWidget& disinfectant = bench->addTool(28);
    dragOnto(disinfectant, bench->addMonster(record(28, 1, 1, "ail_scrape.png"), Vec2(100, 0)));
    advance(0.6f);
    // This hint comes after the disinfectant has done its hit, unlike a prerequisite's, which
    // stops the tool at pick-up.
    EXPECT_TRUE(bench->posted(NotifyName::showItemTips));
    EXPECT_EQ(player()->getTipItemID(), 29);
    EXPECT_TRUE(lamp.getImage()->getChildren().front()->isVisible());
}

TEST_F(ItemWidgetTest, AMachineParksOnItsSpotUntilTheSwitchSendsItHome) {
    ItemWidget& machine = bench->addTool(22);
    MonsterWidget* spot = bench->addMonster(record(22, -1, 1, "ail_glow.png", 510), Vec2(100, 0));
    // Hidden so that the armature is what shows the spot: visible while the machine is parked,
    // hidden again once it has gone home.
    spot->getPicture()->setVisible(false);
    dragOnto(machine, spot);
    EXPECT_EQ(bench->phase, 2);
    EXPECT_EQ(recorder->callsOf("stopEffect").size(), 1u);  // its touch loop stops as the switch appears
    lift();                                                 // dropped: the switch has the touch now
    advance(0.6f);
    // Parked exactly on the ailment. Lifting the finger does not send it home, because the tool is
    // waiting for the switch.
    EXPECT_EQ(machine.getImage()->getPosition(), worldPoint(spot));
    EXPECT_TRUE(spot->getArmature()->isVisible());
    // A count of -1 is left as it is, so the machine's ailment is never used up by hits.
    EXPECT_EQ(spot->getRemaining(), -1);

    // Called directly in place of the switch. This release, unlike the one by the finger, sends
    // the machine home.
    machine.TouchEnd();  // the switch was thrown
    advance(0.6f);
    EXPECT_EQ(machine.getImage()->getPosition(), machine.getOriginalPos());
    EXPECT_TRUE(machine.getImage()->getChildren().front()->isVisible());  // its hand bobs again
    EXPECT_FALSE(spot->getArmature()->isVisible());
}

// --- tray tools ---

TEST_F(ItemWidgetTest, TweezersCarryASplinterOntoTheSmallTray) {
    ItemWidget& tweezers = bench->addTool(0);
    MonsterWidget* splinter = bench->addMonster(record(0, 1, 1, "ail_splinter.png", 0, 2), Vec2(100, 0));
    dragOnto(tweezers, splinter);
    EXPECT_EQ(bench->trayMoves, std::vector<bool>{true});
    // The ailment's own picture is moved onto the tool under BUSY_TAG, not copied, so the ailment
    // is without it until it is handed back or cured.
    EXPECT_EQ(tweezers.getImage()->getChildByTag(MonsterWidget::BUSY_TAG), splinter->getPicture());
    EXPECT_TRUE(splinter->getPicture()->isVisible());
    advance(0.3f);  // the pick-up

    // Reaching the tray with the finger still down is enough to start the hit; no release is
    // needed.
    glide(worldCentre(bench->smallTray));
    EXPECT_EQ(tweezers.getState(), ITEM_STATE_ACTING);
    // Asserted before the last child is read, as an empty tray has none to return.
    ASSERT_EQ(bench->smallTray->getChildrenCount(), 1u);
    const eng::Node* copy = bench->smallTray->getChildren().back();
    const eng::Size tray = bench->smallTray->getContentSize();
    // The copy lies its own unscaled width to the right of the tray's middle, although it is drawn
    // at half size.
    EXPECT_EQ(copy->getPosition(),
              Vec2(tray.width / 2 + copy->getContentSize().width, tray.height / 2));  // Flag 2
    EXPECT_FLOAT_EQ(copy->getScale(), 0.5f);
    // 24 frames are 0.4 s, which leaves time for the cure and for the frame in which the tool
    // hands things back.
    advance(0.5f);  // the 24-frame hit, the cure, and its hand-back a frame later
    EXPECT_EQ(eng::Widget::seekByName(bench, "Monster_0_1"), nullptr);
    EXPECT_TRUE(tweezers.getMonsters().empty());
    EXPECT_EQ(player()->getItemUse(0), EItemUseType_Used);
    EXPECT_FALSE(bench->smallTray->isVisible());
    EXPECT_EQ(tweezers.getImage()->getChildByTag(MonsterWidget::BUSY_TAG), nullptr);
    lift();
}

TEST_F(ItemWidgetTest, ASplinterReleasedAwayFromTheTrayGoesBackToItsAilment) {
    ItemWidget& tweezers = bench->addTool(0);
    MonsterWidget* splinter = bench->addMonster(record(0, 1, 1, "ail_splinter.png"), Vec2(100, 0));
    dragOnto(tweezers, splinter);
    // 100 units up, clear of the tray, so the release happens while the splinter is still being
    // carried.
    glide(finger + Vec2(0, 100));
    lift();
    // The picture returns to its ailment and to that ailment's origin. Left on the tool, it would
    // fly home with the tweezers while the ailment still needs its hit.
    EXPECT_EQ(splinter->getPicture()->getParent(), splinter);
    EXPECT_EQ(splinter->getPicture()->getPosition(), Vec2::ZERO);
    EXPECT_TRUE(bench->posted(NotifyName::ItemTargetNormal));
    EXPECT_EQ(bench->phase, 0);
    EXPECT_EQ(splinter->getRemaining(), 1);
    // The tray came in with the pick-up and was sent away again by the release.
    EXPECT_EQ(bench->trayMoves, (std::vector<bool>{true, false}));
}

TEST_F(ItemWidgetTest, ATrayToolOnAnAilmentWithoutPictureCarriesNothing) {
    ItemWidget& tweezers = bench->addTool(0);
    // The name "null" gives an ailment without a picture, so there is nothing to carry.
    MonsterWidget* ghost = bench->addMonster(record(0, 1, 1, "null"), Vec2(100, 0));
    dragOnto(tweezers, ghost);
    EXPECT_EQ(tweezers.getImage()->getChildByTag(MonsterWidget::BUSY_TAG), nullptr);
    glide(worldCentre(bench->smallTray));
    advance(1.0f);
    lift();
    EXPECT_EQ(bench->smallTray->getChildrenCount(), 0u);
    // Without a carried picture the tray does not start a hit, so the ailment is neither cured nor
    // removed, and the tool simply comes to rest.
    EXPECT_EQ(tweezers.getMonsters().size(), 1u);
    EXPECT_EQ(tweezers.getState(), ITEM_STATE_REST);
}

// --- the band-aid ---

TEST_F(ItemWidgetTest, TheBandAidWaitsForTheChooserThenSticksAndMakesThePatientHappy) {
    ItemWidget& bandAid = bench->addTool(5);
    MonsterWidget* cut = bench->addMonster(record(5, 1, 1, "ail_cut.png"), Vec2(100, 0));
    dragOnto(bandAid, cut);
    EXPECT_EQ(bench->phase, 4);
    EXPECT_EQ(bandAid.getArmature()->getOpacity(), 0);  // hidden while the chooser is open
    lift();
    // Posted here in place of the chooser. The band-aid acts on this choice and not on the release
    // before it.
    eng::NotificationCenter::getInstance()->postNotification(NotifyName::SetBandAidImg);
    // The chosen plaster becomes a child of the cut's picture, so it stays there while the tool
    // itself leaves.
    ASSERT_EQ(cut->getPicture()->getChildrenCount(), 1u);
    EXPECT_EQ(bandAid.getImage()->getPosition(), bandAid.getOriginalPos() - Vec2(200, 0));
    advance(0.6f);
    EXPECT_EQ(bandAid.getImage()->getPosition(), bandAid.getOriginalPos());
    // 0.6 + 6 = 6.6 s since the choice, just past the 6 s of sticking and the 0.5 s fade.
    advance(6.0f);  // stuck for 6 s, faded in 0.5 s
    EXPECT_EQ(eng::Widget::seekByName(bench, "Monster_5_1"), nullptr);
    EXPECT_EQ(played(RES_SOUND_ID_BOY_HAPPY), 1);
    EXPECT_EQ(player()->getItemUse(5), EItemUseType_Used);
}

// --- sounds and the patient ---

TEST_F(ItemWidgetTest, ALoopingTouchSoundIsTrackedUntilTheToolIsReleased) {
    ItemWidget& laser = bench->addTool(10);
    // No ailment is involved: picking the tool up is enough to start its loop, and letting go ends
    // it.
    press(worldCentre(laser.getImage()));
    const auto effects = recorder->callsOf("playEffect");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_TRUE(effects[0].loop);
    EXPECT_NE(effects[0].path.find(SoundMapping::getSoundPath(RES_SOUND_ID_JIGUANG)), std::string::npos);
    lift();
    const auto stops = recorder->callsOf("stopEffect");
    ASSERT_EQ(stops.size(), 1u);
    // Stopping by handle ends this very sound, so the handle must be the one its start returned.
    EXPECT_EQ(stops[0].handle, effects[0].handle);
}

TEST_F(ItemWidgetTest, TheThermometersLoopStopsAtItsFrameEvent) {
    ItemWidget& thermometer = bench->addTool(18);
    dragOnto(thermometer, bench->addMonster(record(18, 1, 1, "ail_fever.png", 510), Vec2(100, 0)));
    const auto effects = recorder->callsOf("playEffect");
    // The drag may record other sounds first, so the last one is taken as the thermometer's loop.
    ASSERT_FALSE(effects.empty());
    EXPECT_TRUE(effects.back().loop);
    EXPECT_NE(effects.back().path.find(SoundMapping::getSoundPath(RES_SOUND_ID_TIWENJI)), std::string::npos);
    EXPECT_TRUE(recorder->callsOf("stopEffect").empty());
    advance(3.0f);  // the 180-frame hit carries "tiwenstop"
    // The finger was never lifted, so this stop comes from the animation's frame event and not
    // from a release.
    const auto stops = recorder->callsOf("stopEffect");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].handle, effects.back().handle);
}

struct VoiceCase {
    int role;
    RES_SOUND_ID sad;
};

class ItemWidgetVoiceTest : public ItemWidgetTest, public ::testing::WithParamInterface<VoiceCase> {};

TEST_P(ItemWidgetVoiceTest, ThePatientCriesOutInItsRolesVoiceWhenTheNeedleGoesIn) {
    // Set before the needle is used, because the voice follows the player's current role.
    player()->setCurrRoleID(GetParam().role);
    ItemWidget& needle = bench->addTool(6);
    dragOnto(needle, bench->addMonster(record(6, 1, 1, "ail_dot.png"), Vec2(100, 0)));
    EXPECT_EQ(played(GetParam().sad), 1);
    EXPECT_EQ(bench->expressions, std::vector<ERoleExpression>{ERoleExpression_Hurt});
}

// Roles 0 and 3 cry out with the boy's voice, role 4 with the man's, and 1, 2 and 5 with the
// woman's.
INSTANTIATE_TEST_SUITE_P(
    ByRole, ItemWidgetVoiceTest,
    ::testing::Values(VoiceCase{0, RES_SOUND_ID_BOY_SAD}, VoiceCase{1, RES_SOUND_ID_WOMAN_SAD},
                      VoiceCase{2, RES_SOUND_ID_WOMAN_SAD}, VoiceCase{3, RES_SOUND_ID_BOY_SAD},
                      VoiceCase{4, RES_SOUND_ID_MAN_SAD}, VoiceCase{5, RES_SOUND_ID_WOMAN_SAD}),
    [](const auto& info) { return "Role" + std::to_string(info.param.role); });

struct DoneCase {
    int tool;
    // Whether the tool ends its own touch loop on reaching home.
    bool stopsItsSound;
};

class ItemWidgetDoneTest : public ItemWidgetTest, public ::testing::WithParamInterface<DoneCase> {};

TEST_P(ItemWidgetDoneTest, AUsedToolGlidingHomeMakesThePatientHappy) {
    const DoneCase c = GetParam();
    ItemWidget& machine = bench->addTool(c.tool);
    // Marked by hand, since no ailment is cured here. The happy expression on arrival belongs to a
    // tool that has been used.
    player()->setItemUse(c.tool, EItemUseType_Used);
    press(worldCentre(machine.getImage()));  // its touch sound loops
    // Sends the tool home by notification while the finger is still down, so a stopped sound
    // cannot come from a release.
    eng::NotificationCenter::getInstance()->postNotification(NotifyName::ItemMoveUP);
    advance(0.6f);
    EXPECT_EQ(bench->expressions, std::vector<ERoleExpression>{ERoleExpression_Happy});
    EXPECT_EQ(recorder->callsOf("stopEffect").size(), c.stopsItsSound ? 1u : 0u);
    EXPECT_EQ(machine.getImage()->getPosition(), machine.getOriginalPos());
}

// The X-ray machine keeps its sound: the screen stops it when its view closes.
INSTANTIATE_TEST_SUITE_P(Machines, ItemWidgetDoneTest,
                         ::testing::Values(DoneCase{24, true}, DoneCase{25, false}),
                         [](const auto& info) { return "Tool" + std::to_string(info.param.tool); });

// --- bad input ---

TEST_F(ItemWidgetTest, AToolWithoutPictureOrConfigurationStaysInertWithOneLogLine) {
    // Taken from the bench without addTool, so that init can be tried here with no picture; it
    // reports failure by returning false.
    ItemWidget& missing = bench->items[3];
    EXPECT_FALSE(missing.init(nullptr, static_cast<EGameItemType>(3)));
    ItemWidget unknown;
    // Clears what the first init may have logged, so that the count covers the unknown tool alone.
    logs.clear();
    EXPECT_FALSE(unknown.init(eng::ImageView::create("prop_niezi.png"), static_cast<EGameItemType>(40)));
    EXPECT_EQ(countLogs("tool 40"), 1);
    // Both failed tools go through the touch, target, hint and movement calls. Each call must
    // return without harm, leaving the state at rest and the count at 3, the answer of a tool
    // without ailments.
    for (ItemWidget* tool : {&missing, &unknown}) {
        tool->TouchBegin();
        tool->TouchMove();
        tool->TouchEnd();
        tool->TargetBegin();
        tool->TargetMove();
        tool->TargetEnd();
        tool->showTips();
        tool->hideTips();
        tool->moveUp();
        tool->bandAidEnd();
        tool->moveChuangketie();
        EXPECT_EQ(tool->GetMonsterDoneNum(), 3);
        EXPECT_EQ(tool->getState(), ITEM_STATE_REST);
    }
}

TEST_F(ItemWidgetTest, AToolWithoutArmatureWorksWithItsPictureAlone) {
    // Emptied before addTool, because the armature is made when the tool is set up.
    itemRecord(7)->AniID.clear();
    ItemWidget& syringe = bench->addTool(7);
    EXPECT_EQ(syringe.getArmature(), nullptr);
    MonsterWidget* dot = bench->addMonster(record(7, 1, 1, "ail_dot.png"), Vec2(100, 0));
    dragOnto(syringe, dot);
    EXPECT_EQ(syringe.getState(), ITEM_STATE_ANCHORED);
    // The picture stays opaque while anchored and acting, since there is no armature to be seen in
    // its place.
    EXPECT_EQ(syringe.getImage()->getOpacity(), 255);
    lift();
    advance(0.6f);
    tapTool(syringe);
    EXPECT_EQ(syringe.getState(), ITEM_STATE_ACTING);
    EXPECT_EQ(syringe.getImage()->getOpacity(), 255);
    // Without an armature there is no hit movement whose end could release the tool, so the
    // release is called here and the tool flies home from the acting state.
    syringe.TouchEnd();
    advance(0.7f);
    EXPECT_EQ(syringe.getImage()->getPosition(), syringe.getOriginalPos());
}

}  // namespace
