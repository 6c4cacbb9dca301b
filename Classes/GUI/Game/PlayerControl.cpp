#include "GUI/Game/PlayerControl.h"

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/Bone.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Scheduler.h"
#include "ui/ImageView.h"

using namespace eng;

PlayerControl::~PlayerControl() = default;

PlayerControl* PlayerControl::create() {
    return createInitialized<PlayerControl>();
}

bool PlayerControl::init() {
    if (!BaseControl::init()) {
        return false;
    }
    setName("PlayerControl");
    Player* current = player();
    Role* role = current ? current->getCurrRole() : nullptr;
    // One armature serves all expressions: it is fetched under the normal expression's id, and
    // runRoleAnimation later plays the other expressions' movements on it by name.
    armature = role ? current->getAnimationArmature(role->getAniID(ERoleExpression_Normal)) : nullptr;
    if (armature == nullptr) {
        // Callers make the patient only once a role is chosen; without one there is nothing to draw.
        logError("PlayerControl: no armature for the current role");
        return false;
    }
    armature->setName("Armature");
    armature->getAnimation()->setMovementEventCallFunc(
        [this](Armature* source, MovementEventType type, const std::string& movementName) {
            AnimationMovementEventListener(source, type, movementName);
        });
    addChild(armature);
    eyeballLeft = armature->getBone("Layer_eyeball_left");
    eyeballRight = armature->getBone("Layer_eyeball_right");
    runRoleAnimation(ERoleExpression_Normal);
    schedule(ENG_SCHEDULE_SELECTOR(PlayerControl::playRoleCloseeyeAni), BLINK_INTERVAL);

    // Shadows under the armature, underwear over it, clothes over everything.
    clothes = addPicture(role->clothesImg, "Image_clothes", 1);
    underwear = addPicture(role->underwearImg, "Image_underwear", 0);
    clothesShadow = addPicture(role->clothesYinImg, "Image_clothes_yin", -1);
    underwearShadow = addPicture(role->underwearYinImg, "Image_underwear_yin", -1);
    // Has to follow the four addPicture calls, because onChangeClothes sets the visibility of all
    // four pictures. It also hides the clothes, which would otherwise cover the underwear from the
    // start.
    onChangeClothes(CLOTHES_UNDERWEAR);
    return true;
}

ImageView* PlayerControl::addPicture(const std::string& frame, const char* name, int zOrder) {
    ImageView* picture = ImageView::create(frame);
    picture->setName(name);
    picture->setPosition(Vec2::ZERO);
    addChild(picture, zOrder);
    return picture;
}

void PlayerControl::runRoleAnimation(ERoleExpression expression) {
    Player* current = player();
    Role* role = current ? current->getCurrRole() : nullptr;
    if (role == nullptr) {
        return;
    }
    const std::string movement = current->getAnimationName(role->getAniID(expression));
    // An expression without a movement name leaves whatever is playing untouched.
    if (!movement.empty()) {
        armature->getAnimation()->play(movement, -1, -1);
    }
}

void PlayerControl::playRoleAnimation(ERoleExpression expression) {
    if (!isFree) {
        return;
    }
    isFree = false;
    runRoleAnimation(expression);
}

void PlayerControl::setExpression(ERoleExpression expression) {
    // `isFree` is left alone. If a one-off movement was running, this expression replaces it, and
    // the next Complete event is what sets the patient free.
    restingExpression = expression;
    runRoleAnimation(expression);
}

void PlayerControl::stopRoleAnimation() {
    armature->getAnimation()->stop();
    runRoleAnimation(ERoleExpression_Normal);
    // The gate is opened by hand, without waiting for a Complete event from the movement that was
    // cut short.
    isFree = true;
}

void PlayerControl::playRoleCloseeyeAni(float) {
    playRoleAnimation(ERoleExpression_EyesClosed);
}

void PlayerControl::AnimationMovementEventListener(Armature*, MovementEventType type, const std::string&) {
    if (type != MovementEventType::Complete) {
        return;
    }
    isFree = true;
    // Each completion starts the resting expression again, so the patient falls back to it after a
    // blink or any other one-off movement.
    runRoleAnimation(restingExpression);
}

bool PlayerControl::onChangeClothes(EClothesType type) {
    if (type == clothesType) {
        return false;
    }
    clothesType = type;
    clothes->setVisible(type == CLOTHES_DRESSED);
    clothesShadow->setVisible(type == CLOTHES_DRESSED);
    underwear->setVisible(type == CLOTHES_UNDERWEAR);
    underwearShadow->setVisible(type == CLOTHES_UNDERWEAR);
    return true;
}

void PlayerControl::moveRoleEye(const Vec2& offset) {
    if (!isFree) {
        return;
    }
    // A drag across a third of the screen's width (or a quarter of its height) moves the eyeballs
    // one unit: in design units, so every screen size looks the same.
    const Size visible = Director::getInstance()->getVisibleSize();
    // With a visible size of 960 by 640, a drag of (160, -80) gives (0.5, -0.5). The position is
    // set, not added to, so `offset` has to be the whole drag and not the step since the last
    // call.
    const Vec2 eyeball(offset.x / (visible.width / 3), offset.y / (visible.height * 0.25f));
    for (Bone* bone : {eyeballLeft, eyeballRight}) {
        if (bone != nullptr) {
            bone->setPosition(eyeball);
        }
    }
}

void PlayerControl::setArmatureAnchorPoint(const Vec2& point) {
    armature->setAnchorPoint(point);
}
