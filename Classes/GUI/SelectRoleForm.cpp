#include "GUI/SelectRoleForm.h"

#include "Common/SaveManage.h"
#include "Common/SaveMapping.h"
#include "Common/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "Entity/RoleList.h"
#include "GUI/Game/UnlockTipForm.h"
#include "GUI/LockArmature.h"
#include "GUI/NotifyName.h"
#include "GUI/UIFactory.h"
#include "Platform/KelJni.h"
#include "Scene/AppDelegate.h"
#include "Scene/Pomerle.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "core/ActionEase.h"
#include "core/ActionInstant.h"
#include "core/ActionInterval.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Scene.h"
#include "core/Settings.h"
#include "core/Touch.h"
#include "particles/ParticleSystem.h"
#include "ui/ImageView.h"
#include "ui/LayoutLoader.h"

using namespace eng;

namespace {

constexpr const char* LAYOUT = "UI_SelectRole.json";
constexpr int ROLE_COUNT = EGameRoleType_Count;
constexpr int STAR_TAG = 10000;  // + 1, 2, 3
constexpr int SELECT_PARTICLE_TAG = 100015;
constexpr int ANI_ROLE_UNLOCK = 320;
constexpr float PANEL_SWIPE = 50.0f;  // units since the finger went down or the last turn
constexpr float ROLE_DRAG = 100.0f;   // units from where the finger went down
constexpr float SIDE_SCALE = 0.7f;
const Color3B GREY(128, 128, 128);
const Color3B WHITE(255, 255, 255);
// Listed in slot order, because the same index is used for locks and, plus one, for roleWidgets,
// whose entry 0 is Panel_role.
const char* const SLOT_NAMES[3] = {"Image_front", "Image_current", "Image_next"};

// Callers must expect null: the refresh methods then keep the old picture, and isRoleLocked()
// answers that the role is locked.
Role* roleRecord(int role) {
    Player* p = player();
    return p && p->getRoleList() ? p->getRoleList()->getRoleByID(role) : nullptr;
}

bool roleUnlockAniPlayed() {
    return Settings::getInstance()->getBoolForKey(SaveMapping::ROLE_UNLOCK_ANI_KEY, false);
}

Vec2 centreOf(Node* node) {
    const Size size = node->getContentSize();
    return Vec2(size.width * 0.5f, size.height * 0.5f);
}

}  // namespace

SelectRoleForm::SelectRoleForm() : Form(WINDOW_ID_SELECT_ROLE) {
    // Paired with the removal in the destructor rather than with init(), so it is undone even for
    // a form whose init() failed.
    NotificationCenter::getInstance()->addObserver(this, &SelectRoleForm::ShowHandButtonTip,
                                                   NotifyName::ShowHandButtonTip);
}

SelectRoleForm::~SelectRoleForm() {
    NotificationCenter::getInstance()->removeObserver(this, NotifyName::ShowHandButtonTip);
}

bool SelectRoleForm::init() {
    if (!Form::init()) {
        return false;
    }
    setName("SelectRoleForm");
    const Size win = Director::getInstance()->getWinSize();
    ImageView* background = ImageView::create("renwuxuanze_bg.png");
    background->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    background->setScale(SCALE_W, SCALE_H);
    addChild(background, 0);

    Widget* root = LayoutLoader::load(LAYOUT);
    if (root == nullptr || !bindWidgets(root)) {
        return false;
    }
    addChild(root, 1);
    setRootLayout(root);
    KelJni::getInstance()->showBannerAD();

    Widget* returnButton = Widget::seekByName(root, "Button_return");
    returnButton->setPositionY(returnButton->getPositionY() * SCALE_H);
    returnButton->addTouchEventListener([this](Ref* s, TouchEventType t) { onReturnButtonClicked(s, t); });

    scalePosition(shade);
    for (int slot = 0; slot < 3; ++slot) {
        Widget* image = slotImage(slot);
        scalePosition(image);
        // Side slots grey their picture, lock and stars one by one: a cascade would grey them twice.
        image->setCascadeColorEnabled(false);
        // The shake and unlock armatures draw the lock while the lock itself is at opacity 0.
        locks[slot]->setCascadeOpacityEnabled(false);
        for (int k = 1; k <= 3; ++k) {
            Widget* star = Widget::seekByName(image, "Image_star" + std::to_string(k));
            star->setTag(STAR_TAG + k);
            star->setVisible(false);
            if (slot == EUIRoleIndex_Next) {
                starPositions[k - 1] = star->getPosition();
            }
        }
    }
    // Crossed on purpose: the right arrow brings the next role, the left one the previous.
    rightButton->addTouchEventListener([this](Ref* s, TouchEventType t) { onLeftBtnClick(s, t); });
    leftButton->addTouchEventListener([this](Ref* s, TouchEventType t) { onRightBtnClick(s, t); });
    scalePosition(rightButton);
    scalePosition(leftButton);

    for (RoleWidget& entry : roleWidgets) {
        entry.setWidget(entry.widget(), true);
    }

    hand = ImageView::create("Ani_prop_hand.png");
    hand->setName("Image_hand");
    // Left of the arrow, its fingertip on the arrow's rim: the arrow stays in sight.
    hand->setRotation(70.0f);
    const Size arrow = rightButton->getContentSize();
    hand->setPosition(Vec2(arrow.width * -0.25f, arrow.height * 0.35f));
    hand->setVisible(false);
    rightButton->addChild(hand, 6);

    scalePosition(overlay);
    overlay->setScale(SCALE_W, SCALE_H);
    overlay->setVisible(false);

    for (int slot = 0; slot < 3; ++slot) {
        slotImage(slot)->addTouchEventListener(
            [this](Ref* s, TouchEventType t) { onRoleSelectBtnClick(s, t); });
    }

    Player* current = player();
    if (current != nullptr && current->getUnlockRoleID() != -1 && !roleUnlockAniPlayed()) {
        awaitingRole = current->getUnlockRoleID();
        overlay->setVisible(true);
        scheduleOnce(ENG_SCHEDULE_SELECTOR(SelectRoleForm::runUnlockRoleTip), 1.0f);
    }

    RefreshData();
    if (devButton != nullptr) {
        devButton->setVisible(false);
    }
    return true;
}

bool SelectRoleForm::bindWidgets(Widget* root) {
    panel = Widget::seekByName(root, "Panel_panel");
    shade = panel ? Widget::seekByName(panel, "Image_shade") : nullptr;
    rightButton = panel ? Widget::seekByName(panel, "Button_right") : nullptr;
    leftButton = panel ? Widget::seekByName(panel, "Button_left") : nullptr;
    overlay = Widget::seekByName(root, "Panel_geceng");
    devButton = Widget::seekByName(root, "Button_dev");
    roleWidgets[0].setWidget(panel ? Widget::seekByName(panel, "Panel_role") : nullptr, false);
    bool complete = shade && rightButton && leftButton && overlay &&
                    Widget::seekByName(root, "Button_return") && roleWidgets[0].widget() &&
                    player() != nullptr;
    for (int slot = 0; complete && slot < 3; ++slot) {
        // The slots show pictures: anything but an image view cannot take them.
        Widget* image = Widget::seekByName<ImageView>(panel, SLOT_NAMES[slot]);
        roleWidgets[slot + 1].setWidget(image, false);
        locks[slot] = image ? Widget::seekByName(image, "Image_lock") : nullptr;
        complete = locks[slot] != nullptr;
        for (int k = 1; complete && k <= 3; ++k) {
            complete = Widget::seekByName(image, "Image_star" + std::to_string(k)) != nullptr;
        }
    }
    if (!complete) {
        logError("%s: a widget of the role screen is missing", LAYOUT);
    }
    return complete;
}

void SelectRoleForm::RefreshData() {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBeginListener(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoveListener(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEndListener(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, panel);

    currentRoleIndex = SaveManage::getInstance()->getIntSave(CURR_ROLE, 0);
    Player* current = player();
    // A saved role the records do not hold (a damaged or older save) shows the first patient,
    // who is always open, rather than whichever role the player happens to hold.
    if (static_cast<unsigned>(currentRoleIndex) >= static_cast<unsigned>(ROLE_COUNT) ||
        roleRecord(currentRoleIndex) == nullptr) {
        currentRoleIndex = 0;
    }
    if (current != nullptr) {
        current->setCurrKeshi(EGameKeshiType_Xray);
    }
    RefreshRoles();
}

// The wheel is closed: ROLE_COUNT - 1 comes before role 0, and getNextRoleType() leads from it
// back to 0.
int SelectRoleForm::getPreRoleType() const {
    return currentRoleIndex == 0 ? ROLE_COUNT - 1 : currentRoleIndex - 1;
}

int SelectRoleForm::getNextRoleType() const {
    return currentRoleIndex == ROLE_COUNT - 1 ? 0 : currentRoleIndex + 1;
}

bool SelectRoleForm::awaitsCeremony(int role) const {
    return role == awaitingRole && !roleUnlockAniPlayed();
}

// A missing record counts as locked, and confirmRole() relies on that when it uses roleRecord()
// without a null test.
bool SelectRoleForm::isRoleLocked(int role) const {
    const Role* record = roleRecord(role);
    return record == nullptr || record->Lock;
}

// Sets every slot outright from currentRoleIndex, which the arrow handlers have already changed.
// Each of the three slot moves ends with a call to this, so it may run more than once for one turn
// and must not advance anything.
void SelectRoleForm::RefreshRoles() {
    shade->stopAllActions();
    // The fade may have been stopped halfway, so the full opacity is restored by hand.
    shade->setOpacity(255);
    refreshSideSlot(EUIRoleIndex_Front, getPreRoleType());

    Widget* centre = slotImage(EUIRoleIndex_Current);
    roleWidgets[EUIRoleIndex_Current + 1].GoInitialPos();
    if (const Role* record = roleRecord(currentRoleIndex)) {
        static_cast<ImageView*>(centre)->loadTexture(record->CheckImg);
    }
    centre->setColor(WHITE);
    centre->setScale(1.0f);
    RefreshRolesStar(centre, currentRoleIndex, false);
    JeteNode3(centre, 10.0f, 0.8f, true, 1.0f);
    JeteNode3Scale(shade, 1.0f, 0.8f, 0.8f, true, 1.0f);
    Widget* lock = locks[EUIRoleIndex_Current];
    // The awaited role arrives with its lock still shown, and 0.4 seconds later
    // runUnlockRoleAnimation() takes the lock over. Other roles just show or hide it.
    if (awaitsCeremony(currentRoleIndex)) {
        unlockCeremonyRunning = true;
        lock->setVisible(true);
        scheduleOnce(ENG_SCHEDULE_SELECTOR(SelectRoleForm::runUnlockRoleAnimation), 0.4f);
    } else {
        lock->setVisible(isRoleLocked(currentRoleIndex));
    }

    refreshSideSlot(EUIRoleIndex_Next, getNextRoleType());
    // Cleared last, once all three slots show their new roles; this ends the turn that an arrow
    // handler began.
    busy = false;
}

void SelectRoleForm::refreshSideSlot(int slot, int role) {
    Widget* image = slotImage(slot);
    roleWidgets[slot + 1].GoInitialPos();
    if (const Role* record = roleRecord(role)) {
        static_cast<ImageView*>(image)->loadTexture(record->unCheckImg);
    }
    // Side pictures take no touches, so a role can be confirmed only from the centre.
    image->setTouchEnabled(false);
    image->setColor(GREY);
    image->setScale(SIDE_SCALE);
    locks[slot]->setVisible(awaitsCeremony(role) || isRoleLocked(role));
    locks[slot]->setColor(GREY);
    RefreshRolesStar(image, role, true);
}

// Stars count from 1 and departments from 0: star 3 shows whether department 2 is complete. With
// grey false the stars' colour is left as it is.
void SelectRoleForm::RefreshRolesStar(Widget* image, int role, bool grey) {
    SaveManage* save = SaveManage::getInstance();
    for (int k = 1; k <= 3; ++k) {
        Node* star = image->getChildByTag(STAR_TAG + k);
        if (star == nullptr) {
            continue;
        }
        star->setVisible(save->getKeshiComplete(role, k - 1));
        if (grey) {
            star->setColor(GREY);
        }
    }
}

void SelectRoleForm::HandleArrowLeft() {
    hand->setVisible(false);
    currentRoleIndex = getNextRoleType();
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    busy = true;
    WidgetTurnEffect(EUIRoleIndex_Front, true, false);
    WidgetTurnEffect(EUIRoleIndex_Current, true, false);
    WidgetTurnEffect(EUIRoleIndex_Next, true, true);
    shade->runAction(Sequence::create(FadeOut::create(0.25f), FadeIn::create(0.25f)));
    rightButton->runAction(
        Sequence::create(MoveBy::create(0.25f, Vec2(-20, 0)), MoveBy::create(0.25f, Vec2(20, 0))));
}

void SelectRoleForm::HandleArrowRight() {
    hand->setVisible(false);
    currentRoleIndex = getPreRoleType();
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    busy = true;
    WidgetTurnEffect(EUIRoleIndex_Front, false, true);
    WidgetTurnEffect(EUIRoleIndex_Current, false, false);
    WidgetTurnEffect(EUIRoleIndex_Next, false, false);
    shade->runAction(Sequence::create(FadeOut::create(0.25f), FadeIn::create(0.25f)));
    leftButton->runAction(
        Sequence::create(MoveBy::create(0.25f, Vec2(20, 0)), MoveBy::create(0.25f, Vec2(-20, 0))));
}

void SelectRoleForm::WidgetTurnEffect(int slot, bool towardsLeft, bool becomesCentre) {
    const Vec2 L = roleWidgets[EUIRoleIndex_Front + 1].getInitialPos();
    const Vec2 C = roleWidgets[EUIRoleIndex_Current + 1].getInitialPos();
    const Vec2 R = roleWidgets[EUIRoleIndex_Next + 1].getInitialPos();
    Vec2 d;
    switch (slot) {
        case EUIRoleIndex_Front:
            d = towardsLeft ? Vec2(L.x - C.x, 0) : C - L;
            break;
        case EUIRoleIndex_Current:
            d = towardsLeft ? L - C : R - C;
            break;
        default:
            d = towardsLeft ? C - R : Vec2(R.x - C.x, 0);
            break;
    }
    Widget* image = slotImage(slot);
    image->stopAllActions();
    roleWidgets[slot + 1].GoInitialPos();
    const uint8_t c = becomesCentre ? 255 : 128;
    image->runAction(Sequence::create(
        Spawn::create(MoveBy::create(0.5f, d), ScaleTo::create(0.5f, becomesCentre ? 1.0f : SIDE_SCALE),
                      TintTo::create(0.1f, c, c, c)),
        CallFunc::create([this] { RefreshRoles(); })));
}

bool SelectRoleForm::onTouchBeginListener(Touch* touch, Event*) {
    touchBeganPos = touch->getLocation();
    return true;
}

// A swipe is judged by its travel, not by single move events: a screen reports a swipe as many
// small moves. Travel made while the carousel turns does not count towards the next turn.
void SelectRoleForm::onTouchMoveListener(Touch* touch, Event*) {
    const float dx = touch->getLocation().x - touchBeganPos.x;
    if (isBlocked()) {
        touchBeganPos = touch->getLocation();
        return;
    }
    if (dx < -PANEL_SWIPE) {
        HandleArrowLeft();
    } else if (dx > PANEL_SWIPE) {
        HandleArrowRight();
    } else {
        return;
    }
    touchBeganPos = touch->getLocation();
}

void SelectRoleForm::onTouchEndListener(Touch*, Event*) {}

// Tells a tap from a drag on the centre picture. Began starts a fresh touch, a long enough drag
// turns the wheel and sets roleTouchTurned, and Ended confirms the role only if no turn happened.
void SelectRoleForm::onRoleSelectBtnClick(Ref* sender, TouchEventType type) {
    if (isBlocked()) {
        return;
    }
    auto* image = static_cast<Widget*>(sender);
    switch (type) {
        case TouchEventType::Began:
            roleTouchDown = true;
            roleTouchTurned = false;
            touchBeganPos = image->getTouchBeganPosition();
            image->setScale(0.9f);
            break;
        case TouchEventType::Moved:
        case TouchEventType::Canceled: {
            if (!roleTouchDown) {
                return;
            }
            image->setScale(1.0f);
            // A canceled touch ends here and cannot confirm a role, though the distance test below
            // still applies to it.
            roleTouchDown = type == TouchEventType::Moved;
            const float dx = image->getTouchMovePosition().x - touchBeganPos.x;
            // With touchBeganPos.x at 400 and the finger at 290, dx is -110 and the wheel turns
            // left. The start point then moves to the finger, so the same distance is not counted
            // again.
            if (dx < -ROLE_DRAG || dx > ROLE_DRAG) {
                roleTouchTurned = true;
                touchBeganPos = image->getTouchMovePosition();
                dx < 0 ? HandleArrowLeft() : HandleArrowRight();
            }
            break;
        }
        case TouchEventType::Ended:
            if (!roleTouchDown) {
                return;
            }
            roleTouchDown = false;
            image->setScale(1.0f);
            if (!roleTouchTurned) {
                confirmRole();
            }
            break;
    }
}

void SelectRoleForm::confirmRole() {
    busy = true;
    if (isRoleLocked(currentRoleIndex)) {
        shakeLock();
        busy = false;
        slotImage(EUIRoleIndex_Current)->setScale(1.0f);
        return;
    }
    Player* current = player();
    current->setIsFromSelectRole(true);
    SoundManage::getInstance()->playSound(RES_SOUND_ID_SELECT_ROLE);
    auto* centre = static_cast<ImageView*>(slotImage(EUIRoleIndex_Current));
    centre->loadTexture(roleRecord(currentRoleIndex)->unCheckImg);
    centre->stopAllActions();
    roleWidgets[EUIRoleIndex_Current + 1].GoInitialPos();
    for (int k = 1; k <= 3; ++k) {
        if (Node* star = centre->getChildByTag(STAR_TAG + k)) {
            star->setPosition(starPositions[k - 1]);
            star->setScale(SIDE_SCALE);
        }
    }
    FadeOutNode(rightButton, 0.2f, nullptr);
    FadeOutNode(leftButton, 0.2f, nullptr);
    for (int slot : {EUIRoleIndex_Front, EUIRoleIndex_Next}) {
        slotImage(slot)->runAction(
            Spawn::create(EaseExponentialIn::create(ScaleTo::create(0.5f, 0.2f)), FadeTo::create(0.5f, 128)));
    }
    centre->setScale(1.2f);
    centre->runAction(Sequence::create(DelayTime::create(0.3f),
                                       EaseBounceOut::create(ScaleTo::create(0.7f, 1.0f)),
                                       CallFunc::create([this] { RoleSelectComplete(); })));
    centre->setTouchEnabled(false);
    centre->removeChildByTag(SELECT_PARTICLE_TAG);
    if (ParticleSystem* sparkle = ParticleSystem::create("Particles/select.plist")) {
        sparkle->setPosition(centreOf(centre));
        centre->addChild(sparkle, 0, SELECT_PARTICLE_TAG);
    }
}

void SelectRoleForm::shakeLock() {
    SoundManage::getInstance()->playSound(RES_SOUND_ID_DIANJICUOWU);
    if (!lockShakeReady) {
        return;
    }
    // The shake leaves the lock when it ends (the listener below).
    if (LockArmature::shake(locks[EUIRoleIndex_Current],
                            [this](Armature* a, MovementEventType t, const std::string& n) {
                                AnimationMovementEventListener(a, t, n);
                            })) {
        lockShakeReady = false;
    }
}

// Acts only while a shake is under way. The lock gets its opacity back because it has to draw
// itself again once the armature is removed.
void SelectRoleForm::AnimationMovementEventListener(Armature*, MovementEventType type, const std::string&) {
    if (type != MovementEventType::Complete || lockShakeReady) {
        return;
    }
    lockShakeReady = true;
    Widget* lock = locks[EUIRoleIndex_Current];
    lock->setOpacity(255);
    lock->removeChildByTag(LockArmature::SHAKE_TAG);
}

// The role is set on the player before the scene change, since the department screen reads it
// while it is being built. CURR_ROLE is what RefreshData() starts from next time.
void SelectRoleForm::RoleSelectComplete() {
    player()->setCurrRoleID(currentRoleIndex);
    SaveManage::getInstance()->setIntSave(CURR_ROLE, currentRoleIndex);
    SaveManage::getInstance()->setIntSave(SEL_ROLE, currentRoleIndex);
    Pomerle::getInstance()->onStatusChanged(SCENE_SELECT_KESHI);
}

void SelectRoleForm::onLeftBtnClick(Ref*, TouchEventType type) {
    if (type == TouchEventType::Ended && !isBlocked()) {
        HandleArrowLeft();
    }
}

void SelectRoleForm::onRightBtnClick(Ref*, TouchEventType type) {
    if (type == TouchEventType::Ended && !isBlocked()) {
        HandleArrowRight();
    }
}

void SelectRoleForm::onReturnButtonClicked(Ref* sender, TouchEventType type) {
    auto* button = static_cast<Widget*>(sender);
    if (buttonReleased(button, type)) {
        button->setTouchEnabled(false);
        Pomerle::getInstance()->onStatusChanged(SCENE_HOME);
    }
}

// Once a tip is added, the overlay stays until the notification calls ShowHandButtonTip().
void SelectRoleForm::runUnlockRoleTip(float) {
    Form* tip = UIFactory::getInstance()->showUnlockTipForm(true, awaitingRole);
    Scene* scene = Pomerle::getInstance()->getCurrentScene();
    if (tip != nullptr && scene != nullptr) {
        scene->addChild(tip);
        return;
    }
    // No tip will ever close and say so: lift the overlay now instead of leaving the screen under it.
    ShowHandButtonTip(nullptr);
}

// Reached by notification or by a direct call with null, so the argument is not used. The hand
// pulses from 1.2 to 0.8 after a second's pause until an arrow handler hides it.
void SelectRoleForm::ShowHandButtonTip(Ref*) {
    overlay->setVisible(false);
    hand->setVisible(true);
    hand->setScale(1.2f);
    hand->stopAllActions();
    hand->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(1.0f), ScaleTo::create(0.5f, 0.8f), ScaleTo::create(0.0f, 1.2f))));
}

void SelectRoleForm::runUnlockRoleAnimation(float) {
    unlockArmature = LockArmature::attach(locks[EUIRoleIndex_Current], ANI_ROLE_UNLOCK, true,
                                          [this](Armature* a, MovementEventType t, const std::string& n) {
                                              AnimationMovementEventListener_UnlockAni(a, t, n);
                                          });
    if (unlockArmature == nullptr) {
        AnimationMovementEventListener_UnlockAni(nullptr, MovementEventType::Complete, "");
        return;
    }
    SoundManage::getInstance()->playSound(RES_SOUND_ID_UNLOCKKESHI);
    LockArmature::play(unlockArmature, ANI_ROLE_UNLOCK);
}

void SelectRoleForm::AnimationMovementEventListener_UnlockAni(Armature*, MovementEventType type,
                                                              const std::string&) {
    if (type != MovementEventType::Complete) {
        return;
    }
    if (unlockArmature != nullptr) {
        unlockArmature->setVisible(false);
    }
    player()->setUnlockRoleID(-1);
    player()->SetUnlockRoleAniStatus(true);
    Widget* lock = locks[EUIRoleIndex_Current];
    lock->setOpacity(255);
    lock->setVisible(false);
    unlockCeremonyRunning = false;
}
