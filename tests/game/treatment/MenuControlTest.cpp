#include <gmock/gmock.h>

#include "Common/SoundMapping.h"
#include "ContentTestEnv.h"
#include "GUI/Game/MenuControl.h"
#include "Scene/HomeScene.h"
#include "Scene/SelectRoleScene.h"
#include "ui/Text.h"

namespace {

// The form the menu sits on.
class HostForm : public Form {
public:
    HostForm() : Form(WINDOW_ID_UNUSED) {}
};

class MenuControlTest : public ContentTest {
protected:
    // The menu on a form of its own in the treatment scene, with nothing else on screen.
    void enterMenu() {
        Pomerle::getInstance()->onStatusChanged(SCENE_GAME);
        step(2);  // the treatment screen is built in a frame of its own
        running()->removeAllChildren();
        host = eng::createInitialized<HostForm>();
        menu = MenuControl::create();
        ASSERT_NE(menu, nullptr);
        host->addChild(menu, 3);
        running()->addChild(host);
        step();
        recorder->clear();
    }

    void openMenu() {
        // The 0.85 s wait outlasts the 0.6 s in which the opening menu ignores clicks, so the
        // caller's next tap counts.
        tap(button("Button_open"));
        advance(0.85f);  // flown out and settled
    }

    // The home button asks; the box is up.
    void askHome() {
        tap(button("Button_home"));
        advance(0.3f);
    }

    // Asked anew at each call, because enterMenu and the scene-changing tests replace the running
    // scene.
    static eng::Scene* running() { return eng::Director::getInstance()->getRunningScene(); }
    eng::Widget* button(const char* name) const { return eng::Widget::seekByName(menu, name); }
    // The order is on, off: with sound on the expected pair is {true, false}, so both buttons or
    // neither showing fails as well.
    std::vector<bool> soundButtons() const {
        return {button("Button_sound_on")->isVisible(), button("Button_sound_off")->isVisible()};
    }

    HostForm* host = nullptr;
    MenuControl* menu = nullptr;
};

TEST_F(MenuControlTest, AClosedMenuShowsTheOpenButtonAndTheSoundButtonInUse) {
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        SaveManage::getInstance()->setBoolSave(IS_SOUND_ON, soundOn);
        SoundManage::destroyInstance();
        SCALE_H = 1.5f;  // a tall screen
        enterMenu();
        EXPECT_EQ(menu->getName(), "MenuControl");
        EXPECT_TRUE(button("Button_open")->isVisible());
        EXPECT_FALSE(button("Button_close")->isVisible());
        EXPECT_FALSE(button("Button_more")->isVisible());
        EXPECT_FALSE(button("Button_next")->isVisible());
        for (const char* name : {"Button_home", "Button_camera"}) {
            EXPECT_TRUE(button(name)->isVisible()) << name;
        }
        for (const char* name : {"Button_home", "Button_camera", "Button_sound_on", "Button_sound_off"}) {
            EXPECT_EQ(button(name)->getOpacity(), 0) << name;
        }
        EXPECT_EQ(soundButtons(), (std::vector<bool>{soundOn, !soundOn}));
        const float openY = button("Button_open")->getPositionY();
        EXPECT_FLOAT_EQ(openY, 865 * 1.5f);
        EXPECT_FLOAT_EQ(button("Button_home")->getPositionY(), openY);
        EXPECT_FLOAT_EQ(button("Button_next")->getPositionY(),
                        openY - button("Button_next")->getContentSize().height);
        EXPECT_FALSE(menu->isMenuOpen);
        EXPECT_TRUE(menu->getCanClick());
    }
}

TEST_F(MenuControlTest, OpeningFliesTheButtonsOutAndTakesNoClickForSixTenthsOfASecond) {
    enterMenu();
    // Read while the menu is closed, when the buttons share this spot. The button's width is the
    // spacing both ways: home one width right, sound one down, camera two down.
    const eng::Vec2 origin = button("Button_open")->getPosition();
    const float size = button("Button_open")->getContentSize().width;
    tap(button("Button_open"));
    EXPECT_TRUE(effectPlayed("button.ogg"));
    EXPECT_TRUE(menu->isMenuOpen);
    EXPECT_FALSE(button("Button_open")->isVisible());
    ASSERT_TRUE(button("Button_close")->isVisible());

    advance(0.3f);
    tap(button("Button_close"));  // too soon: ignored
    EXPECT_TRUE(menu->isMenuOpen);
    // This brings the time since the opening tap to 0.6 s, where clicks count again; the positions
    // are compared 0.3 s later, once the flight has settled.
    advance(0.3f);
    EXPECT_TRUE(menu->getCanClick());
    advance(0.3f);
    EXPECT_EQ(button("Button_home")->getPosition(), eng::Vec2(origin.x + size, origin.y));
    EXPECT_EQ(button("Button_sound_on")->getPosition(), eng::Vec2(origin.x, origin.y - size));
    EXPECT_EQ(button("Button_camera")->getPosition(), eng::Vec2(origin.x, origin.y - 2 * size));
    EXPECT_EQ(button("Button_home")->getOpacity(), 255);
    EXPECT_EQ(button("Button_camera")->getOpacity(), 255);

    tap(button("Button_close"));
    EXPECT_FALSE(menu->isMenuOpen);
    EXPECT_TRUE(button("Button_open")->isVisible());
    // Closing has its own lock: still on 0.55 s after the tap, off by 0.65 s.
    advance(0.55f);
    EXPECT_FALSE(menu->getCanClick());
    advance(0.1f);
    EXPECT_TRUE(menu->getCanClick());
    for (const char* name : {"Button_home", "Button_sound_on", "Button_camera"}) {
        EXPECT_EQ(button(name)->getPosition(), origin) << name;
        EXPECT_EQ(button(name)->getOpacity(), 0) << name;
    }
}

TEST_F(MenuControlTest, ATouchElsewhereWhileOpeningClosesAndTheOpenButtonWorksAfterwards) {
    enterMenu();
    tap(button("Button_open"));
    advance(0.2f);
    // What the host form does on a touch anywhere else.
    menu->MenuClose(0.5f);
    // The flag is the caller's part of closing here: the test clears it next to the MenuClose
    // call.
    menu->isMenuOpen = false;
    // Now 0.7 s have passed since the click, beyond the opening's 0.6 s, and the menu is still
    // locked. The close therefore has to unlock it, or the open button would stay dead.
    advance(0.5f);  // the opening's own end (0.6 s after the click) never comes
    EXPECT_FALSE(menu->getCanClick());
    advance(0.15f);
    EXPECT_TRUE(menu->getCanClick());
    EXPECT_EQ(button("Button_home")->getOpacity(), 0);
    tap(button("Button_open"));
    EXPECT_TRUE(menu->isMenuOpen);
}

TEST_F(MenuControlTest, HomeAsksOnceAndNoLetsItAskAgain) {
    enterMenu();
    openMenu();
    askHome();
    Form* box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(eng::Widget::seekByName<eng::Text>(box, "Label_text")->getString(),
              getMessageStringID("Item3"));
    EXPECT_TRUE(player()->getIsPopAd());
    tap(button("Button_home"));  // the box covers the screen, and the menu would not ask twice
    EXPECT_EQ(openBox(), box);

    tap(boxWidget("Button_no"));
    EXPECT_FALSE(menu->getIsHomeDialogShown());
    advance(0.5f);
    EXPECT_EQ(openBox(), nullptr);
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_GAME);
    askHome();
    EXPECT_NE(openBox(), nullptr);
}

TEST_F(MenuControlTest, TheBackKeyClosesTheHomeBoxAndTheHomeButtonStillWorks) {
    enterMenu();
    openMenu();
    askHome();
    pressKey(eng::KeyCode::Back);
    EXPECT_EQ(openBox(), nullptr);
    EXPECT_FALSE(menu->getIsHomeDialogShown());
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_GAME);

    askHome();
    ASSERT_NE(openBox(), nullptr);
    tap(boxWidget("Button_yes"));
    advance(0.5f);
    step();
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_HOME);
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
    EXPECT_THAT(recorder->currentMusic(),
                ::testing::EndsWith(SoundMapping::getSoundPath(RES_SOUND_ID_MUSIC_MIAN)));
}

TEST_F(MenuControlTest, TheMusicButtonsSwapAndFollowTheSwitchWithoutAClick) {
    enterMenu();
    openMenu();
    recorder->clear();
    for (bool soundOn : {false, true, false}) {
        tap(button(soundOn ? "Button_sound_off" : "Button_sound_on"));
        EXPECT_EQ(SoundManage::getInstance()->isSoundOn(), soundOn);
        EXPECT_EQ(soundButtons(), (std::vector<bool>{soundOn, !soundOn}));
        if (soundOn) {  // back on in a treatment: the treatment's music, not the menu's
            EXPECT_THAT(recorder->currentMusic(),
                        ::testing::EndsWith(SoundMapping::getSoundPath(RES_SOUND_ID_MUSIC_PLAY)));
        }
    }
    EXPECT_FALSE(effectPlayed("button.ogg"));
}

TEST_F(MenuControlTest, TheCameraFlashesOnlyWhenNoPhotoIsOpen) {
    enterMenu();
    openMenu();
    tap(button("Button_camera"));
    EXPECT_TRUE(effectPlayed("camera.ogg"));
    ASSERT_NE(menu->getChildByTag(MenuControl::TAG_CAMERA_FLASH), nullptr);
    EXPECT_FALSE(button("Button_camera")->isEnabled());
    advance(0.45f);
    EXPECT_EQ(menu->getChildByTag(MenuControl::TAG_CAMERA_FLASH), nullptr);
    EXPECT_TRUE(button("Button_camera")->isEnabled());
    Form* photo = UIManager::getInstance()->findForm(WINDOW_ID_PHOTO);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getParent(), running());

    // The first photo's camera.ogg must be forgotten, or the check that no second one plays would
    // fail.
    recorder->clear();
    // Called directly, because a tap would land on the photo instead of the button.
    menu->onCameraButtonClicked(button("Button_camera"), eng::TouchEventType::Ended);  // under the photo
    EXPECT_FALSE(effectPlayed("camera.ogg"));
    EXPECT_EQ(menu->getChildByTag(MenuControl::TAG_CAMERA_FLASH), nullptr);
    EXPECT_TRUE(button("Button_camera")->isEnabled());
}

TEST_F(MenuControlTest, NextGoesToRoleSelectionOnce) {
    enterMenu();
    menu->setNextBtnVisible(true);
    menu->setNextBtnTip();
    eng::Widget* next = button("Button_next");
    ASSERT_TRUE(next->isVisible());
    EXPECT_EQ(next->getChildrenCount(), 1u);  // the pointing hand
    tap(next);
    EXPECT_TRUE(effectPlayed("button.ogg"));
    // With touch off, a second tap cannot change the scene again. This is checked before the step,
    // while the old scene still holds the button.
    EXPECT_FALSE(next->isTouchEnabled());
    step();
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_SELECT_ROLE);
    EXPECT_NE(dynamic_cast<SelectRoleScene*>(running()), nullptr);
}

}  // namespace
