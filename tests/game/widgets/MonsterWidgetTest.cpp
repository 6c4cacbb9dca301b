#include "WidgetsTestEnv.h"
#include "render/SpriteFrameCache.h"

using eng::Vec2;

namespace {

class MonsterWidgetTest : public WidgetsTest {
protected:
    // An ailment of the sponge (tool 2), which the processes below are run for.
    MonsterWidget* ailment(int doneNum, const char* picture = "ail_spot.png", int aniID = 0, int flag = 0,
                           int id = 1) {
        // Tool 2 and the id make up the widget's name, so id 1 is found as "Monster_2_1". A test
        // with two ailments gives them different ids to tell them apart.
        return bench->addMonster(record(2, doneNum, id, picture, aniID, flag), Vec2(100, 0));
    }
    // The tool is added on the first call only; later calls return the same item, so a test may
    // take the reference before or after its first hit.
    ItemWidget& sponge() {
        if (bench->items[2].getItem() == nullptr) {
            bench->addTool(2);
        }
        return bench->items[2];
    }
    // Without a tool the sponge strikes, so ailments of other tools must pass theirs, and a hit
    // with no tool at all has to call onHitStart directly. The plain int allows numbers such as -1
    // or 25.
    void hit(MonsterWidget* m, int process, ItemWidget* tool = nullptr) {
        m->onHitStart(tool ? tool : &sponge(), static_cast<EGameItemHitProcessId>(process), false);
    }
    static eng::SpriteFrame* frame(const char* name) {
        return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
};

// --- hit processes and their counts ---

struct ProcessCase {
    int process;
    // Hits needed for the cure, given to the record as its starting count.
    int doneNum;
    float busy;      // how long one hit keeps the ailment busy
    float lastBusy;  // how long the last hit takes to the cure
};

class MonsterWidgetProcessTest : public MonsterWidgetTest,
                                 public ::testing::WithParamInterface<ProcessCase> {};

// With doneNum 3 the loop sees 2 and then 1 left, and the hit after it cures. With doneNum 1 the
// loop is skipped and the first hit is already the last.
TEST_P(MonsterWidgetProcessTest, EachHitCountsDownAndTheLastCuresTheAilmentOnce) {
    const ProcessCase c = GetParam();
    ItemWidget& tool = sponge();
    MonsterWidget* m = ailment(c.doneNum, "ail_spot.png", 510);
    bench->addMonster(record(2, 1, 2), Vec2(-100, 0));  // a second one keeps the tool busy
    for (int left = c.doneNum - 1; left >= 1; --left) {
        hit(m, c.process);
        // The extra 0.05 s carries the clock past the end of the busy time; a hit still inside it
        // would be lost and the count would stay behind.
        advance(c.busy + 0.05f);
        EXPECT_EQ(m->getRemaining(), left);
        EXPECT_FALSE(m->isCured());
    }
    hit(m, c.process);
    advance(c.lastBusy + 0.05f);
    // The cured widget has left the bench, so it is sought by name and m is not touched again.
    EXPECT_EQ(eng::Widget::seekByName(bench, "Monster_2_1"), nullptr);
    EXPECT_EQ(tool.getMonsters().size(), 1u);
    EXPECT_EQ(played(RES_SOUND_ID_ITEM_COMPLETE), 1);
    // One ailment is still in the tool's list, so this cure must not use the tool up.
    EXPECT_EQ(player()->getItemUse(2), EItemUseType_NotUsed);
}

// A row of {4, 5, 1.5, 3.0} means four hits of 1.5 s each and a fifth that takes 3.0 s to the
// cure. Each process may appear once only, because it makes the test's name and names must be
// unique.
INSTANTIATE_TEST_SUITE_P(ByProcess, MonsterWidgetProcessTest,
                         ::testing::Values(ProcessCase{0, 1, 0.0f, 0.0f}, ProcessCase{1, 3, 0.5f, 0.5f},
                                           ProcessCase{2, 3, 0.5f, 0.5f}, ProcessCase{4, 5, 1.5f, 3.0f},
                                           ProcessCase{5, 1, 0.0f, 6.5f}, ProcessCase{6, 1, 0.0f, 0.5f},
                                           ProcessCase{9, 3, 0.0f, 5.0f}, ProcessCase{10, 1, 0.0f, 0.2f},
                                           ProcessCase{11, 3, 0.0f, 0.0f}, ProcessCase{12, 2, 2.0f, 2.0f},
                                           ProcessCase{13, 4, 1.5f, 3.0f}, ProcessCase{15, 3, 0.0f, 0.5f},
                                           ProcessCase{16, 1, 0.0f, 6.0f}, ProcessCase{17, 3, 2.0f, 2.0f},
                                           ProcessCase{18, 6, 1.0f, 3.0f}, ProcessCase{19, 1, 0.0f, 6.0f}),
                         [](const auto& info) { return "Process" + std::to_string(info.param.process); });

TEST_F(MonsterWidgetTest, AHitWhileTheAilmentIsBusyIsLost) {
    MonsterWidget* m = ailment(3);
    hit(m, 1);
    advance(0.25f);
    // Only 0.25 s of the 0.5 s busy time of process 1 has passed, so the count stays at 2. After
    // 0.3 s more, at 0.55 s, the next hit is taken.
    hit(m, 1);
    EXPECT_EQ(m->getRemaining(), 2);
    advance(0.3f);
    // One hit of three leaves two thirds of the size, so the lost hit did not shrink the picture
    // either.
    EXPECT_FLOAT_EQ(m->getPicture()->getScale(), 2.0f / 3.0f);
    hit(m, 1);
    EXPECT_EQ(m->getRemaining(), 1);
}

TEST_F(MonsterWidgetTest, ShrinkingAndFadingFollowTheHitsLeft) {
    MonsterWidget* shrinking = ailment(3, "ail_spot.png", 0, 0, 1);
    MonsterWidget* fading = ailment(3, "ail_spot.png", 0, 0, 2);
    hit(shrinking, 1);
    hit(fading, 2);
    advance(0.55f);
    EXPECT_FLOAT_EQ(shrinking->getPicture()->getScale(), 2.0f / 3.0f);
    // Two hits of three are left, and 255 * 2 / 3 = 170.
    EXPECT_EQ(fading->getPicture()->getOpacity(), 170);
}

struct UncountedCase {
    int process;
    int remaining;
};

class MonsterWidgetUncountedTest : public MonsterWidgetTest,
                                   public ::testing::WithParamInterface<UncountedCase> {};

// The count starts at -1. A counting process takes it to -2, past zero, so it can't arrive at zero
// by counting down; the other processes leave it at -1.
TEST_P(MonsterWidgetUncountedTest, AnAilmentWithoutCountDropsBelowReachOnlyUnderACountingProcess) {
    MonsterWidget* m = ailment(-1);
    hit(m, GetParam().process);
    EXPECT_EQ(m->getRemaining(), GetParam().remaining);
}

INSTANTIATE_TEST_SUITE_P(ByProcess, MonsterWidgetUncountedTest,
                         ::testing::Values(UncountedCase{1, -2}, UncountedCase{19, -2}, UncountedCase{8, -1},
                                           UncountedCase{-1, -1}, UncountedCase{3, -1},
                                           UncountedCase{25, -1}),
                         [](const auto& info) {
                             // Test names may not hold a minus sign, so the number is shifted up
                             // by one: process -1 becomes "Process0MinusOne" and 8 becomes
                             // "Process9MinusOne".
                             return "Process" + std::to_string(info.param.process + 1) + "MinusOne";
                         });

// --- the looks of the processes ---

TEST_F(MonsterWidgetTest, OintmentLaysItsLayersInOrderAndTheLastHitClearsThem) {
    MonsterWidget* m = ailment(5);
    const char* layers[] = {"yaogaotumo01.png", "yaogaotumo02.png", "yaogaotumo03.png", "yaogaotumo04.png"};
    for (int i = 0; i < 4; ++i) {
        hit(m, 4);
        advance(1.55f);
        // Each hit adds one layer on top of the earlier ones, so the newest is the last child. The
        // assertion stops the test before back() is called on an empty list.
        ASSERT_EQ(m->getPicture()->getChildrenCount(), static_cast<std::size_t>(i + 1));
        auto* layer = dynamic_cast<eng::ImageView*>(m->getPicture()->getChildren().back());
        EXPECT_EQ(layer->getPicture(), frame(layers[i]));
        EXPECT_EQ(layer->getOpacity(), 255);
    }
    // The fifth hit drops the four layers at once and leaves a single child showing the fourth
    // image.
    hit(m, 4);
    ASSERT_EQ(m->getPicture()->getChildrenCount(), 1u);
    EXPECT_EQ(dynamic_cast<eng::ImageView*>(m->getPicture()->getChildren().back())->getPicture(),
              frame(layers[3]));
    // Process 4 takes 3.0 s from the last hit to the cure, so halfway through the picture is still
    // there and can be seen fading.
    advance(1.5f);
    EXPECT_LT(m->getPicture()->getOpacity(), 255);
}

// The layer is chosen by the hits left, from 4 for the first image to 1 for the fourth. Starting
// at 7, the first two hits leave 6 and 5, which have no image, but they still take their time and
// count.
TEST_F(MonsterWidgetTest, PaintWithoutAnImageForTheCountStillWaitsAndCounts) {
    MonsterWidget* m = ailment(7);
    for (int left = 6; left >= 5; --left) {
        hit(m, 4);
        EXPECT_EQ(m->getPicture()->getChildrenCount(), 0u);
        advance(1.55f);
        EXPECT_EQ(m->getRemaining(), left);
    }
    hit(m, 4);
    EXPECT_EQ(m->getPicture()->getChildrenCount(), 1u);  // n = 4: the first layer
}

struct ScrapeCase {
    int flag;
    const char* picture;
};

class MonsterWidgetScrapeTest : public MonsterWidgetTest, public ::testing::WithParamInterface<ScrapeCase> {};

// All flags start from the same "wugou_10a.png", so the scrape shown can come only from the flag.
// Process 9 has no busy time between hits, and the new picture is there as soon as the last hit
// lands.
TEST_P(MonsterWidgetScrapeTest, TheSpongesLastHitShowsTheScrapeOfItsFlag) {
    MonsterWidget* m = ailment(2, "wugou_10a.png", 0, GetParam().flag);
    eng::SpriteFrame* before = m->getPicture()->getPicture();
    hit(m, 9);
    EXPECT_EQ(m->getPicture()->getPicture(), before);  // nothing changes before the last hit
    hit(m, 9);
    EXPECT_EQ(m->getPicture()->getPicture(), frame(GetParam().picture));
}

INSTANTIATE_TEST_SUITE_P(ByFlag, MonsterWidgetScrapeTest,
                         ::testing::Values(ScrapeCase{0, "wugou_10a_cashang_zi.png"},
                                           ScrapeCase{1, "wugou_10b_cashang_zi.png"},
                                           ScrapeCase{2, "wugou_10c_cashang_zi.png"}),
                         [](const auto& info) { return "Flag" + std::to_string(info.param.flag); });

TEST_F(MonsterWidgetTest, TheGermsAnimationFadesWithEachSprayAndTheLastOneHidesIt) {
    bench->addTool(9);
    MonsterWidget* germ = bench->addMonster(record(9, 3, 1, "ail_germ_cell.png", 511), Vec2(100, 0));
    ASSERT_NE(germ->getArmature(), nullptr);
    EXPECT_TRUE(germ->getArmature()->isVisible());  // germs wobble from the start
    EXPECT_TRUE(germ->getArmature()->getAnimation()->isPlaying());
    hit(germ, 11, &bench->items[9]);
    advance(0.55f);
    // After one spray of three the armature has 255 * 2 / 3 = 170 of its opacity.
    EXPECT_EQ(germ->getArmature()->getOpacity(), 170);
    // Process 11 keeps nothing busy, so both hits count without time passing between them.
    hit(germ, 11, &bench->items[9]);
    hit(germ, 11, &bench->items[9]);
    EXPECT_FALSE(germ->getArmature()->isVisible());
    EXPECT_EQ(played(RES_SOUND_ID_SIWANG), 1);
}

// With no armature to fade or hide, the second hit must still reach the cure and empty the tool's
// list.
TEST_F(MonsterWidgetTest, AGermWithoutAnimationIsStillCured) {
    bench->addTool(9);
    MonsterWidget* germ = bench->addMonster(record(9, 2, 1, "ail_germ_cell.png", 0), Vec2(100, 0));
    hit(germ, 11, &bench->items[9]);
    hit(germ, 11, &bench->items[9]);
    advance(0.1f);
    EXPECT_TRUE(bench->items[9].getMonsters().empty());
}

TEST_F(MonsterWidgetTest, TheLampMustStillShineWhenTheLastHitEnds) {
    ItemWidget& lamp = bench->addTool(29);
    MonsterWidget* bruise = bench->addMonster(record(29, 1, 1, "ail_bruise.png"), Vec2(100, 0));
    bruise->PlayGuangzhaoParticle(true);
    // The light hangs on the patient, not on the bruise, and is found there by its tag.
    EXPECT_NE(bench->patient->getChildByTag(MonsterWidget::GUANGZHAO_TAG), nullptr);
    hit(bruise, 19, &lamp);
    advance(3.0f);
    bruise->PlayGuangzhaoParticle(false);  // the finger lifted
    EXPECT_EQ(bench->patient->getChildByTag(MonsterWidget::GUANGZHAO_TAG), nullptr);
    // At 6.1 s in all, the 6.0 s of process 19 are over, but the light went out at 3.0 s. The hit
    // is not kept: the count stands at 1, so the bruise can be treated again.
    advance(3.1f);
    EXPECT_EQ(bruise->getRemaining(), 1);
    EXPECT_FALSE(bruise->isCured());

    bruise->PlayGuangzhaoParticle(true);
    hit(bruise, 19, &lamp);
    // This time the light burns to the end, so the bruise is cured, and the cure itself puts the
    // light out without a call from the test.
    advance(6.1f);
    EXPECT_TRUE(lamp.getMonsters().empty());
    EXPECT_EQ(bench->patient->getChildByTag(MonsterWidget::GUANGZHAO_TAG), nullptr);
}

// --- completing the whole tool ---

TEST_F(MonsterWidgetTest, ACompletingHitFinishesTheWholeToolAndLeavesItsAilmentsInPlace) {
    ItemWidget& tool = sponge();
    MonsterWidget* first = ailment(1, "ail_spot.png", 0, 0, 1);
    MonsterWidget* second = ailment(1, "ail_spot.png", 0, 0, 2);
    // Process -1 finishes the tool instead of counting a hit. Only the ailment struck is hidden,
    // and both stay in the tool's list, unlike after an ordinary cure.
    hit(first, -1);
    step(2);
    EXPECT_FALSE(first->getPicture()->isVisible());
    EXPECT_TRUE(second->getPicture()->isVisible());
    EXPECT_EQ(player()->getItemUse(2), EItemUseType_Used);
    EXPECT_EQ(tool.getMonsters().size(), 2u);
    EXPECT_EQ(played(RES_SOUND_ID_ITEM_COMPLETE), 1);
    hit(first, -1);
    advance(0.1f);
    EXPECT_EQ(played(RES_SOUND_ID_ITEM_COMPLETE), 1);  // once
}

TEST_F(MonsterWidgetTest, TheBoneSetterCompletesItsToolAndTheFractureViewGoes) {
    ItemWidget& setter = bench->addTool(15);
    MonsterWidget* bone = bench->addMonster(record(15, 1, 1, "ail_bone_fixed.png"), Vec2(100, 0));
    // Hidden beforehand, so that its showing again can only come from the hit.
    bone->getPicture()->setVisible(false);
    hit(bone, 14, &setter);
    EXPECT_TRUE(bone->getPicture()->isVisible());
    EXPECT_EQ(setter.getImage()->getPosition(), setter.getOriginalPos() - Vec2(200, 0));
    advance(1.05f);
    EXPECT_TRUE(bench->posted(NotifyName::hideXrayGuzhe));
    EXPECT_TRUE(bone->getPicture()->isVisible());  // the mended bone stays
    // The tool becomes used one frame after the fracture view is told to hide.
    step();
    EXPECT_EQ(player()->getItemUse(15), EItemUseType_Used);
}

TEST_F(MonsterWidgetTest, APillIsCountedByNothingAndMakesItsToolUsedTheNextFrame) {
    ItemWidget& tool = sponge();
    MonsterWidget* m = ailment(2);
    hit(m, 8);
    EXPECT_EQ(m->getRemaining(), 2);
    step(2);
    EXPECT_EQ(player()->getItemUse(2), EItemUseType_Used);
    // The tool's image is more than 100 to the left of its home while the tool already counts as
    // used; within the next 0.5 s it arrives exactly at home.
    EXPECT_LT(tool.getImage()->getPositionX(), tool.getOriginalPos().x - 100);  // set aside, gliding home
    advance(0.5f);
    EXPECT_EQ(tool.getImage()->getPosition(), tool.getOriginalPos());
}

// --- the cure runs once, by the tool that hit ---

TEST_F(MonsterWidgetTest, ACureReachedTwiceHandsTheAilmentBackOnce) {
    ItemWidget& tool = sponge();
    MonsterWidget* m = ailment(1, "ail_spot.png", 510);
    // A second ailment stays in the list, so the size of 1 below shows that only the struck one
    // was handed back.
    ailment(1, "ail_spot.png", 0, 0, 2);
    hit(m, 0);           // its cure check runs as the picture's action, in the next frame
    m->onHitComplete();  // and earlier by another route, as a finished "Ani_monster" movement
    ASSERT_TRUE(m->isCured());
    m->onHitComplete();
    // A hit on a cured ailment is ignored: the count stays at 0 and does not fall to -1.
    hit(m, 0);
    EXPECT_EQ(m->getRemaining(), 0);
    // Now the action left over from the first hit gets its turn and finds the ailment already
    // cured, so the sound is still played once.
    step(2);
    EXPECT_EQ(tool.getMonsters().size(), 1u);
    EXPECT_EQ(eng::Widget::seekByName(bench, "Monster_2_1"), nullptr);
    EXPECT_EQ(played(RES_SOUND_ID_ITEM_COMPLETE), 1);
}

TEST_F(MonsterWidgetTest, WithoutAToolNothingIsCured) {
    // The count is already at zero, so the missing tool is the only thing that holds the cure
    // back.
    MonsterWidget* m = ailment(0);
    m->onHitStart(nullptr, static_cast<EGameItemHitProcessId>(0), false);
    m->onHitComplete();
    step(2);
    EXPECT_FALSE(m->isCured());
    EXPECT_NE(eng::Widget::seekByName(bench, "Monster_2_1"), nullptr);
}

TEST_F(MonsterWidgetTest, TheCuredRecordLeavesTheListAndTheListMayGoBeforeTheWidgets) {
    MonsterList* list = player()->getMonsterList();
    list->initMonsterList();
    // Looks the record up afresh on each call, so it gives null once the cure has taken the record
    // out of the list.
    const auto splinter = [list](int id) {
        return list->getMonster(EGameMonsterScene_XrayPatient, static_cast<EGameMonsterType>(0), id);
    };
    // Both records are dereferenced below, so the test must stop here if either is absent.
    ASSERT_NE(splinter(1), nullptr);
    ASSERT_NE(splinter(2), nullptr);
    ItemWidget& tweezers = bench->addTool(0);
    MonsterWidget* m = bench->addMonster(*splinter(1), Vec2(100, 0));
    bench->addMonster(*splinter(2), Vec2(-100, 0));
    hit(m, 0, &tweezers);
    step(2);
    EXPECT_EQ(splinter(1), nullptr);
    EXPECT_NE(splinter(2), nullptr);
    // The game scene releases the list first; the widgets still on screen go afterwards.
    player()->releaseMonsterList();
    // The second splinter was not cured, so its widget is still on the bench after the list has
    // gone. There is no expectation here: the test holds if removing the widgets and running one
    // more frame does not crash.
    bench->removeFromParentAndCleanup(true);
    step();
}

// --- building ---

TEST_F(MonsterWidgetTest, AnAilmentIsBuiltFromItsRecord) {
    Monster cut = record(5, 1, 3, "ail_cut.png");
    cut.Rotation = 30;
    cut.Visible = false;
    MonsterWidget* m = bench->addMonster(cut, Vec2(0, 0));
    EXPECT_EQ(m->getName(), "Monster_5_3");
    EXPECT_FALSE(m->getPicture()->isVisible());
    EXPECT_FLOAT_EQ(m->getPicture()->getRotation(), 30.0f);
    EXPECT_FLOAT_EQ(m->getPicture()->getScale(), 0.8f);
    EXPECT_EQ(m->getContentSize(), eng::Size(0, 0));

    MonsterWidget* glow = bench->addMonster(record(24, -1, 1, "ail_glow.png", 510), Vec2(0, 0));
    // Unlike the germs, whose animation shows from the start, this one stays hidden until
    // runAnimation(true).
    EXPECT_FALSE(glow->getArmature()->isVisible());
    glow->runAnimation(true);
    EXPECT_TRUE(glow->getArmature()->isVisible());
    EXPECT_EQ(glow->getArmature()->getAnimation()->getCurrentMovementID(), "Ani_monster_glow");
    glow->runAnimation(false);
    EXPECT_FALSE(glow->getArmature()->getAnimation()->isPlaying());
}

TEST_F(MonsterWidgetTest, AnAilmentWithoutPictureIgnoresEveryHitButStillAnimates) {
    ItemWidget& tool = sponge();
    // The text "null" as picture name, not a null pointer, stands for an ailment without a
    // picture.
    MonsterWidget* m = bench->addMonster(record(2, 1, 1, "null", 510), Vec2(0, 0));
    EXPECT_EQ(m->getPicture(), nullptr);
    // The list mixes counting processes with those that finish the whole tool, and none of them
    // may change the count or the tool's list.
    for (int process : {-1, 0, 1, 8, 19}) {
        hit(m, process);
    }
    step(2);
    EXPECT_EQ(m->getRemaining(), 1);
    EXPECT_EQ(tool.getMonsters().size(), 1u);
    m->runAnimation(true);
    EXPECT_TRUE(m->getArmature()->getAnimation()->isPlaying());
}

TEST_F(MonsterWidgetTest, ThePumpsArrowBobsOverThePuddle) {
    MonsterWidget* puddle = bench->addMonster(record(21, 3, 1, "ail_puddle.png"), Vec2(0, 0));
    // The arrow is the last child added, which is how the test gets hold of it.
    eng::Node* arrow = puddle->getChildren().back();
    EXPECT_FALSE(arrow->isVisible());
    puddle->showJishuiqiTips(true);
    EXPECT_TRUE(arrow->isVisible());
    const Vec2 start = arrow->getPosition();
    advance(0.2f);
    // The bobbing starts downwards, so after 0.2 s the arrow is below the position noted before
    // time moved on.
    EXPECT_LT(arrow->getPositionY(), start.y);
    puddle->showJishuiqiTips(false);
    EXPECT_FALSE(arrow->isVisible());
}

}  // namespace
