/*
 * Drives a pop-out menu: it loads the buttons from a layout, binds touch handlers and animates the
 * buttons out of and back into the open button. The open and close handlers go through
 * openOrClose, which clears canClick; the home button's fade then ends in a callback that sets it
 * again, and until then the buttons ignore touches. The other handlers pass through clicked(),
 * which gives press feedback and reports a finished click. A layout may lack buttons, so their
 * pointers can stay null and most code tests them first. Work that follows an action goes through
 * runThen, which keeps the menu alive until the action is gone.
 */
#include "GUI/Game/MenuControl.h"

#include <memory>

#include "Common/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Form.h"
#include "GUI/PhotoForm.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Scene/AppDelegate.h"
#include "Scene/Pomerle.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "core/ActionEase.h"
#include "core/ActionInstant.h"
#include "core/ActionInterval.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "render/LayerColor.h"
#include "ui/LayoutLoader.h"

using namespace eng;

namespace {

// Length in seconds of the fades, and so of the time canClick stays false after an open or close
// click.
constexpr float FADE_TIME = 0.6f;
constexpr int ANI_NEXT_TIP = 323;

// Lets the loops over the buttons pass a null entry for a button the layout lacks.
void fade(Node* node, FiniteTimeAction* fade) {
    if (node != nullptr) {
        node->runAction(fade);
    }
}

}  // namespace

MenuControl::~MenuControl() = default;

MenuControl* MenuControl::create() {
    return createInitialized<MenuControl>();
}

bool MenuControl::init() {
    if (!BaseControl::init()) {
        return false;
    }
    setName("MenuControl");
    Widget* root = LayoutLoader::load("UI_Menu.json");
    if (root == nullptr) {
        return true;  // one log line from the loader; a menu without buttons does nothing
    }
    addChild(root, 1);
    // Each handler belongs to one button, so a handler may use its own button without a null test;
    // the other buttons can still be null there.
    openButton = bindButton(root, "Button_open", &MenuControl::onOpenButtonClicked);
    closeButton = bindButton(root, "Button_close", &MenuControl::onCloseButtonClicked);
    homeButton = bindButton(root, "Button_home", &MenuControl::onHomeButtonClicked);
    soundOffButton = bindButton(root, "Button_sound_off", &MenuControl::onMusicOffButtonClicked);
    soundOnButton = bindButton(root, "Button_sound_on", &MenuControl::onMusicOnButtonClicked);
    // Found but given no handler, and hidden below.
    moreButton = Widget::seekByName(root, "Button_more");
    cameraButton = bindButton(root, "Button_camera", &MenuControl::onCameraButtonClicked);
    nextButton = bindButton(root, "Button_next", &MenuControl::onNextButtonClicked);

    // Must run before the next button is placed, as that one takes its height from the scaled
    // position of the open button. The next button is left out of this list for the same reason.
    for (Widget* button :
         {openButton, closeButton, homeButton, soundOffButton, soundOnButton, cameraButton}) {
        if (button != nullptr) {
            button->setPositionY(button->getPositionY() * SCALE_H);
        }
    }
    if (closeButton != nullptr) {
        closeButton->setVisible(false);
    }
    // These stay visible but fully transparent, so the fade in MenuOpen is what makes them appear.
    // The loop shows both sound buttons, so showSoundButton has to come after it to hide one of
    // them again.
    for (Widget* button : {homeButton, soundOffButton, soundOnButton, cameraButton}) {
        if (button != nullptr) {
            button->setVisible(true);
            button->setOpacity(0);
        }
    }
    showSoundButton(SoundManage::getInstance()->isSoundOn());
    if (moreButton != nullptr) {
        moreButton->setVisible(false);
    }
    if (nextButton != nullptr) {
        nextButton->setVisible(false);
        if (openButton != nullptr) {
            // Puts the next button one of its own heights lower: with the open button at y 500 and
            // a next button 80 high, it lands at y 420.
            nextButton->setPositionY(openButton->getPositionY() - nextButton->getContentSize().height);
        }
    }
    return true;
}

// Adapts a member function to the listener type, so one helper serves all the handlers. The lambda
// holds a plain pointer to this menu, which is the ancestor of the button.
Widget* MenuControl::bindButton(Node* root, const char* name, Handler handler) {
    Widget* button = Widget::seekByName(root, name);
    if (button == nullptr) {
        return nullptr;
    }
    button->setTouchEnabled(true);
    button->addTouchEventListener(
        [this, handler](Ref* sender, TouchEventType type) { (this->*handler)(sender, type); });
    return button;
}

void MenuControl::runThen(Node* node, FiniteTimeAction* action, void (MenuControl::*then)()) {
    // The step holds a reference while the action exists, finished or stopped.
    retain();
    // Copies of the callback share this one pointer, so the single retain above is matched by a
    // single release, however often the callback is copied. The local copy ends with this
    // function; after that the action alone holds the menu.
    std::shared_ptr<MenuControl> keep(this, [](MenuControl* menu) { menu->release(); });
    node->runAction(Sequence::create(action, CallFunc::create([keep, then] { (keep.get()->*then)(); })));
}

void MenuControl::showSoundButton(bool soundOn) {
    if (soundOnButton != nullptr) {
        soundOnButton->setVisible(soundOn);
    }
    if (soundOffButton != nullptr) {
        soundOffButton->setVisible(!soundOn);
    }
}

// ---- the buttons ------------------------------------------------------------------------------

bool MenuControl::clicked(Ref* sender, TouchEventType type) const {
    // Tested before the touch type, so during an opening or closing there is neither feedback nor
    // a click.
    if (!canClick) {
        return false;
    }
    auto* button = static_cast<Node*>(sender);
    if (type == TouchEventType::Began) {
        ButtonAction(button);
    } else if (type == TouchEventType::Ended) {
        // The press animation may still be running here; it ends at scale 1 too, so both agree.
        button->setScale(1.0f);
        return true;
    }
    return false;
}

void MenuControl::onOpenButtonClicked(Ref*, TouchEventType type) {
    openOrClose(type, true);
}

void MenuControl::onCloseButtonClicked(Ref*, TouchEventType type) {
    openOrClose(type, false);
}

void MenuControl::openOrClose(TouchEventType type, bool open) {
    // Does not use clicked(), so these two buttons have no squash on touch.
    if (type != TouchEventType::Ended || !canClick) {
        return;
    }
    // Has to come before MenuOpen and MenuClose: without a home or open button they call their
    // callback at once, and clearing the flag afterwards would leave the menu locked.
    canClick = false;
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    if (open) {
        MenuOpen(0);
    } else {
        MenuClose(0.5f);
    }
    isMenuOpen = open;
}

void MenuControl::onHomeButtonClicked(Ref* sender, TouchEventType type) {
    // The dialog flag is tested first, so while the question is open the home button does not even
    // show a press.
    if (isHomeDialogShown || !clicked(sender, type)) {
        return;
    }
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    if (Player* player = EntityMgr::getInstance()->getPlayer()) {
        player->setIsPopAd(true);
    }
    showMessageBoxID("Item3", AlertHandler::member(this, &MenuControl::onHomeBtnCallBack), MT_YESNO);
    isHomeDialogShown = true;
}

void MenuControl::onHomeBtnCallBack(MBCLICK_TYPE click, void*) {
    if (click == MBCLICK_YES) {
        Pomerle::getInstance()->onStatusChanged(SCENE_HOME);
    } else {
        // Only a refusal clears the flag. After a yes it stays set, so further presses on home are
        // ignored while the scene changes.
        isHomeDialogShown = false;
    }
}

void MenuControl::onMusicOffButtonClicked(Ref* sender, TouchEventType type) {
    // A sound button shows the present state, so the "off" button is visible while sound is off
    // and pressing it turns sound on.
    switchSound(sender, type, true);
}

void MenuControl::onMusicOnButtonClicked(Ref* sender, TouchEventType type) {
    switchSound(sender, type, false);
}

void MenuControl::switchSound(Ref* sender, TouchEventType type, bool soundOn) {
    if (!clicked(sender, type)) {
        return;
    }
    showSoundButton(soundOn);
    SoundManage::getInstance()->setSoundOn(soundOn);
}

void MenuControl::onCameraButtonClicked(Ref* sender, TouchEventType type) {
    if (!clicked(sender, type)) {
        return;
    }
    // Blocks a second shot while the flash runs. Each way out has to enable the button again: the
    // early return below, or onCameraCallback after the flash.
    cameraButton->setEnabled(false);
    if (UIManager::getInstance()->findForm(WINDOW_ID_PHOTO) != nullptr) {
        cameraButton->setEnabled(true);
        return;
    }
    SoundManage::getInstance()->playSound(RES_SOUND_ID_CAMERA);
    const Size win = Director::getInstance()->getWinSize();
    LayerColor* flash = LayerColor::create(Color4B(255, 255, 255, 255), win.width, win.height);
    flash->setPosition(Vec2::ZERO);
    // The tag also serves as the z-order, 100, which puts the flash over the layout at 1; the
    // callback finds it again by the same tag.
    addChild(flash, TAG_CAMERA_FLASH, TAG_CAMERA_FLASH);
    // The photo form opens about 0.4 s after the click: 0.3 s of fading, then 0.1 s of waiting.
    runThen(flash, Sequence::create(FadeOut::create(0.3f), DelayTime::create(0.1f)),
            &MenuControl::onCameraCallback);
}

void MenuControl::onCameraCallback() {
    removeChildByTag(TAG_CAMERA_FLASH, true);
    // The photo is of the form the menu sits on.
    Node* host = getParent();
    // Climbs until an ancestor is a Form. Without one, host ends as null and null is passed on as
    // the form.
    while (host != nullptr && dynamic_cast<Form*>(host) == nullptr) {
        host = host->getParent();
    }
    if (Form* photo = UIFactory::getInstance()->showPhotoForm(static_cast<Form*>(host))) {
        if (Scene* running = Director::getInstance()->getRunningScene()) {
            // The photo form goes into the running scene, not under the menu, so it does not move
            // or disappear with the menu.
            running->addChild(photo);
        }
    }
    // Runs whether or not a photo form was made, so a failed attempt does not leave the camera
    // disabled.
    if (cameraButton != nullptr) {
        cameraButton->setEnabled(true);
    }
}

void MenuControl::onNextButtonClicked(Ref* sender, TouchEventType type) {
    if (!clicked(sender, type)) {
        return;
    }
    nextButton->setTouchEnabled(false);  // a second click cannot happen
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    Pomerle::getInstance()->onStatusChanged(SCENE_SELECT_ROLE);
}

// ---- opening and closing ----------------------------------------------------------------------

void MenuControl::MenuOpen(float) {
    // Without the open button there is no origin to fly from; the callback still has to run, as it
    // lifts the lock set in openOrClose.
    if (openButton == nullptr) {
        MenuOpenCallback();
        return;
    }
    const Vec2 origin = openButton->getPosition();
    const Size size = openButton->getContentSize();
    // Home goes one button width to the right, the rest go straight down by multiples of the
    // height. With the open button at (100, 500) and 80 by 80 in size: home (180, 500), sound
    // (100, 420), camera (100, 340), next (100, 180). The lower a button goes, the shorter its
    // wait.
    MoveTo3(homeButton, Vec2(origin.x + size.width, origin.y), 0.3f);
    MoveTo3(soundOffButton, Vec2(origin.x, origin.y - size.height), 0.3f);
    // Both sound buttons move and fade although one is hidden, so after a switch the other is
    // already in place and opaque.
    MoveTo3(soundOnButton, Vec2(origin.x, origin.y - size.height), 0.3f);
    MoveTo3(cameraButton, Vec2(origin.x, origin.y - 2 * size.height), 0.25f);
    MoveTo3(nextButton, Vec2(origin.x, origin.y - 4 * size.height), 0.15f);

    // The home button's fade ends the opening: the buttons react again 0.6 s after the click.
    if (homeButton != nullptr) {
        runThen(homeButton, FadeIn::create(FADE_TIME), &MenuControl::MenuOpenCallback);
    } else {
        MenuOpenCallback();
    }
    for (Node* button : {soundOffButton, soundOnButton, cameraButton, nextButton}) {
        fade(button, FadeIn::create(FADE_TIME));
    }
    for (Node* button : {homeButton, soundOffButton, soundOnButton, cameraButton, nextButton}) {
        // The pulse must not stop other actions: passing true as the last argument would cancel
        // the moves and fades just started, including the fade that carries MenuOpenCallback.
        PulseNode(button, 1.1f, 1.0f, FADE_TIME, false, false);
    }
    openButton->setVisible(false);
    if (closeButton != nullptr) {
        closeButton->setVisible(true);
    }
}

void MenuControl::MenuClose(float duration) {
    if (openButton == nullptr) {
        MenuCloseCallback();
        return;
    }
    const Vec2 origin = openButton->getPosition();
    // MoveTo stops whatever runs on a button, so the moves have to come before the fades; the
    // other way round they would cancel the fade-out and its callback.
    for (Node* button : {homeButton, soundOffButton, soundOnButton, cameraButton}) {
        MoveTo(button, origin, duration);
    }
    // The next button is moved but not faded below, since it can stay in use while the menu is
    // closed. It rests one open-button height under the open button.
    MoveTo(nextButton, Vec2(origin.x, origin.y - openButton->getContentSize().height), duration);

    // Stopping the moves above also stopped an opening in progress, with its callback.
    if (homeButton != nullptr) {
        runThen(homeButton, FadeOut::create(FADE_TIME), &MenuControl::MenuCloseCallback);
    } else {
        MenuCloseCallback();
    }
    for (Node* button : {soundOffButton, soundOnButton, cameraButton}) {
        fade(button, FadeOut::create(FADE_TIME));
    }
    openButton->setVisible(true);
    if (closeButton != nullptr) {
        closeButton->setVisible(false);
    }
}

void MenuControl::MenuOpenCallback() {
    canClick = true;
}

void MenuControl::MenuCloseCallback() {
    // Needed even when the opening never finished: its callback was stopped with its fade, so this
    // one gives the buttons back.
    canClick = true;
}

// ---- the next button --------------------------------------------------------------------------

void MenuControl::setNextBtnVisible(bool visible) {
    if (nextButton != nullptr) {
        nextButton->setVisible(visible);
    }
}

void MenuControl::setNextBtnTip() {
    Player* player = EntityMgr::getInstance()->getPlayer();
    Armature* hand =
        (player != nullptr && nextButton != nullptr) ? player->getAnimationArmature(ANI_NEXT_TIP) : nullptr;
    // A hand exists only if both the player and the next button do, so this one test covers all
    // three pointers below.
    if (hand == nullptr) {
        return;
    }
    const Size size = nextButton->getContentSize();
    hand->setPosition(Vec2(size.width / 2, size.height / 2));
    // As a child of the button, the hand moves, scales and hides along with it.
    nextButton->addChild(hand, 0);
    hand->getAnimation()->play(player->getAnimationName(ANI_NEXT_TIP), -1, -1);
}

// ---- the helpers ------------------------------------------------------------------------------

void MenuControl::ButtonAction(Node* node) {
    if (node == nullptr) {
        return;
    }
    // Drops any move or fade on the node as well. For the home button that could include the fade
    // that sets canClick again, but clicked() lets no press through until canClick is set.
    node->stopAllActions();
    node->runAction(Sequence::create(ScaleTo::create(0.1f, 1.2f, 0.8f), ScaleTo::create(0.1f, 0.8f, 1.2f),
                                     ScaleTo::create(0.1f, 1.0f, 1.0f)));
}

void MenuControl::MoveTo3(Node* node, const Vec2& position, float delay) {
    Form::MoveTo3(node, position, delay);
}

void MenuControl::MoveTo(Node* node, const Vec2& position, float duration) {
    if (node == nullptr) {
        return;
    }
    node->stopAllActions();
    // The eng:: prefix is needed because the member function MoveTo hides the action class of the
    // same name.
    node->runAction(EaseBackIn::create(eng::MoveTo::create(duration, position)));
}

void MenuControl::PulseNode(Node* node, float scale1, float scale2, float duration, bool repeatForever,
                            bool stopFirst) {
    if (node == nullptr) {
        return;
    }
    if (stopFirst) {
        node->stopAllActions();
    }
    // One pulse takes twice the duration: with 0.6 s it grows for 0.6 s and settles for 0.6 s.
    // When repeated, each round starts from scale2, where the last one ended.
    auto* pulse = Sequence::create(EaseExponentialIn::create(ScaleTo::create(duration, scale1)),
                                   EaseExponentialOut::create(ScaleTo::create(duration, scale2)));
    if (repeatForever) {
        node->runAction(RepeatForever::create(pulse));
    } else {
        node->runAction(pulse);
    }
}
