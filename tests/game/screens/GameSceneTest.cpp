#include "Entity/MonsterList.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/Game/PlayerControl.h"
#include "Scene/GameScene.h"
#include "ScreensTestEnv.h"
#include "anim/Armature.h"
#include "anim/Bone.h"

namespace {

// The treatment scene on the game's real content, entered and left the way department selection
// and the menu do it.
class GameSceneTest : public ScreensTest {
protected:
    // The base fixture has to be up before the content is loaded on top of it.
    void SetUp() override {
        ScreensTest::SetUp();
        loadGameContent();
    }

    std::string fixtureRoot() const override { return POMERLE_BINARY_DIR "/Resources"; }

    // Stores role and department first, because the status change opens the treatment for whatever
    // the player holds at that moment. Two frames then pass before the form is looked up. The
    // result is null when no form is registered or it has another type, so callers assert on it
    // before use.
    static GameForm* enter(int role, int keshi) {
        player()->setCurrRoleID(role);
        player()->setCurrKeshi(keshi);
        Pomerle::getInstance()->onStatusChanged(SCENE_GAME);
        step(2);
        return dynamic_cast<GameForm*>(UIManager::getInstance()->findForm(WINDOW_ID_GAME));
    }

    static void leave(ESceneID to) {
        Pomerle::getInstance()->onStatusChanged(to);
        step(2);
    }

    // Adds up the entries of every ailment type in one monster scene. A missing type map counts as
    // 0, which lets a test ask after the treatment has been left.
    static std::size_t ailmentCount(EGameMonsterScene scene) {
        std::size_t n = 0;
        if (MonsterList::MonsterTypeMap* types = player()->getMonsterList()->getMonsterType(scene)) {
            for (const auto& entry : *types) {
                n += entry.second.size();
            }
        }
        return n;
    }

    // A finger on the empty screen (frame coordinates, y down on a 640 x 960 view), then a frame.
    static void drag(float x0, float y0, float x1, float y1, bool lift) {
        eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
        view->handleTouchBegin(0, x0, y0);
        view->handleTouchMove(0, x1, y1);
        // Without the lift, finger 0 stays down after the call, so the effect of the movement can
        // be read before the release undoes it.
        if (lift) {
            view->handleTouchEnd(0, x1, y1);
        }
        step();
    }

    std::string music() const {
        return recorder->isMusicPlaying() ? recorder->currentMusic() : std::string();
    }
};

TEST_F(GameSceneTest, EnteringPlaysTheTreatmentMusicAndLeavingBringsBackTheMenuMusic) {
    SaveManage::getInstance()->setBoolSave(IS_SOUND_ON, true);
    leave(SCENE_SELECT_KESHI);
    GameForm* form = enter(0, EGameKeshiType_Neike);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getName(), "GameForm");
    EXPECT_EQ(form->getParent(), eng::Director::getInstance()->getRunningScene());
    EXPECT_NE(music().find("music-play.ogg"), std::string::npos) << music();

    for (ESceneID to : {SCENE_HOME, SCENE_SELECT_ROLE, SCENE_SELECT_KESHI}) {
        enter(0, EGameKeshiType_Neike);
        leave(to);
        EXPECT_NE(music().find("music-mian.ogg"), std::string::npos)
            << "leaving for scene " << to << ": " << music();
    }
}

TEST_F(GameSceneTest, WithSoundOffNeitherEnteringNorLeavingStartsMusic) {
    SaveManage::getInstance()->setBoolSave(IS_SOUND_ON, false);
    // The saved setting and the sound manager's live switch are both turned off. The recorder is
    // cleared afterwards, so calls made during set-up cannot count against the test.
    SoundManage::getInstance()->setSoundOn(false);
    recorder->clear();
    enter(0, EGameKeshiType_Neike);
    leave(SCENE_SELECT_KESHI);
    EXPECT_TRUE(recorder->callsOf("playMusic").empty());
    EXPECT_FALSE(recorder->isMusicPlaying());
}

TEST_F(GameSceneTest, EnteringTwiceStartsEachTreatmentWithNoToolUsedAndEveryAilment) {
    enter(0, EGameKeshiType_Neike);
    const std::size_t full = ailmentCount(EGameMonsterScene(3));
    // A count of 0 here would make the later comparison with the second visit pass without proving
    // anything.
    ASSERT_GT(full, 0u);
    // Leaves a trace of the first visit that the second entry has to wipe.
    player()->setItemUse(18, EItemUseType_Used);
    leave(SCENE_SELECT_KESHI);
    EXPECT_EQ(ailmentCount(EGameMonsterScene(3)), 0u) << "the ailments live only as long as the scene";

    ASSERT_NE(enter(0, EGameKeshiType_Neike), nullptr);
    EXPECT_EQ(ailmentCount(EGameMonsterScene(3)), full);
    for (int id = 0; id < EGameItemType_Count; ++id) {
        EXPECT_EQ(player()->getItemUse(id), EItemUseType_NotUsed) << "tool " << id;
    }
}

TEST_F(GameSceneTest, ASecondTreatmentScreenIsRefusedAndItsSceneStaysEmpty) {
    ASSERT_NE(enter(0, EGameKeshiType_Neike), nullptr);
    // The first form is still open. Creation still returns a scene, but one without children, so a
    // caller cannot take a non-null result as proof that a treatment screen exists.
    GameScene* second = GameScene::create();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getChildrenCount(), 0u);
}

TEST_F(GameSceneTest, TheShellStandsThePatientPanelAndShowsTheRecordButton) {
    GameForm* form = enter(0, EGameKeshiType_Neike);
    ASSERT_NE(form, nullptr);
    eng::Widget* note = eng::Widget::seekByName(form, "Image_note");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->getTag(), 20003);
    EXPECT_NE(form->getPersonPanel(), nullptr);
    eng::Widget* tips = eng::Widget::seekByName(form, "Image_tips");
    ASSERT_NE(tips, nullptr);
    EXPECT_FALSE(tips->isVisible());
    ASSERT_NE(form->getPatient(), nullptr);
    EXPECT_EQ(form->getPatient()->getParent(), form->getPersonPanel());
    ASSERT_NE(form->getMenu(), nullptr);
    EXPECT_EQ(form->getMenu()->getParent(), form);
}

TEST_F(GameSceneTest, ADragOnTheEmptyScreenTurnsTheEyesAndLiftingTheFingerCentresThem) {
    GameForm* form = enter(0, EGameKeshiType_Neike);
    ASSERT_NE(form, nullptr);
    eng::Bone* eye = form->getPatient()->getArmature()->getBone("Layer_eyeball_left");
    ASSERT_NE(eye, nullptr);
    const eng::Vec2 rest = eye->getPosition();
    drag(600, 500, 610, 500, false);  // under the 20-unit threshold
    EXPECT_EQ(eye->getPosition(), rest);
    // 640 / 3 is about 213.33, so this drag reaches the full turn of 1 unit to the right.
    drag(600, 500, 600 + 213.33f, 500, false);
    EXPECT_NEAR(eye->getPosition().x, 1.0f, 1e-3f) << "a third of the screen's width turns the eyes fully";
    drag(600, 500, 640, 500, true);
    EXPECT_EQ(eye->getPosition(), eng::Vec2(0, 0));
}

TEST_F(GameSceneTest, ATouchOnTheEmptyScreenClosesAnOpenMenu) {
    GameForm* form = enter(0, EGameKeshiType_Neike);
    ASSERT_NE(form, nullptr);
    // The flag is set directly, so the test needs no tap on the menu itself.
    form->getMenu()->isMenuOpen = true;
    // Start and end are the same point: a plain touch without any drag distance must be enough.
    drag(600, 500, 600, 500, true);
    EXPECT_FALSE(form->getMenu()->isMenuOpen);
}

}  // namespace
