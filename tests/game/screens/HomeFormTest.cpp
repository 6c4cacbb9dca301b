#include "Common/SoundMapping.h"
#include "GUI/HomeForm.h"
#include "Scene/SelectRoleScene.h"
#include "ScreensTestEnv.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "render/SpriteFrameCache.h"

namespace {

// The home screen on the game's real content.
class HomeFormTest : public ScreensTest {
protected:
    // The base set-up runs first and the search paths are then replaced, so that the real resource
    // folders are the ones searched for this fixture.
    void SetUp() override {
        ScreensTest::SetUp();
        eng::FileUtils::getInstance()->setSearchPaths({"", "UI", "Ani", "Config"});
    }

    std::string fixtureRoot() const override { return POMERLE_BINARY_DIR "/Resources"; }

    // The sound setting and the player must exist before the status change, because the form takes
    // its first look at them on entry. recorderStart is taken after the first frame, which keeps
    // the title effect and other entry sounds out of later searches.
    HomeForm* enterHome(bool soundOn) {
        // What the loading screen would have added.
        loadGameSheets();
        SaveManage::getInstance()->setBoolSave(IS_SOUND_ON, soundOn);
        EntityMgr::getInstance()->createPlayer();
        Pomerle::getInstance()->onStatusChanged(SCENE_HOME);
        step();
        recorderStart = recorder->calls().size();
        return dynamic_cast<HomeForm*>(UIManager::getInstance()->findForm(WINDOW_ID_HOME));
    }

    // Looks the form up afresh on each call and gives null once home is gone, so no pointer to an
    // old form is kept.
    eng::Widget* button(const char* name) {
        Form* home = UIManager::getInstance()->findForm(WINDOW_ID_HOME);
        return home ? eng::Widget::seekByName(home, name) : nullptr;
    }

    bool effectPlayedSince(std::size_t from, RES_SOUND_ID id) const {
        const auto& calls = recorder->calls();
        for (std::size_t i = from; i < calls.size(); ++i) {
            if (calls[i].op == "playEffect" &&
                calls[i].path.find(SoundMapping::getSoundPath(id)) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::size_t recorderStart = 0;
};

TEST_F(HomeFormTest, StartsTheTitleAndTheMenuMusicWithSoundOn) {
    // Clearing before entry makes index 0 the first audio call that entry causes.
    recorder->clear();
    ASSERT_NE(enterHome(true), nullptr);
    EXPECT_TRUE(effectPlayedSince(0, RES_SOUND_ID_BIAOTICHUXIAN));
    EXPECT_TRUE(recorder->isMusicPlaying());
    EXPECT_TRUE(button("Button_music_on")->isVisible());
    EXPECT_FALSE(button("Button_music_off")->isVisible());
    EXPECT_FALSE(button("Button_more")->isVisible());
    EXPECT_FALSE(button("Button_dev")->isVisible());
    EXPECT_EQ(eng::HostCallLog::count("showBannerAD"), 1u);
}

TEST_F(HomeFormTest, WithSoundOffOnlyTheMusicOffButtonShowsAndPressingItStartsTheMusic) {
    recorder->clear();
    ASSERT_NE(enterHome(false), nullptr);
    EXPECT_FALSE(effectPlayedSince(0, RES_SOUND_ID_BIAOTICHUXIAN));
    EXPECT_FALSE(recorder->isMusicPlaying());
    EXPECT_FALSE(button("Button_music_on")->isVisible());
    ASSERT_TRUE(button("Button_music_off")->isVisible());

    // One press has to change three things together: the visible button, the playing music and the
    // sound manager's switch.
    tap(button("Button_music_off"));
    EXPECT_TRUE(button("Button_music_on")->isVisible());
    EXPECT_FALSE(button("Button_music_off")->isVisible());
    EXPECT_TRUE(recorder->isMusicPlaying());
    EXPECT_TRUE(SoundManage::getInstance()->isSoundOn());
}

TEST_F(HomeFormTest, StartPlaysItsAnimationOnceThenRoleSelectionFollows) {
    ASSERT_NE(enterHome(true), nullptr);
    eng::Widget* start = button("Button_start");
    tap(start);
    // The button disappears and stops taking touches at once, so a second tap cannot start the
    // animation again while the first run still holds the scene.
    EXPECT_FALSE(start->isVisible());
    EXPECT_FALSE(start->isTouchEnabled());
    EXPECT_TRUE(effectPlayedSince(recorderStart, RES_SOUND_ID_BUTTON));
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_HOME);

    // The start animation runs to its end (well within ten seconds) and hands over.
    for (int frame = 0; frame < 600 && Pomerle::getInstance()->getCurrentSceneID() == SCENE_HOME; ++frame) {
        step();
    }
    // Gives the director one more frame to make the new scene the running one; the scene id may
    // already have changed when the loop ends.
    step();
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_SELECT_ROLE);
    EXPECT_NE(dynamic_cast<SelectRoleScene*>(eng::Director::getInstance()->getRunningScene()), nullptr);
}

TEST_F(HomeFormTest, ShareAndRateOpenAfterAThirdOfASecondAndTheParentsPageAtOnce) {
    ASSERT_NE(enterHome(true), nullptr);
    tap(button("Button_share"));
    // Counted from the first press, 0.1 + 0.15 = 0.25 s is still short of a third of a second, and
    // the next 0.1 s passes it at 0.35 s. Only about 0.25 s have gone by since the second press,
    // so that press does not restart the wait.
    advance(0.1f);
    tap(button("Button_share"));  // a second release re-schedules the same one-shot
    advance(0.15f);
    EXPECT_EQ(eng::HostCallLog::count("share"), 0u);
    advance(0.1f);
    EXPECT_EQ(eng::HostCallLog::count("share"), 1u);
    // A further second would reveal a second share left over from the repeated press.
    advance(1.0f);
    EXPECT_EQ(eng::HostCallLog::count("share"), 1u);

    tap(button("Button_rate"));
    advance(0.25f);
    EXPECT_EQ(eng::HostCallLog::count("comment"), 0u);
    advance(0.1f);
    EXPECT_EQ(eng::HostCallLog::count("comment"), 1u);

    // No time is advanced here: the call must already be logged when the tap returns.
    tap(button("Button_forparents"));
    EXPECT_EQ(eng::HostCallLog::count("showParentsMail"), 1u);
}

TEST_F(HomeFormTest, TheTitleGivesWayToItsLoopWithStars) {
    HomeForm* home = enterHome(true);
    ASSERT_NE(home, nullptr);
    // Taken after entry, so the form's own widgets are not mistaken for stars.
    const std::size_t childrenBefore = home->getChildrenCount();
    advance(6.0f);
    // Two pairs of stars, the second 0.2 s after the first.
    EXPECT_GE(home->getChildrenCount(), childrenBefore + 4);
}

}  // namespace
