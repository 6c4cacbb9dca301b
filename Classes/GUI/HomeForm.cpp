#include "GUI/HomeForm.h"

#include "Common/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "Platform/KelJni.h"
#include "Scene/AppDelegate.h"
#include "Scene/Pomerle.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "core/ActionInterval.h"
#include "core/Director.h"
#include "core/Scheduler.h"
#include "particles/ParticleSystem.h"
#include "ui/ImageView.h"
#include "ui/LayoutLoader.h"

using namespace eng;

namespace {

constexpr int ANI_START = 300;
constexpr int ANI_TITLE = 301;
constexpr int ANI_TITLE_LOOP = 302;
constexpr int ANI_DECORATION_LEFT = 314;
constexpr int ANI_DECORATION_RIGHT = 315;
constexpr const char* STAR_PARTICLES = "Particles/Pomerle_logo_star.plist";

Size winSize() {
    return Director::getInstance()->getWinSize();
}

}  // namespace

HomeForm::HomeForm() : Form(WINDOW_ID_HOME) {}

bool HomeForm::init() {
    if (!Form::init()) {
        return false;
    }
    setName("HomeForm");
    const Size win = winSize();
    if (ImageView* background = ImageView::create("ZhuJieMian_640X960_DiMian.jpg")) {
        background->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
        background->setScale(SCALE_W, SCALE_H);
        addChild(background, 0);
    }
    // The buttons are looked up inside this panel, so it has to be loaded before any bindButton
    // call.
    rootPanel = LayoutLoader::load("UI_Home.json");
    if (rootPanel == nullptr) {
        return false;
    }
    addChild(rootPanel, 2);
    setRootLayout(rootPanel);
    KelJni::getInstance()->showBannerAD();

    Widget* start = bindButton("Button_start", &HomeForm::onStartButtonClicked);
    if (start != nullptr) {
        // One pulse takes two seconds: one shrinking to 0.9 and one growing back to full size.
        start->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(1.0f, 0.9f), ScaleTo::create(1.0f, 1.0f))));
    }
    bindButton("Button_share", &HomeForm::onShareButtonClicked);
    musicOnButton = bindButton("Button_music_on", &HomeForm::onMusicOnButtonClicked);
    musicOffButton = bindButton("Button_music_off", &HomeForm::onMusicOffButtonClicked);
    // Comes after both music buttons are bound, since showSoundButtons passes over a button that
    // is still null.
    showSoundButtons(SoundManage::getInstance()->isSoundOn());
    if (Widget* more = Widget::seekByName(rootPanel, "Button_more")) {
        more->setVisible(false);
    }
    bindButton("Button_forparents", &HomeForm::onForparentsButtonClicked);
    bindButton("Button_rate", &HomeForm::onRateButtonClicked);

    const Vec2 titlePlace(win.width * 0.5f, win.height * 0.8f);
    titleAnimation = addAnimation(ANI_TITLE, titlePlace, 2, true, true, true);
    // Already playing but hidden, at the title's own place, so that the listener only has to swap
    // the two armatures' visibility when the title has come in.
    titleLoop = addAnimation(ANI_TITLE_LOOP, titlePlace, 3, false, true, false);
    addAnimation(ANI_DECORATION_LEFT, Vec2(250, 480), 1, true, true, false);
    addAnimation(ANI_DECORATION_RIGHT, Vec2(win.width - 80, win.height * 0.7f), 1, true, true, false);
    // Created after bindButton so that it takes the start button's scaled position. It stays
    // hidden and still until the tap, and it needs the listener because its completion is what
    // leaves this screen.
    startAnimation = addAnimation(ANI_START, start ? start->getPosition() : Vec2(), 2, false, false, true);

    SoundManage::getInstance()->playSound(RES_SOUND_ID_BIAOTICHUXIAN);
    SoundManage::getInstance()->playMusic(RES_SOUND_ID_MUSIC_MIAN);

    hiddenButton = Widget::seekByName(rootPanel, "Button_dev");
    if (hiddenButton != nullptr) {
        hiddenButton->setVisible(false);
    }
    return true;
}

Widget* HomeForm::bindButton(const char* name, ButtonHandler handler) {
    Widget* button = Widget::seekByName(rootPanel, name);
    if (button == nullptr) {
        return nullptr;
    }
    button->setTouchEnabled(true);
    button->addTouchEventListener(
        [this, handler](Ref* sender, TouchEventType type) { (this->*handler)(sender, type); });
    scalePosition(button);
    return button;
}

Armature* HomeForm::addAnimation(int aniID, const Vec2& position, int zOrder, bool visible, bool play,
                                 bool listen) {
    Player* current = player();
    Armature* armature = current ? current->getAnimationArmature(aniID) : nullptr;
    if (armature == nullptr) {
        return nullptr;
    }
    armature->setPosition(position);
    armature->setVisible(visible);
    addChild(armature, zOrder);
    if (listen) {
        // Set before the movement starts, so no event of the first play is missed.
        armature->getAnimation()->setMovementEventCallFunc(
            [this](Armature* a, MovementEventType type, const std::string& name) {
                AnimationMovementEventListener(a, type, name);
            });
    }
    if (play) {
        playAnimation(armature, aniID);
    }
    return armature;
}

// Expects a current player, which held when addAnimation obtained the armature from it.
void HomeForm::playAnimation(Armature* armature, int aniID) {
    armature->getAnimation()->play(player()->getAnimationName(aniID), -1, -1);
}

// Reacts to the start of a touch only. Handlers call it before their own check for Ended, so one
// handler serves both ends of the press.
void HomeForm::pressButton(Ref* sender, TouchEventType type) {
    if (type == TouchEventType::Began) {
        ButtonAction(static_cast<Node*>(sender), nullptr);
    }
}

void HomeForm::onStartButtonClicked(Ref* sender, TouchEventType type) {
    if (type != TouchEventType::Ended) {
        return;
    }
    // A tap while the animation is running is ignored, so the scene change is not started twice.
    if (startAnimation == nullptr || startAnimation->getAnimation()->isPlaying()) {
        return;
    }
    auto* button = static_cast<Widget*>(sender);
    button->setTouchEnabled(false);
    // The animation sits where the button was and takes its place on screen.
    button->setVisible(false);
    startAnimation->setVisible(true);
    playAnimation(startAnimation, ANI_START);
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
}

void HomeForm::onShareButtonClicked(Ref* sender, TouchEventType type) {
    pressButton(sender, type);
    if (type != TouchEventType::Ended) {
        return;
    }
    // Puts back the full size after the squash that pressButton started.
    static_cast<Node*>(sender)->setScale(1.0f);
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    schedule(ENG_SCHEDULE_SELECTOR(HomeForm::onShareButtonCallback), 0.3f);
}

void HomeForm::onMusicOnButtonClicked(Ref* sender, TouchEventType type) {
    switchSound(sender, type, false);
}

void HomeForm::onMusicOffButtonClicked(Ref* sender, TouchEventType type) {
    switchSound(sender, type, true);
}

void HomeForm::switchSound(Ref* sender, TouchEventType type, bool soundOn) {
    pressButton(sender, type);
    if (type != TouchEventType::Ended) {
        return;
    }
    static_cast<Node*>(sender)->setScale(1.0f);
    showSoundButtons(soundOn);
    SoundManage::getInstance()->setSoundOn(soundOn);
}

void HomeForm::showSoundButtons(bool soundOn) {
    if (musicOnButton != nullptr) {
        musicOnButton->setVisible(soundOn);
    }
    if (musicOffButton != nullptr) {
        musicOffButton->setVisible(!soundOn);
    }
}

void HomeForm::onForparentsButtonClicked(Ref* sender, TouchEventType type) {
    pressButton(sender, type);
    if (type != TouchEventType::Ended) {
        return;
    }
    static_cast<Node*>(sender)->setScale(1.0f);
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    KelJni::getInstance()->showParentsMail();
}

void HomeForm::onRateButtonClicked(Ref* sender, TouchEventType type) {
    pressButton(sender, type);
    if (type != TouchEventType::Ended) {
        return;
    }
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    schedule(ENG_SCHEDULE_SELECTOR(HomeForm::onRateButtonCallback), 0.3f);
}

void HomeForm::onShareButtonCallback(float) {
    // Scheduled calls repeat, so this makes it a single one; otherwise the share call would be
    // made again every 0.3 seconds.
    unschedule(ENG_SCHEDULE_SELECTOR(HomeForm::onShareButtonCallback));
    KelJni::getInstance()->share();
}

void HomeForm::onRateButtonCallback(float) {
    // Stops the timer after one tick, as for sharing.
    unschedule(ENG_SCHEDULE_SELECTOR(HomeForm::onRateButtonCallback));
    KelJni::getInstance()->comment();
}

void HomeForm::AnimationMovementEventListener(Armature*, MovementEventType type, const std::string& name) {
    if (type != MovementEventType::Complete) {
        return;
    }
    // Two armatures report here, the title and the start animation; the looping title and the
    // decorations are added without a listener.
    if (name == "Ani_start") {
        Pomerle::getInstance()->onStatusChanged(SCENE_SELECT_ROLE);
        SoundManage::getInstance()->stopSound();
    } else if (name == "Ani_logo") {
        if (titleLoop != nullptr) {
            titleLoop->setVisible(true);
        }
        if (titleAnimation != nullptr) {
            titleAnimation->setVisible(false);
        }
        const Size win = winSize();
        // In a window of 640 by 960 these stars appear at (160, 748.8) and (480, 758.4). The
        // second pair follows 0.2 seconds later from addParticle, closer together and higher up.
        addStars(Vec2(win.width * 0.25f, win.height * 0.78f), Vec2(win.width * 0.75f, win.height * 0.79f));
        schedule(ENG_SCHEDULE_SELECTOR(HomeForm::addParticle), 0.2f);
    }
}

void HomeForm::addParticle(float) {
    // Without this, another pair of stars would be added every 0.2 seconds.
    unschedule(ENG_SCHEDULE_SELECTOR(HomeForm::addParticle));
    const Size win = winSize();
    addStars(Vec2(win.width * 0.35f, win.height * 0.85f), Vec2(win.width * 0.65f, win.height * 0.84f));
}

void HomeForm::addStars(const Vec2& left, const Vec2& right) {
    for (const Vec2& place : {left, right}) {
        if (ParticleSystem* stars = ParticleSystem::create(STAR_PARTICLES)) {
            stars->setPosition(place);
            // Depth 11 keeps the stars in front of the layout and the title, which lie at 2 and 3.
            addChild(stars, 11);
        }
    }
}
