#include "GUI/Game/UnlockTipForm.h"
#include "GUI/SelectRoleForm.h"
#include "SelectionTestEnv.h"
#include "anim/Armature.h"

namespace {

// The tests find the shake under the lock by this tag, so it must equal the tag the screen gives
// that armature.
constexpr int LOCK_SHAKE_TAG = 11111;

class SelectRoleFormTest : public SelectionTest {
protected:
    // Entering also moves the sound mark, so played() reports only what sounds after the screen
    // has opened. The result is null if no form of this type is registered under the window id.
    SelectRoleForm* open() { return enter<SelectRoleForm>(SCENE_SELECT_ROLE, WINDOW_ID_SELECT_ROLE); }

    static eng::Widget* slot(const char* name) { return widget(name); }
    // The slots use the same child name for their locks, so the search has to start at the slot
    // and not at the scene.
    static eng::Widget* lockOf(const char* name) { return eng::Widget::seekByName(slot(name), "Image_lock"); }
    // Reads the list of the current player, so makePlayer() must have run first.
    static const Role* role(int id) { return player()->getRoleList()->getRoleByID(id); }

    static void tapWidget(const char* name) { tap(slot(name)); }
    // The turn takes 0.6 s; a little more lets the slots come to rest.
    static void settle() { advance(0.7f); }

    // The three slots show the neighbours of `centre`: previous on the left, next on the right.
    void expectCarousel(int centre, int previous, int next) {
        // The centre uses the role's CheckImg and the sides use unCheckImg. shows() compares the
        // picture with the cached frame of that name, and is false for a widget that is no image
        // view.
        EXPECT_TRUE(shows(slot("Image_current"), role(centre)->CheckImg)) << centre;
        EXPECT_TRUE(shows(slot("Image_front"), role(previous)->unCheckImg)) << previous;
        EXPECT_TRUE(shows(slot("Image_next"), role(next)->unCheckImg)) << next;
    }
};

TEST_F(SelectRoleFormTest, OpensOnTheSavedRoleAndFallsBackToTheFirstPatientOutsideTheSix) {
    struct Case {
        int saved;
        int centre, previous, next;
    };
    // Not the player's own role, which is 3 (locked on a fresh install) until one is chosen.
    for (const Case& c : {Case{0, 0, 5, 1}, Case{5, 5, 4, 0}, Case{2, 2, 1, 3}, Case{6, 0, 5, 1},
                          Case{-1, 0, 5, 1}, Case{99, 0, 5, 1}}) {
        SCOPED_TRACE(c.saved);
        SaveManage::getInstance()->setIntSave(CURR_ROLE, c.saved);
        makePlayer()->setCurrKeshi(2);
        SelectRoleForm* form = open();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->getCurrentRole(), c.centre);
        expectCarousel(c.centre, c.previous, c.next);
        EXPECT_EQ(player()->getCurrKeshi(), 0) << "the department starts again at the X-ray room";
        Pomerle::getInstance()->onStatusChanged(SCENE_HOME);
        step(2);
    }
}

// With no role saved the carousel opens on 0. Left wraps to 5, then two rights pass through 0 and
// end on 1.
TEST_F(SelectRoleFormTest, TheRightArrowBringsTheNextRoleAndTheLeftArrowThePreviousWrappingBothWays) {
    makePlayer();
    SelectRoleForm* form = open();
    ASSERT_NE(form, nullptr);
    tapWidget("Button_left");
    EXPECT_TRUE(played(RES_SOUND_ID_BUTTON));
    settle();
    EXPECT_EQ(form->getCurrentRole(), 5);
    expectCarousel(5, 4, 0);
    tapWidget("Button_right");
    settle();
    tapWidget("Button_right");
    settle();
    EXPECT_EQ(form->getCurrentRole(), 1);
    expectCarousel(1, 0, 2);
}

// The second tap and the swipe both fall inside the first turn; the swipe takes only 5 frames. Its
// moves of 80 units would turn the carousel by themselves, so a final role of 1 shows that both
// were ignored.
TEST_F(SelectRoleFormTest, TurnsTakeNoInputUntilTheSlotsRest) {
    makePlayer();
    SelectRoleForm* form = open();
    tapWidget("Button_right");
    tapWidget("Button_right");
    swipe(eng::Vec2(600, 120), eng::Vec2(-80, 0), 3);
    settle();
    EXPECT_EQ(form->getCurrentRole(), 1);
}

TEST_F(SelectRoleFormTest, APanelSwipeTurnsOnMoreThanFiftyUnitsOfTravelAndADragOnTheRoleOnMoreThanAHundred) {
    struct Case {
        const char* what;
        bool onRole;
        float perMove;
        int moves;
        int expected;
        bool chooses;  // a drag too short to turn is a tap on the role
    };
    const Case cases[] = {
        {"panel, 50 in all", false, -10, 5, 0, false},
        {"panel, 51 in one move", false, -51, 1, 1, false},
        {"panel, 51 right", false, 51, 1, 5, false},
        {"panel, 15 moves of 20: one turn", false, -20, 15, 1, false},
        {"role, 100 in all", true, -25, 4, 0, true},
        {"role, 101 in all", true, -101.0f / 4, 4, 1, false},
        {"role, 101 right", true, 101.0f / 4, 4, 5, false},
    };
    // The first patient's three departments open the second one, so a turn lands on an open role.
    for (int keshi = 0; keshi < 3; ++keshi) {
        finishKeshi(0, keshi);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makePlayer();
        SelectRoleForm* form = open();
        const eng::Vec2 from = c.onRole ? centreOf(slot("Image_current")) : eng::Vec2(320, 120);
        // Held until a turn is over: lifting the finger after it still chooses nothing.
        swipe(from, eng::Vec2(c.perMove, 0), c.moves, 0.7f);
        EXPECT_EQ(form->getCurrentRole(), c.expected);
        EXPECT_EQ(played(RES_SOUND_ID_SELECT_ROLE), c.chooses);
        Pomerle::getInstance()->onStatusChanged(SCENE_HOME);
        step(2);
    }
}

TEST_F(SelectRoleFormTest, SideSlotsAreGreyedOnceWithTheirLocksAndStars) {
    for (int keshi = 0; keshi < 3; ++keshi) {
        finishKeshi(5, keshi);
        finishKeshi(0, keshi);
    }
    makePlayer();
    open();
    const eng::Color3B grey(128, 128, 128);
    for (const char* side : {"Image_front", "Image_next"}) {
        SCOPED_TRACE(side);
        EXPECT_EQ(slot(side)->getDisplayedColor(), grey);
        EXPECT_FLOAT_EQ(slot(side)->getScale(), 0.7f);
        EXPECT_FALSE(slot(side)->isTouchEnabled());
        for (int k = 1; k <= 3; ++k) {
            eng::Node* star = slot(side)->getChildByTag(10000 + k);
            ASSERT_NE(star, nullptr);
            EXPECT_EQ(star->isVisible(), std::string(side) == "Image_front") << "role 5 has all three stars";
            EXPECT_EQ(star->getDisplayedColor(), grey);
        }
    }
    EXPECT_TRUE(lockOf("Image_front")->isVisible());
    EXPECT_EQ(lockOf("Image_front")->getDisplayedColor(), grey);
    EXPECT_FALSE(lockOf("Image_next")->isVisible())
        << "the first patient's three departments open the second";
    for (int k = 1; k <= 3; ++k) {
        eng::Node* star = slot("Image_current")->getChildByTag(10000 + k);
        EXPECT_TRUE(star->isVisible());
        EXPECT_EQ(star->getDisplayedColor(), eng::Color3B(255, 255, 255));
    }
}

TEST_F(SelectRoleFormTest, ALockedRoleShakesItsLockOnceAndTheLockStaysDrawnByTheShake) {
    SaveManage::getInstance()->setIntSave(CURR_ROLE, 1);
    makePlayer();
    open();
    eng::Widget* lock = lockOf("Image_current");
    ASSERT_TRUE(lock->isVisible());
    tapWidget("Image_current");
    EXPECT_TRUE(played(RES_SOUND_ID_DIANJICUOWU));
    auto* shake = dynamic_cast<eng::Armature*>(lock->getChildByTag(LOCK_SHAKE_TAG));
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(lock->getOpacity(), 0);
    EXPECT_EQ(shake->getDisplayedOpacity(), 255)
        << "the shake must stay visible while its lock is see-through";

    resetSounds();
    tapWidget("Image_current");
    EXPECT_TRUE(played(RES_SOUND_ID_DIANJICUOWU));
    int shakes = 0;
    for (eng::Node* child : lock->getChildren()) {
        shakes += child->getTag() == LOCK_SHAKE_TAG;
    }
    EXPECT_EQ(shakes, 1);

    advance(1.0f);
    EXPECT_EQ(lock->getOpacity(), 255);
    EXPECT_EQ(lock->getChildByTag(LOCK_SHAKE_TAG), nullptr);
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_SELECT_ROLE);
}

TEST_F(SelectRoleFormTest, ChoosingAnOpenRoleKeepsItAndMovesOnToTheDepartments) {
    makePlayer()->setIsFromSelectRole(false);
    open();
    tapWidget("Image_current");
    EXPECT_TRUE(played(RES_SOUND_ID_SELECT_ROLE));
    EXPECT_FALSE(slot("Image_current")->isTouchEnabled());
    EXPECT_NE(slot("Image_current")->getChildByTag(100015), nullptr) << "the sparkles";
    tapWidget("Button_right");
    advance(0.5f);
    EXPECT_FLOAT_EQ(slot("Image_front")->getScale(), 0.2f) << "the neighbours leave";
    EXPECT_EQ(slot("Image_next")->getOpacity(), 128);
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_SELECT_ROLE);
    advance(0.6f);
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_SELECT_KESHI);
    EXPECT_EQ(SaveManage::getInstance()->getIntSave(CURR_ROLE, -1), 0)
        << "the arrow was ignored while confirming";
    EXPECT_EQ(SaveManage::getInstance()->getIntSave(SEL_ROLE, -1), 0);
    EXPECT_EQ(player()->getCurrRoleID(), 0);
    EXPECT_TRUE(player()->getIsFromSelectRole());
}

TEST_F(SelectRoleFormTest, ReturnAndTheBackKeyGoHome) {
    makePlayer();
    open();
    tapWidget("Button_return");
    EXPECT_TRUE(played(RES_SOUND_ID_BUTTON));
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_HOME);
    step(2);
    open();
    pressKey(eng::KeyCode::Back);
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_HOME);
}

// The role earned by a patient's third department, as the drawing screen leaves it.
class RoleUnlockTest : public SelectRoleFormTest {
protected:
    // Two departments are already saved as finished and the player stands on the third (index 2)
    // when openLockNextRole() is called, which leaves role 1 waiting to be unlocked. With
    // animationSeen the ceremony is marked as already shown before the screen opens.
    SelectRoleForm* openWithRoleEarned(bool animationSeen) {
        finishKeshi(0, 0);
        finishKeshi(0, 1);
        Player* p = makePlayer();
        p->setCurrRoleID(0);
        p->setCurrKeshi(2);
        p->SetUnlockKeshiAniStatus(false);
        p->openLockNextRole();
        if (animationSeen) {
            p->SetUnlockRoleAniStatus(true);
        }
        return open();
    }
};

// The role's data is unlocked from the start, while the slot goes on drawing the lock. The tip is
// up after 1.1 s; by 8.6 s it has closed, the overlay is gone and the hand is moving on the right
// arrow.
TEST_F(RoleUnlockTest, TheTipShowsOverTheScreenAndAsItClosesTheHandPointsAtTheNextArrow) {
    openWithRoleEarned(false);
    ASSERT_EQ(player()->getUnlockRoleID(), 1);
    eng::Widget* overlay = slot("Panel_geceng");
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_TRUE(lockOf("Image_next")->isVisible()) << "the earned role keeps its lock until the ceremony";
    EXPECT_FALSE(role(1)->Lock);
    advance(1.1f);
    EXPECT_NE(UIManager::getInstance()->findForm(WINDOW_ID_UNLOCK_TIP), nullptr);
    EXPECT_TRUE(overlay->isVisible());
    advance(7.5f);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_UNLOCK_TIP), nullptr);
    EXPECT_FALSE(overlay->isVisible());
    eng::Node* hand = slot("Image_hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getParent(), slot("Button_right"));
    EXPECT_GT(hand->getNumberOfRunningActions(), 0u);
}

TEST_F(RoleUnlockTest, ATipThatCannotOpenLiftsTheOverlayAtOnce) {
    openWithRoleEarned(false);
    // Another tip is open already, so the role's own is refused.
    Form* other = UIFactory::getInstance()->showUnlockTipForm(false, 1);
    ASSERT_NE(other, nullptr);
    Pomerle::getInstance()->getCurrentScene()->addChild(other);
    advance(1.1f);
    EXPECT_FALSE(slot("Panel_geceng")->isVisible())
        << "no role tip will close, so nothing else would lift it";
    EXPECT_TRUE(slot("Image_hand")->isVisible());
}

TEST_F(RoleUnlockTest, TheEarnedRoleUnlocksOnceWhenItReachesTheCentre) {
    SelectRoleForm* form = openWithRoleEarned(false);
    advance(8.6f);  // the tip comes and goes
    resetSounds();
    tapWidget("Button_right");
    EXPECT_FALSE(slot("Image_hand")->isVisible());
    settle();
    ASSERT_EQ(form->getCurrentRole(), 1);
    eng::Widget* lock = lockOf("Image_current");
    EXPECT_TRUE(lock->isVisible());
    tapWidget("Button_right");
    advance(0.5f);
    EXPECT_TRUE(played(RES_SOUND_ID_UNLOCKKESHI));
    EXPECT_EQ(lock->getOpacity(), 0);
    eng::Armature* unlock = nullptr;
    for (eng::Node* child : lock->getChildren()) {
        unlock = unlock ? unlock : dynamic_cast<eng::Armature*>(child);
    }
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlock->getDisplayedOpacity(), 255);
    EXPECT_EQ(form->getCurrentRole(), 1) << "the ceremony takes no input";

    advance(1.5f);
    EXPECT_EQ(countPlayed(RES_SOUND_ID_UNLOCKKESHI), 1);
    EXPECT_FALSE(lock->isVisible());
    EXPECT_EQ(lock->getOpacity(), 255);
    EXPECT_EQ(player()->getUnlockRoleID(), -1);
    EXPECT_TRUE(getBool(SaveMapping::ROLE_UNLOCK_ANI_KEY, false));
    tapWidget("Image_current");
    advance(1.1f);
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_SELECT_KESHI)
        << "the new patient can be chosen";
}

// The wait after the turn is a full second, longer than the half second in which the unlock sound
// is heard when the ceremony does play.
TEST_F(RoleUnlockTest, AnUnlockAlreadySeenShowsNeitherTheOverlayNorTheLock) {
    openWithRoleEarned(true);
    EXPECT_FALSE(slot("Panel_geceng")->isVisible());
    EXPECT_FALSE(lockOf("Image_next")->isVisible());
    tapWidget("Button_right");
    settle();
    advance(1.0f);
    EXPECT_FALSE(played(RES_SOUND_ID_UNLOCKKESHI));
}

}  // namespace
