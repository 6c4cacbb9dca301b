#include "GUI/SelectKeshiForm.h"
#include "SelectionTestEnv.h"
#include "anim/Armature.h"

namespace {

// Has to match the tag the form gives the shake armature it puts under a lock.
constexpr int LOCK_SHAKE_TAG = 11111;

class SelectKeshiFormTest : public SelectionTest {
protected:
    // Arriving from role selection (`fromRoles`), or back from the drawing screen after the
    // department `keshi` of `role` was finished, as the drawing screen leaves the progress.
    SelectKeshiForm* open(int role, int keshi, bool fromRoles) {
        // Role, department and origin are set before the scene is entered, so the form finds them
        // when it opens.
        Player* p = makePlayer();
        p->setCurrRoleID(role);
        p->setCurrKeshi(keshi);
        p->setIsFromSelectRole(fromRoles);
        return enter<SelectKeshiForm>(SCENE_SELECT_KESHI, WINDOW_ID_SELECT_KESHI);
    }

    // What the drawing screen does when a department is finished.
    static void finishInGame(int role, int keshi) {
        Player* p = makePlayer();
        p->setCurrRoleID(role);
        p->setCurrKeshi(keshi);
        p->SetUnlockKeshiAniStatus(false);
        p->openLockNextRole();
    }

    static eng::Widget* floorWidget(int floor, const char* name) {
        return widget("Image_keshibg_" + std::to_string(floor + 1) + "/" + name);
    }
    static eng::Widget* star(int keshi) { return widget("Panel_person/Image_2" + std::to_string(keshi + 1)); }
    static eng::Widget* outline(int keshi) {
        return widget("Panel_person/Image_" + std::to_string(keshi + 1));
    }
    static float panelY() { return widget("Panel_prop")->getPositionY(); }
    static float floorY(int floor) { return -960.0f * floor; }

    // Looks at direct children and returns the first armature, or null if there is none.
    static eng::Armature* armatureUnder(eng::Node* node) {
        for (eng::Node* child : node->getChildren()) {
            if (auto* armature = dynamic_cast<eng::Armature*>(child)) {
                return armature;
            }
        }
        return nullptr;
    }

    // The arrow belongs to the floor it sits on, so pass the floor that is on the screen now. The
    // tap runs one step; the scroll needs an advance() after it.
    void up(int floor) { tap(floorWidget(floor, "Button_up")); }
    void down(int floor) { tap(floorWidget(floor, "Button_down")); }
};

TEST_F(SelectKeshiFormTest, ArrivingFromTheRolesPansDownToTheXrayRoomWhileThePatientJumpsIn) {
    SelectKeshiForm* form = open(0, 0, true);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(widget("Panel_geceng")->isVisible());
    EXPECT_LT(panelY(), floorY(1)) << "the floors start from the top";
    eng::Widget* person = widget("Panel_person");
    EXPECT_LT(person->getPositionX(), 0.0f) << "the patient waits off the screen";
    EXPECT_FALSE(outline(0)->isVisible()) << "the stars come later";
    advance(2.6f);
    EXPECT_FLOAT_EQ(panelY(), floorY(0));
    EXPECT_EQ(person->getPosition(), eng::Vec2(124, 340));
    advance(0.5f);
    EXPECT_TRUE(outline(0)->isVisible());
    EXPECT_FALSE(star(0)->isVisible());
    EXPECT_TRUE(widget("Panel_geceng")->isVisible());
    advance(0.5f);
    EXPECT_FALSE(widget("Panel_geceng")->isVisible());
    EXPECT_TRUE(floorWidget(0, "Image_door/Image_hand")->isVisible())
        << "the first patient is shown the way in";
    EXPECT_EQ(form->getStarTarget(), -1);
    for (int floor = 0; floor < 3; ++floor) {
        EXPECT_EQ(floorWidget(floor, "Image_lock")->isVisible(), floor > 0);
        EXPECT_EQ(floorWidget(floor, "Image_zhezhao")->isVisible(), floor > 0);
    }
}

TEST_F(SelectKeshiFormTest, TheArrowsScrollOneFloorAndStopAtTheEnds) {
    SelectKeshiForm* form = open(0, 0, false);
    up(0);
    EXPECT_TRUE(played(RES_SOUND_ID_BUTTON));
    advance(0.4f);
    up(1);
    advance(0.4f);
    EXPECT_EQ(form->getShownFloor(), 2);
    EXPECT_FLOAT_EQ(panelY(), floorY(2));
    down(2);
    advance(0.4f);
    down(1);
    advance(0.4f);
    EXPECT_EQ(form->getShownFloor(), 0);
    EXPECT_FLOAT_EQ(panelY(), floorY(0));
    // No floor below the X-ray room: its down arrow is not offered.
    EXPECT_FALSE(floorWidget(0, "Button_down")->isVisible());
    EXPECT_FALSE(floorWidget(2, "Button_up")->isVisible());
}

TEST_F(SelectKeshiFormTest, ALockedDoorShakesItsLockAndTheShakeStaysVisible) {
    open(0, 1, false);
    eng::Widget* lock = floorWidget(1, "Image_lock");
    tap(floorWidget(1, "Image_door"));
    EXPECT_TRUE(played(RES_SOUND_ID_DIANJICUOWU));
    auto* shake = dynamic_cast<eng::Armature*>(lock->getChildByTag(LOCK_SHAKE_TAG));
    ASSERT_NE(shake, nullptr);
    // The lock is made transparent while its child stays opaque, so the lock's opacity must not
    // pass down to the shake.
    EXPECT_EQ(lock->getOpacity(), 0);
    EXPECT_EQ(shake->getDisplayedOpacity(), 255);
    tap(floorWidget(1, "Image_door"));
    advance(1.0f);
    tap(floorWidget(1, "Image_door"));
    EXPECT_EQ(lock->getChildrenCount(), 1u) << "one shake armature, played again";
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_SELECT_KESHI);
}

TEST_F(SelectKeshiFormTest, AnOpenDoorEntersItsDepartmentAndHoldsTheFloorsWhileItOpens) {
    // With department 0 finished for this role, the door on floor 1 is open.
    finishKeshi(2, 0);
    open(2, 1, false);
    tap(floorWidget(1, "Image_door"));
    EXPECT_TRUE(played(RES_SOUND_ID_OPENDOOR));
    EXPECT_FALSE(floorWidget(1, "Image_door")->isVisible());
    down(1);
    up(1);
    EXPECT_FLOAT_EQ(panelY(), floorY(1)) << "the floors wait for the door";
    advance(1.2f);
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_GAME);
    EXPECT_EQ(player()->getCurrKeshi(), 1);
}

TEST_F(SelectKeshiFormTest, BackAndReturnLeadToTheRoles) {
    open(0, 0, false);
    pressKey(eng::KeyCode::Back);
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_SELECT_ROLE);
    step(2);
    enter<SelectKeshiForm>(SCENE_SELECT_KESHI, WINDOW_ID_SELECT_KESHI);

    tap(widget("Button_return"));
    EXPECT_TRUE(played(RES_SOUND_ID_BUTTON));
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_SELECT_ROLE);
}

TEST_F(SelectKeshiFormTest, AFinishedDepartmentsStarFliesToItsOwnPlaceAndTheNextFloorUnlocksWhenReached) {
    struct Case {
        int finishedUpTo;  // the departments 0 … this one are finished, this one just now
    };
    // The second round builds on the first: department 0 is recorded as finished, department 1 is
    // the new one, and the target is floor 2.
    for (const Case& c : {Case{0}, Case{1}}) {
        SCOPED_TRACE(c.finishedUpTo);
        for (int keshi = 0; keshi < c.finishedUpTo; ++keshi) {
            finishKeshi(0, keshi);
        }
        EntityMgr::destroyInstance();  // the next start reads the earlier departments as open
        finishInGame(0, c.finishedUpTo);
        const int target = c.finishedUpTo + 1;
        SelectKeshiForm* form = open(0, c.finishedUpTo, false);
        EXPECT_EQ(form->getStarTarget(), target);
        EXPECT_FALSE(star(c.finishedUpTo)->isVisible()) << "the star is earned by the ceremony";
        EXPECT_TRUE(floorWidget(target, "Image_lock")->isVisible());
        advance(0.3f);
        EXPECT_TRUE(played(RES_SOUND_ID_FINISHSTAR));
        advance(1.6f);
        EXPECT_TRUE(star(c.finishedUpTo)->isVisible());
        for (int other = 0; other < 3; ++other) {
            EXPECT_EQ(star(other)->isVisible(), other <= c.finishedUpTo) << other;
        }

        // Without the reset, the door sound of the first round would still count in the second and
        // fail the check that doors wait.
        resetSounds();
        up(c.finishedUpTo);
        EXPECT_FALSE(floorWidget(target, "Image_zhezhao")->isVisible());
        EXPECT_TRUE(player()->getKeyIsUnLock(0, target));
        advance(0.45f);
        EXPECT_TRUE(played(RES_SOUND_ID_UNLOCKKESHI));
        eng::Widget* lock = floorWidget(target, "Image_lock");
        eng::Armature* unlock = armatureUnder(lock);
        ASSERT_NE(unlock, nullptr);
        EXPECT_EQ(lock->getOpacity(), 0);
        EXPECT_EQ(unlock->getDisplayedOpacity(), 255);
        tap(floorWidget(target, "Image_door"));
        EXPECT_FALSE(played(RES_SOUND_ID_OPENDOOR)) << "doors wait for the unlock";
        advance(1.3f);
        EXPECT_TRUE(getBool(SaveMapping::KESHI_UNLOCK_ANI_KEY, false));
        EXPECT_NE(UIManager::getInstance()->findForm(WINDOW_ID_UNLOCK_TIP), nullptr) << "the new floor's tip";
        // The tip lies over the screen and takes the touches, so the door can be tapped once the
        // tip has closed by itself.
        advance(6.5f);
        tap(floorWidget(target, "Image_door"));
        EXPECT_TRUE(played(RES_SOUND_ID_OPENDOOR));
        advance(1.2f);
        EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_GAME);
        EXPECT_EQ(player()->getCurrKeshi(), target);
        Pomerle::getInstance()->onStatusChanged(SCENE_HOME);
        step(2);
    }
}

// The girl finishes her X-ray room and the child goes back before reaching the new floor; the
// woman finishes hers and sees it unlock. Back on the girl, in the same run, her floor still
// unlocks for her and its door opens.
TEST_F(SelectKeshiFormTest, AnUnlockLeftForLaterStillComesAfterAnotherPatientsUnlock) {
    Player* p = makePlayer();
    const auto visit = [p](int role, bool finished) {
        p->setCurrRoleID(role);
        p->setCurrKeshi(EGameKeshiType_Xray);
        p->setIsFromSelectRole(false);
        if (finished) {
            p->SetUnlockKeshiAniStatus(false);  // as the drawing screen leaves it
        }
        Pomerle::getInstance()->onStatusChanged(SCENE_SELECT_KESHI);
        step();
        return dynamic_cast<SelectKeshiForm*>(UIManager::getInstance()->findForm(WINDOW_ID_SELECT_KESHI));
    };
    const auto leave = [] {
        Pomerle::getInstance()->onStatusChanged(SCENE_SELECT_ROLE);
        step(2);
    };
    visit(EGameRoleType_Girl, true);
    advance(2.0f);
    leave();
    SelectKeshiForm* woman = visit(EGameRoleType_Woman, true);
    ASSERT_NE(woman, nullptr);
    EXPECT_EQ(woman->getStarTarget(), 1);
    advance(2.0f);
    up(0);
    advance(8.0f);
    ASSERT_TRUE(getBool(SaveMapping::KESHI_UNLOCK_ANI_KEY, false));
    leave();

    SelectKeshiForm* form = visit(EGameRoleType_Girl, false);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getStarTarget(), 1);
    advance(2.0f);
    EXPECT_TRUE(star(0)->isVisible());
    up(0);
    advance(8.0f);
    EXPECT_TRUE(p->getKeyIsUnLock(EGameRoleType_Girl, 1));
    EXPECT_FALSE(floorWidget(1, "Image_zhezhao")->isVisible());
    resetSounds();
    tap(floorWidget(1, "Image_door"));
    EXPECT_TRUE(played(RES_SOUND_ID_OPENDOOR));
}

TEST_F(SelectKeshiFormTest, ThePatientsThirdStarLeadsToTheRoleUnlockWithoutADepartmentTip) {
    finishKeshi(0, 0);
    finishKeshi(0, 1);
    EntityMgr::destroyInstance();
    finishInGame(0, 2);
    ASSERT_EQ(player()->getUnlockRoleID(), 1);
    SelectKeshiForm* form = open(0, 2, false);
    // The target is one past the finished department, and 3 is beyond the top floor 2. No floor is
    // left to unlock, so the way leads back to the roles.
    EXPECT_EQ(form->getStarTarget(), 3);
    EXPECT_FALSE(star(2)->isVisible());
    EXPECT_NE(armatureUnder(widget("Button_return")), nullptr) << "the way back to the roles";
    advance(2.0f);
    EXPECT_TRUE(star(2)->isVisible());
    down(2);
    advance(1.0f);
    EXPECT_FALSE(played(RES_SOUND_ID_UNLOCKKESHI));
}

TEST_F(SelectKeshiFormTest, EarnedStarsShowAtOnceWhenNoCeremonyIsDue) {
    struct Case {
        const char* what;
        int role;
        int finished;  // departments 0 … finished - 1
        bool replay;   // the last one finished again in this session
    };
    for (const Case& c : {Case{"replayed with the next floor open", 0, 2, true},
                          Case{"the last role's third", 5, 3, true}, Case{"a new start", 3, 3, false}}) {
        SCOPED_TRACE(c.what);
        for (int keshi = 0; keshi < c.finished; ++keshi) {
            finishKeshi(c.role, keshi);
        }
        EntityMgr::destroyInstance();
        if (c.replay) {
            finishInGame(c.role, c.finished - 1);
        }
        SelectKeshiForm* form = open(c.role, c.finished - 1, false);
        EXPECT_EQ(form->getStarTarget(), -1);
        for (int keshi = 0; keshi < 3; ++keshi) {
            EXPECT_EQ(star(keshi)->isVisible(), keshi < c.finished) << keshi;
            EXPECT_EQ(outline(keshi)->isVisible(), keshi >= c.finished) << keshi;
        }
        advance(1.0f);
        EXPECT_FALSE(played(RES_SOUND_ID_FINISHSTAR));
        Pomerle::getInstance()->onStatusChanged(SCENE_HOME);
        step(2);
        EntityMgr::destroyInstance();
    }
}

TEST_F(SelectKeshiFormTest, TheUpArrowHintsFollowTheFirstPatientWhoeverIsPlayed) {
    struct Case {
        int boyFinished;  // departments 0 … this - 1 of role 0
        int handOnFloor;  // -1: none
    };
    for (const Case& c : {Case{0, -1}, Case{1, 0}, Case{2, 1}, Case{3, -1}}) {
        SCOPED_TRACE(c.boyFinished);
        for (int keshi = 0; keshi < c.boyFinished; ++keshi) {
            finishKeshi(0, keshi);
        }
        open(4, 0, true);
        for (int floor = 0; floor < 2; ++floor) {
            EXPECT_EQ(floorWidget(floor, "Button_up/Image_hand")->isVisible(), floor == c.handOnFloor)
                << floor;
        }
        advance(3.6f);
        EXPECT_FALSE(floorWidget(0, "Image_door/Image_hand")->isVisible())
            << "the door hand is the first patient's";
        Pomerle::getInstance()->onStatusChanged(SCENE_HOME);
        step(2);
        EntityMgr::destroyInstance();
        for (int keshi = 0; keshi < 3; ++keshi) {
            SaveManage::getInstance()->setKeshiComplete(0, keshi, false);
        }
    }
}

}  // namespace

namespace {

// Selection layouts that lack most of their widgets (tests/fixtures/screens/UI).
using BrokenSelectionLayoutTest = ScreensTest;

// The alias gives these tests a suite name of their own on the plain ScreensTest fixture, whose
// root holds the small layouts. That fixture makes no player, so one is created here.
TEST_F(BrokenSelectionLayoutTest, MakesNoScreenAndSaysWhichLayout) {
    EntityMgr::getInstance()->createPlayer();
    const struct {
        ESceneID scene;
        WINDOW_ID id;
        const char* file;
    } cases[] = {{SCENE_SELECT_ROLE, WINDOW_ID_SELECT_ROLE, "UI_SelectRole.json"},
                 {SCENE_SELECT_KESHI, WINDOW_ID_SELECT_KESHI, "UI_Selectkeshi.json"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Pomerle::getInstance()->onStatusChanged(c.scene);
        step(2);
        EXPECT_EQ(UIManager::getInstance()->findForm(c.id), nullptr);
        // Exactly one message per layout: the screen is given up with a single report, not one for
        // each widget that is absent.
        EXPECT_EQ(countLogs(std::string(c.file) + ": a widget"), 1);
    }
}

}  // namespace
