#include "GUI/SelectKeshiForm.h"

#include "Common/SaveManage.h"
#include "Common/SaveMapping.h"
#include "Common/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/PlayerControl.h"
#include "GUI/Game/UnlockTipForm.h"
#include "GUI/LockArmature.h"
#include "GUI/UIFactory.h"
#include "Platform/KelJni.h"
#include "Scene/AppDelegate.h"
#include "Scene/Pomerle.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "core/ActionInstant.h"
#include "core/ActionInterval.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/Settings.h"
#include "particles/ParticleSystem.h"
#include "ui/ImageView.h"
#include "ui/LayoutLoader.h"

using namespace eng;

namespace {

constexpr const char* LAYOUT = "UI_Selectkeshi.json";
// Distance between neighbouring floors in layout units. Code that moves the panel multiplies it by
// SCALE_H, so at a SCALE_H of 1.25 one floor is 1200 units.
constexpr float FLOOR_HEIGHT = 960.0f;
constexpr int ANI_DOOR_FLOOR_1 = 303;
constexpr int ANI_DOOR = 304;  // the armature, and floor 0's movement
constexpr int ANI_DOOR_FLOOR_2 = 305;
constexpr int ANI_UP = 312;
constexpr int ANI_DOWN = 313;
constexpr int ANI_DOOR_LIGHT = 316;  // + floor
constexpr int ANI_KESHI_UNLOCK = 320;
constexpr int ANI_FINISH_STAR = 322;
constexpr int ANI_RETURN_HINT = 323;
// One past the last floor index. Finishing floor 2 gives starTarget 3, which shownFloor never
// equals, so a star flies but no department tip or floor unlock follows.
constexpr int ROLE_TARGET = 3;

bool finished(int role, int keshi) {
    return SaveManage::getInstance()->getKeshiComplete(role, keshi);
}

bool keshiUnlockAniPlayed() {
    return Settings::getInstance()->getBoolForKey(SaveMapping::KESHI_UNLOCK_ANI_KEY, false);
}

// Floors 0, 1 and 2 give 304, 303 and 305: the numbers do not follow the floors. All three
// movements are played on the one armature made from ANI_DOOR.
int doorAnimation(int floor) {
    return floor == 0 ? ANI_DOOR : floor == 1 ? ANI_DOOR_FLOOR_1 : ANI_DOOR_FLOOR_2;
}

// The result is in the node's own coordinates, fit for placing a child inside it, not a sibling
// beside it.
Vec2 centreOf(Node* node) {
    const Size size = node->getContentSize();
    return Vec2(size.width * 0.5f, size.height * 0.5f);
}

// The pointing hand of the tutorials, hidden until a hint needs it; `at` is the place of its
// centre as a fraction of the parent's size.
ImageView* addHand(Node* parent, float rotation, const Vec2& at) {
    ImageView* hand = ImageView::create("Ani_prop_hand.png");
    hand->setName("Image_hand");
    hand->setRotation(rotation);
    const Size size = parent->getContentSize();
    hand->setPosition(Vec2(size.width * at.x, size.height * at.y));
    hand->setVisible(false);
    parent->addChild(hand, 6);
    return hand;
}

// The floors stretch with the screen's height; a piece scaled by this in a floor keeps its shape.
Vec2 upright() {
    return Vec2(1.0f, SCALE_W / SCALE_H);
}

void keepUpright(Node* node) {
    node->setScale(upright().x, upright().y);
}

// Pulses from the hand's resting scale (upright or not) to half of it.
void pulseHand(Node* hand) {
    const float sx = hand->getScaleX();
    const float sy = hand->getScaleY();
    hand->stopAllActions();
    hand->setVisible(true);
    hand->runAction(RepeatForever::create(Sequence::create(DelayTime::create(1.0f),
                                                           ScaleTo::create(0.5f, 0.5f * sx, 0.5f * sy),
                                                           ScaleTo::create(0.0f, sx, sy))));
}

}  // namespace

SelectKeshiForm::SelectKeshiForm() : Form(WINDOW_ID_SELECT_KESHI) {}

bool SelectKeshiForm::init() {
    if (!Form::init()) {
        return false;
    }
    setName("SelectKeshiForm");
    Widget* root = LayoutLoader::load(LAYOUT);
    if (root == nullptr || !bindWidgets(root)) {
        return false;
    }
    addChild(root, 1);
    setRootLayout(root);
    KelJni::getInstance()->showBannerAD();

    returnButton->setPositionY(returnButton->getPositionY() * SCALE_H);
    returnButton->addTouchEventListener([this](Ref* s, TouchEventType t) { onReturnButtonClicked(s, t); });
    propLayoutPos = propPanel->getPosition();
    propPanel->setPosition(floorView(0));
    propPanel->setScale(SCALE_W, SCALE_H);
    scalePosition(overlay);
    overlay->setScale(SCALE_W, SCALE_H);
    overlay->setVisible(false);

    personPos = personPanel->getPosition();
    personPanel->setPosition(Vec2(-2.0f * personPos.x, personPos.y));
    addPatient();

    for (int floor = 0; floor < FLOOR_COUNT; ++floor) {
        setUpFloor(floor);
    }

    Widget* aniPos = Widget::seekByName(root, "Panel_aniPos");
    scalePosition(aniPos);
    doorArmature = player()->getAnimationArmature(ANI_DOOR);
    if (doorArmature != nullptr) {
        doorArmature->setScale(SCALE_W, SCALE_H);
        doorArmature->setVisible(false);
        doorArmature->getAnimation()->setMovementEventCallFunc(
            [this](Armature* a, MovementEventType t, const std::string& n) {
                AnimationMovementEventListener(a, t, n);
            });
        aniPos->addChild(doorArmature, 2);
    }

    RefreshKeshi();
    runRoleMoveAnimation();
    scheduleOnce(ENG_SCHEDULE_SELECTOR(SelectKeshiForm::showStarAnimation),
                 player()->getIsFromSelectRole() ? 3.0f : 0.0f);
    return true;
}

bool SelectKeshiForm::bindWidgets(Widget* root) {
    returnButton = Widget::seekByName(root, "Button_return");
    propPanel = Widget::seekByName(root, "Panel_prop");
    overlay = Widget::seekByName(root, "Panel_geceng");
    personPanel = Widget::seekByName(root, "Panel_person");
    bool complete = returnButton && propPanel && overlay && personPanel &&
                    Widget::seekByName(root, "Panel_aniPos") && player() != nullptr;
    for (int i = 0; complete && i < FLOOR_COUNT; ++i) {
        const std::string n = std::to_string(i + 1);
        Widget* floor = Widget::seekByName(propPanel, "Image_keshibg_" + n);
        complete = floor && Widget::seekByName(floor, "Image_door") &&
                   Widget::seekByName(floor, "Button_up") && Widget::seekByName(floor, "Button_down") &&
                   Widget::seekByName(floor, "Image_lock") && Widget::seekByName(floor, "Image_zhezhao") &&
                   Widget::seekByName(personPanel, "Image_" + n) &&
                   Widget::seekByName(personPanel, "Image_2" + n);
    }
    if (!complete) {
        logError("%s: a widget of the department screen is missing", LAYOUT);
    }
    return complete;
}

void SelectKeshiForm::addPatient() {
    playerControl = PlayerControl::create();
    if (playerControl != nullptr) {
        playerControl->onChangeClothes(CLOTHES_DRESSED);
        personPanel->addChild(playerControl);
    }
}

void SelectKeshiForm::setUpFloor(int floor) {
    Widget* image = Widget::seekByName(propPanel, "Image_keshibg_" + std::to_string(floor + 1));
    Widget* door = Widget::seekByName(image, "Image_door");
    Widget* up = Widget::seekByName(image, "Button_up");
    Widget* down = Widget::seekByName(image, "Button_down");
    door->setTag(floor);
    door->setTouchEnabled(true);
    door->addTouchEventListener([this](Ref* s, TouchEventType t) { onSelectButtonClicked(s, t); });
    up->addTouchEventListener([this](Ref* s, TouchEventType t) { onUpBtnClick(s, t); });
    down->addTouchEventListener([this](Ref* s, TouchEventType t) { onDownBtnClick(s, t); });
    keepUpright(up);
    keepUpright(down);
    doorHands[floor] = addHand(door, 0.0f, Vec2(0.8f, 0.4f));
    keepUpright(doorHands[floor]);
    // Under the way-up button, its fingertip on the button's rim: the arrow stays in sight.
    upHands[floor] = addHand(up, 0.0f, Vec2(0.5f, -0.42f));
    // The buttons stand upright in the stretched floor, so their arrows need no scale of their own.
    addAnimation(up, ANI_UP, 3, true);
    addAnimation(down, ANI_DOWN, 3, true);
    if (Armature* light = addAnimation(door, ANI_DOOR_LIGHT + floor, 3, true)) {
        const Size size = door->getContentSize();
        light->setPosition(Vec2(size.width * 0.4f, size.height * 0.7f));
    }

    const bool open = player()->getKeyIsUnLock(player()->getCurrRoleID(), floor);
    locks[floor] = Widget::seekByName(image, "Image_lock");
    masks[floor] = Widget::seekByName(image, "Image_zhezhao");
    // The shake and unlock armatures draw the lock while the lock itself is at opacity 0.
    locks[floor]->setCascadeOpacityEnabled(false);
    keepUpright(locks[floor]);
    locks[floor]->setVisible(!open);
    masks[floor]->setVisible(!open);
}

// Returns null with nothing added when there is no armature, so a caller that goes on to use the
// result must test it.
Armature* SelectKeshiForm::addAnimation(Node* parent, int aniID, int zOrder, bool play) {
    Armature* armature = player()->getAnimationArmature(aniID);
    if (armature == nullptr) {
        return nullptr;
    }
    armature->setPosition(centreOf(parent));
    parent->addChild(armature, zOrder);
    if (play) {
        armature->getAnimation()->play(player()->getAnimationName(aniID), -1, -1);
    }
    return armature;
}

// Higher floors come into view by lowering the panel: with propLayoutPos.y at 0 and SCALE_H at 1,
// floors 0, 1 and 2 give y 0, -960 and -1920.
Vec2 SelectKeshiForm::floorView(int floor) const {
    return Vec2(propLayoutPos.x * SCALE_W, propLayoutPos.y * SCALE_H - floor * FLOOR_HEIGHT * SCALE_H);
}

void SelectKeshiForm::RefreshKeshi() {
    Player* current = player();
    const int role = current->getCurrRoleID();
    shownFloor = current->getCurrKeshi();
    if (shownFloor == 2) {
        propPanel->setPosition(floorView(2));
        if (finished(role, 0) && finished(role, 1) && finished(role, 2)) {
            addAnimation(returnButton, ANI_RETURN_HINT, 0, true);
        }
    } else if (shownFloor == 1) {
        propPanel->setPosition(floorView(1));
    } else if (current->getIsFromSelectRole()) {
        // Arriving: the floors pan down from the top to the X-ray room while the overlay holds touches.
        overlay->setVisible(true);
        // Starts two floors low and rises by the same amount, ending at floorView(0), which
        // matches the shownFloor already set.
        propPanel->setPosition(floorView(2));
        propPanel->runAction(MoveBy::create(1.5f, Vec2(0, 2 * FLOOR_HEIGHT * SCALE_H)));
        // Fires two seconds after the 1.5 second pan ends. This is the one path to ShowGeceng(),
        // so the hand on the first door shows only on an arrival.
        scheduleOnce(ENG_SCHEDULE_SELECTOR(SelectKeshiForm::ShowGeceng), 3.5f);
    }
    // The first patient's progress teaches the way up, whoever is being played.
    const int firstRole = EGameRoleType_Boy;
    // At most one up hand pulses: floor 0's while floor 1 is unfinished, then floor 1's while
    // floor 2 is unfinished, and none once all three are done.
    if (finished(firstRole, 0) && !finished(firstRole, 1)) {
        pulseHand(upHands[0]);
    } else if (finished(firstRole, 1) && !finished(firstRole, 2)) {
        pulseHand(upHands[1]);
    }
}

void SelectKeshiForm::ShowGeceng(float) {
    overlay->setVisible(false);
    if (player()->getCurrRoleID() != EGameRoleType_Boy) {
        return;
    }
    if (finished(EGameRoleType_Boy, 0)) {
        doorHands[0]->stopAllActions();
        doorHands[0]->setVisible(false);
    } else {
        pulseHand(doorHands[0]);
    }
}

void SelectKeshiForm::runRoleMoveAnimation() {
    if (player()->getIsFromSelectRole()) {
        personPanel->runAction(
            Sequence::create(DelayTime::create(1.0f), JumpTo::create(1.5f, personPos, 6.0f, 6)));
    } else {
        personPanel->setPosition(personPos);
    }
}

void SelectKeshiForm::showStarAnimation(float) {
    Player* current = player();
    const int role = current->getCurrRoleID();
    const bool arriving = current->getIsFromSelectRole();
    for (int i = 0; i < FLOOR_COUNT; ++i) {
        const std::string n = std::to_string(i + 1);
        Widget* outline = Widget::seekByName(personPanel, "Image_" + n);
        earnedStars[i] = Widget::seekByName(personPanel, "Image_2" + n);
        bool earned = false;
        if (finished(role, i)) {
            // A department's ceremony is done once it opened the patient's next floor: that is the
            // patient's own state, while the stored "animation seen" flag is shared by every
            // patient and says only whether the last one finished has seen theirs.
            const bool ceremonyDone =
                i < 2 ? current->getKeyIsUnLock(role, i + 1)
                      : !(role + 1 == current->getUnlockRoleID() && !keshiUnlockAniPlayed());
            earned = ceremonyDone;
            if (!ceremonyDone) {
                starTarget = i + 1;
            }
        }
        earnedStars[i]->setVisible(earned);
        outline->setVisible(!earned);
        if (arriving) {
            BulgeNode(earned ? earnedStars[i] : outline, 0.0f, 1.0f, nullptr);
        }
    }
    if (starTarget < 1) {
        return;
    }
    scheduleOnce(ENG_SCHEDULE_SELECTOR(SelectKeshiForm::runFinishStarAnimation), arriving ? 0.5f : 0.0f);
    if (starTarget != ROLE_TARGET) {
        scheduleOnce(ENG_SCHEDULE_SELECTOR(SelectKeshiForm::runUnlockKeshiTip), arriving ? 3.0f : 2.5f);
    }
}

void SelectKeshiForm::runFinishStarAnimation(float) {
    finishStarArmature = player()->getAnimationArmature(ANI_FINISH_STAR);
    // Without the armature no Complete event would start the flight, so the star goes straight
    // onto the board.
    if (finishStarArmature == nullptr) {
        ShowFinishStarForPerson();
        return;
    }
    const Size win = Director::getInstance()->getWinSize();
    finishStarArmature->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    finishStarArmature->setVisible(false);
    getRootLayout()->addChild(finishStarArmature, 10);
    schedule(ENG_SCHEDULE_SELECTOR(SelectKeshiForm::runFinishStarAnimation_Delay), 0.2f);
}

void SelectKeshiForm::runFinishStarAnimation_Delay(float) {
    unschedule(ENG_SCHEDULE_SELECTOR(SelectKeshiForm::runFinishStarAnimation_Delay));
    finishStarArmature->setVisible(true);
    SoundManage::getInstance()->playSound(RES_SOUND_ID_FINISHSTAR);
    finishStarArmature->getAnimation()->setMovementEventCallFunc(
        [this](Armature* a, MovementEventType t, const std::string& n) {
            AnimationMovementEventListener_FinishStar(a, t, n);
        });
    finishStarArmature->getAnimation()->play(player()->getAnimationName(ANI_FINISH_STAR), -1, -1);
}

void SelectKeshiForm::AnimationMovementEventListener_FinishStar(Armature*, MovementEventType type,
                                                                const std::string&) {
    if (type != MovementEventType::Complete) {
        return;
    }
    const Size win = Director::getInstance()->getWinSize();
    flyingStar = ImageView::create("finishStar.png");
    flyingStar->setName("Image_flyingStar");
    finishStarArmature->setVisible(false);
    flyingStar->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    getRootLayout()->addChild(flyingStar, 10);
    if (ParticleSystem* sparkle = ParticleSystem::create("Particles/effect_wanchengdu_star1.plist")) {
        sparkle->setPosition(centreOf(flyingStar));
        flyingStar->addChild(sparkle, 11);
    }
    // The star of the department just finished: the one before the department it opens.
    Widget* star = earnedStars[starTarget - 1];
    const Vec2 target = getRootLayout()->convertToNodeSpace(star->convertToWorldSpaceAR(Vec2::ZERO));
    flyingStar->runAction(
        Sequence::create(Spawn::create(MoveTo::create(0.25f, target), RotateBy::create(0.25f, 180.0f),
                                       ScaleTo::create(0.25f, 0.5f)),
                         CallFunc::create([this] { ShowFinishStarForPerson(); })));
}

// Called at the end of the flight, or directly when the armature is missing, in which case
// flyingStar is still null. starTarget must be 1 to 3 here.
void SelectKeshiForm::ShowFinishStarForPerson() {
    earnedStars[starTarget - 1]->setVisible(true);
    if (flyingStar != nullptr) {
        flyingStar->setVisible(false);
    }
}

void SelectKeshiForm::runUnlockKeshiTip(float) {
    Form* tip = UIFactory::getInstance()->showUnlockTipForm(false, starTarget);
    Scene* scene = Pomerle::getInstance()->getCurrentScene();
    if (tip != nullptr && scene != nullptr) {
        scene->addChild(tip);
    }
}

bool SelectKeshiForm::isDoorOrArrowBlocked() const {
    return unlockAnimationRunning || openingDoor != -1;
}

void SelectKeshiForm::onUpBtnClick(Ref* sender, TouchEventType type) {
    if (type == TouchEventType::Ended && !isDoorOrArrowBlocked()) {
        // Back to the resting scale of (1, SCALE_W / SCALE_H); a plain 1.0 would leave the button
        // stretched with its floor.
        keepUpright(static_cast<Node*>(sender));
        scrollBy(1);
    }
}

void SelectKeshiForm::onDownBtnClick(Ref* sender, TouchEventType type) {
    if (type == TouchEventType::Ended && !isDoorOrArrowBlocked()) {
        keepUpright(static_cast<Node*>(sender));
        scrollBy(-1);
    }
}

// At either end the arrow only clicks: from floor 0, -1 gives next = -1 and the panel stays.
// Otherwise shownFloor changes at once while the panel takes 0.3 seconds to follow.
void SelectKeshiForm::scrollBy(int floors) {
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    const int next = shownFloor + floors;
    if (next >= 0 && next < FLOOR_COUNT) {
        propPanel->runAction(MoveBy::create(0.3f, Vec2(0, -floors * FLOOR_HEIGHT * SCALE_H)));
        shownFloor = next;
    }
    unlockWhenTargetShown();
}

void SelectKeshiForm::unlockWhenTargetShown() {
    if (shownFloor == starTarget && !player()->getKeyIsUnLock(player()->getCurrRoleID(), starTarget)) {
        runUnlockKeshiAnimation(player()->getCurrRoleID(), starTarget);
    }
}

void SelectKeshiForm::runUnlockKeshiAnimation(int role, int keshi) {
    masks[keshi]->setVisible(false);
    unlockArmature = LockArmature::attach(locks[keshi], ANI_KESHI_UNLOCK, false,
                                          [this](Armature* a, MovementEventType t, const std::string& n) {
                                              AnimationMovementEventListener_UnlockAni(a, t, n);
                                          });
    player()->setKeyIsUnLock(role, keshi, true);
    if (unlockArmature == nullptr) {
        locks[keshi]->setVisible(false);
        player()->SetUnlockKeshiAniStatus(true);
        return;
    }
    unlockAnimationRunning = true;
    schedule(ENG_SCHEDULE_SELECTOR(SelectKeshiForm::runUnlockKeshiAnimation_Delay), 0.4f);
}

void SelectKeshiForm::runUnlockKeshiAnimation_Delay(float) {
    unschedule(ENG_SCHEDULE_SELECTOR(SelectKeshiForm::runUnlockKeshiAnimation_Delay));
    unlockArmature->setVisible(true);
    SoundManage::getInstance()->playSound(RES_SOUND_ID_UNLOCKKESHI);
    LockArmature::play(unlockArmature, ANI_KESHI_UNLOCK);
}

void SelectKeshiForm::AnimationMovementEventListener_UnlockAni(Armature*, MovementEventType type,
                                                               const std::string&) {
    if (type != MovementEventType::Complete) {
        return;
    }
    player()->SetUnlockKeshiAniStatus(true);
    unlockAnimationRunning = false;
    unlockArmature->setVisible(false);
}

void SelectKeshiForm::onSelectButtonClicked(Ref* sender, TouchEventType type) {
    // A door that slides by during a scroll is not the one in view: it waits until the floors rest.
    if (type != TouchEventType::Ended || isDoorOrArrowBlocked() ||
        propPanel->getNumberOfRunningActions() > 0) {
        return;
    }
    auto* door = static_cast<Widget*>(sender);
    const int keshi = door->getTag();
    if (!player()->getKeyIsUnLock(player()->getCurrRoleID(), keshi)) {
        shakeLock(keshi);
        return;
    }
    if (doorArmature == nullptr) {
        return;
    }
    openingDoor = keshi;
    door->setVisible(false);
    doorArmature->setVisible(true);
    doorArmature->getAnimation()->play(player()->getAnimationName(doorAnimation(keshi)), -1, -1);
    SoundManage::getInstance()->playSound(RES_SOUND_ID_OPENDOOR);
}

// One flag covers all three locks, so a new shake waits for the last one even on another floor. It
// drops only when shake() succeeds, because otherwise no event would raise it again.
void SelectKeshiForm::shakeLock(int keshi) {
    SoundManage::getInstance()->playSound(RES_SOUND_ID_DIANJICUOWU);
    if (!lockShakeReady) {
        return;
    }
    // The shake stays on the lock after it ends, showing its last frame, and plays again from there.
    if (LockArmature::shake(locks[keshi], [this](Armature* a, MovementEventType t, const std::string& n) {
            AnimationMovementEventListener(a, t, n);
        })) {
        lockShakeReady = false;
    }
}

void SelectKeshiForm::AnimationMovementEventListener(Armature*, MovementEventType type,
                                                     const std::string& name) {
    if (type != MovementEventType::Complete) {
        return;
    }
    // The shakes and the door share this listener; the movement says which one ended.
    if (name == player()->getAnimationName(LockArmature::ANI_SHAKE)) {
        lockShakeReady = true;
        return;
    }
    if (openingDoor != -1 && name == player()->getAnimationName(doorAnimation(openingDoor))) {
        player()->setCurrKeshi(openingDoor);
        Pomerle::getInstance()->onStatusChanged(SCENE_GAME);
        SoundManage::getInstance()->stopSound();
    }
}

void SelectKeshiForm::onReturnButtonClicked(Ref* sender, TouchEventType type) {
    auto* button = static_cast<Widget*>(sender);
    if (buttonReleased(button, type)) {
        button->setTouchEnabled(false);
        Pomerle::getInstance()->onStatusChanged(SCENE_SELECT_ROLE);
    }
}
