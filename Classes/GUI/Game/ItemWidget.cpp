#include "GUI/Game/ItemWidget.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "Common/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "GUI/Game/ItemHost.h"
#include "GUI/Game/MonsterWidget.h"
#include "GUI/Game/ToolTraits.h"
#include "GUI/NotifyName.h"
#include "Scene/AppDelegate.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "core/ActionEase.h"
#include "core/ActionInstant.h"
#include "core/ActionInterval.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Rect.h"
#include "particles/ParticleSystem.h"
#include "ui/ImageView.h"

using namespace eng;

namespace {

constexpr int TIP_ACTION_TAG = 100003;
constexpr int CARRIED_TAG = MonsterWidget::BUSY_TAG;  // the ailment picture a tray tool carries
constexpr int PLASTER_HIT = 63;
constexpr int PLASTER_RELEASE = 64;
constexpr const char* ARROW_IMAGE = "Ani_jiantou.png";

SoundManage* sound() {
    return SoundManage::getInstance();
}

// Posts the notification `name`; nullptr posts nothing.
void post(const char* name) {
    if (name != nullptr) {
        NotificationCenter::getInstance()->postNotification(name);
    }
}

// A negative id in the tool's record means no sound.
void playOnce(int id) {
    if (id >= 0) {
        sound()->playSound(static_cast<RES_SOUND_ID>(id));
    }
}

// The patient's voice: roles 0 and 3 sound like the boy, role 4 like the man, the rest like the
// woman.
RES_SOUND_ID voiceOf(RES_SOUND_ID boy, RES_SOUND_ID man, RES_SOUND_ID woman) {
    const int role = player()->getCurrRoleID();
    if (role == EGameRoleType_Boy || role == EGameRoleType_Negro) {
        return boy;
    }
    return role == EGameRoleType_Man ? man : woman;
}

void expressPatient(ERoleExpression expression) {
    // The host is looked up at each use; without an open treatment screen the patient simply shows
    // nothing.
    if (ItemHost* host = ItemHost::find()) {
        host->runRoleAnimation(expression);
    }
}

// The lower-left corner of a node in world space.
Vec2 worldOrigin(const Node* node) {
    return node->convertToWorldSpace(Vec2::ZERO);
}

// Two opposite corners are converted and then sorted, so a mirrored node still gives a positive
// width and height.
Rect worldRect(const Node* node) {
    const Vec2 a = worldOrigin(node);
    const Size size = node->getContentSize();
    const Vec2 b = node->convertToWorldSpace(Vec2(size.width, size.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

Vec2 pointIn(const Size& size, const ToolPoint& p) {
    return Vec2(p.widthShare * size.width + p.dx, p.heightShare * size.height + p.dy);
}

// Takes a reference that dropNodes gives back. The field's old value is overwritten without a
// release, so it must be empty before the call; a null node is accepted.
template <typename T>
void retainInto(T*& field, T* node) {
    field = node;
    if (node != nullptr) {
        node->retain();
    }
}

}  // namespace

ItemWidget::~ItemWidget() {
    dropNodes();
}

const ToolTraits& ItemWidget::traits() const {
    return toolTraits(itemType);
}

// Drops what init() set up: the actions and callbacks that call back here, and the references.
void ItemWidget::dropNodes() {
    // The parent node also holds the armature, so it can outlive this object; callbacks left in
    // place would then reach a destroyed tool.
    if (armature != nullptr) {
        armature->getAnimation()->setMovementEventCallFunc(nullptr);
        armature->getAnimation()->setFrameEventCallFunc(nullptr);
        armature->stopAllActions();
    }
    // Actions on the picture can end in a CallFunc that captures this object, so they have to stop
    // before it goes.
    for (Node* node : std::initializer_list<Node*>{image, tipImage, upArrow, downArrow}) {
        if (node != nullptr) {
            node->stopAllActions();
        }
    }
    safeRelease(armature);
    safeRelease(tipImage);
    safeRelease(upArrow);
    safeRelease(downArrow);
    safeRelease(image);
    // The touch methods return at once while item is null.
    item = nullptr;
}

// --- set-up ---

bool ItemWidget::init(ImageView* picture, EGameItemType id) {
    if (image != nullptr) {
        assertLine("Classes/GUI/Game/ItemWidget", "init", __LINE__);
        return false;
    }
    const Item* record = player()->getItemList()->getItemByID(id);
    if (picture == nullptr || record == nullptr) {
        logError("ItemWidget: tool %d has no %s", static_cast<int>(id),
                 picture ? "configuration" : "picture");
        return false;
    }
    retainInto(image, picture);
    itemType = id;
    item = record;
    image->loadTexture(item->Image);
    // The picture fades alone: its hint, particles and a carried ailment stay visible while the
    // armature stands in for it.
    image->setCascadeOpacityEnabled(false);

    addHints();
    addArmature();
    if (traits().has(TOOL_HINT_FROM_START)) {
        showTips();
    }
    originalPos = image->getPosition();
    return true;
}

// The hint on the picture and, for the needles and pumps, the arrow beside it (in the picture's
// parent, placed from the picture's lower-left corner).
void ItemWidget::addHints() {
    const Size size = image->getContentSize();
    const ToolHint& hint = traits().hint;
    retainInto(tipImage, ImageView::create(hint.image));
    tipImage->setRotation(hint.rotation);
    image->addChild(tipImage, 3);
    tipPos = pointIn(size, hint.at);
    tipMove = Vec2(hint.moveX, hint.moveY);
    tipImage->setPosition(tipPos);
    tipImage->setVisible(false);

    Node* parent = image->getParent();
    const Vec2 corner(image->getPositionX() - size.width / 2, image->getPositionY() - size.height / 2);
    if (traits().has(TOOL_UP_ARROW) || traits().has(TOOL_DOWN_ARROW)) {
        ImageView* arrow = ImageView::create(ARROW_IMAGE);
        const float aw = arrow->getContentSize().width;
        if (traits().has(TOOL_UP_ARROW)) {
            arrow->setPosition(Vec2(corner.x - aw / 2, corner.y + 0.2f * size.height));
            retainInto(upArrow, arrow);
        } else {
            arrow->setRotation(180.0f);
            arrow->setPosition(Vec2(corner.x - aw / 2, corner.y + size.height));
            retainInto(downArrow, arrow);
        }
        arrow->setVisible(false);
        if (parent != nullptr) {
            parent->addChild(arrow, 3);
        }
    }
}

// The working animation beside the picture, hidden until the tool is picked up.
void ItemWidget::addArmature() {
    // The first animation id picks the armature. A tool without one keeps armature null and works
    // with its picture alone.
    if (!item->AniID.empty()) {
        retainInto(armature, player()->getAnimationArmature(item->AniID[0]));
    }
    if (armature != nullptr) {
        if (Node* parent = image->getParent()) {
            // Sharing the picture's parent lets placeAt and TurnPos give both nodes the same
            // coordinates.
            parent->addChild(armature);
        }
        armature->setPosition(image->getPosition());
        armature->setVisible(false);
        // These events move the state machine on: the end of a movement is what reports a hit.
        armature->getAnimation()->setMovementEventCallFunc(
            [this](Armature* a, MovementEventType type, const std::string& name) {
                AnimationMovementEventListener(a, type, name);
            });
        armature->getAnimation()->setFrameEventCallFunc(
            [this](Bone* bone, const std::string& name, int origin, int current) {
                onFrameEventListener(bone, name, origin, current);
            });
    }
}

// The list's length is the number of ailments still left for this tool; the progress display reads
// it, and removeHitMonster marks the tool used when it reaches zero.
void ItemWidget::addMonsterWidget(MonsterWidget* monster) {
    if (monster != nullptr) {
        monsters.push_back(monster);
    }
}

// --- touches while no tool is anchored ---

void ItemWidget::TouchBegin() {
    if (item == nullptr) {
        return;
    }
    blocked = false;
    // Caught on its way home, the tool stops where the finger caught it and follows from there.
    const Vec2 caught = image->getPosition();
    image->stopAllActions();
    if (armature != nullptr) {
        armature->stopAllActions();
    }
    hideTips();
    placeAt(caught);
    grabPos = caught;
    onItemTouch();
    state = ITEM_STATE_HELD;
    const ToolTraits& tool = traits();
    if (tool.has(TOOL_GLOWS_AILMENTS)) {
        forEachMonster(&MonsterWidget::runAnimation, true);
    } else if (tool.isTrayTool()) {
        if (ItemHost* host = ItemHost::find()) {
            host->onXiaotuopanAction(true);
        }
    }
    if (tool.has(TOOL_MARKS_WHILE_HELD)) {
        forEachMonster(&MonsterWidget::showJishuiqiTips, true);
    }
    if (tool.needs != EGameItemType_None && player()->getItemUse(tool.needs) != EItemUseType_Used) {
        player()->setTipItemID(tool.needs);
        post(tool.needsShow);
        blocked = true;
    }
}

void ItemWidget::TouchMove() {
    if (item != nullptr) {
        followFinger(image->getTouchMovePosition());
    }
}

void ItemWidget::ReleaseMove() {
    if (item != nullptr && state == ITEM_STATE_HELD) {
        followFinger(image->getTouchEndPosition());
    }
}

void ItemWidget::followFinger(const Vec2& finger) {
    if (item == nullptr || blocked || state == ITEM_STATE_REST || state == ITEM_STATE_ANCHORED) {
        return;
    }
    Vec2 p = fingerPosition(finger);
    CheckItemMoveRange(p);
    // Reach is tested where the tool stood and again where the finger takes it, so a tool brought
    // dead onto its ailment reaches it without one more move. A tool that has just come to rest on
    // an ailment (band-aid, machines) is flying there: moving it to the finger as well would shift
    // its landing by this move.
    if (CheckTrigger() && state != ITEM_STATE_REST) {
        placeAt(p);
        CheckTrigger();
    }
}

void ItemWidget::TouchEnd() {
    if (item == nullptr) {
        return;
    }
    const ToolTraits& tool = traits();
    if (tool.isMachine()) {
        showTips();
    }
    if (tool.has(TOOL_GLOWS_AILMENTS)) {
        forEachMonster(&MonsterWidget::runAnimation, false);
    } else if (tool.isTrayTool()) {
        if (ItemHost* host = ItemHost::find()) {
            host->onXiaotuopanAction(false);
        }
    }
    if (tool.hitEffect == HIT_EFFECT_LIGHT_AILMENT && target != nullptr) {
        target->PlayGuangzhaoParticle(false);
    }
    if (tool.has(TOOL_MARKS_WHILE_HELD)) {
        forEachMonster(&MonsterWidget::showJishuiqiTips, false);
    }
    TurnPos(originalPos, CallFunc::create([this]() { propUserEnd(); }));
    if (tool.needs != EGameItemType_None) {
        post(tool.needsHide);
    }
    onItemRelease();
    showPicture();
    state = ITEM_STATE_REST;
}

// --- the second touch on an anchored tool ---

void ItemWidget::TargetBegin() {
    if (item == nullptr) {
        return;
    }
    if (traits().has(TOOL_DOWN_ARROW)) {
        runTipAnimation(1, false);
    } else if (traits().has(TOOL_UP_ARROW)) {
        runTipAnimation(0, false);
    }
    if (isPlaying() && !(state == ITEM_STATE_ACTING && traits().has(TOOL_PLAYS_ON_WHEN_ANCHORED))) {
        armature->getAnimation()->stop();
    }
    state = ITEM_STATE_ACTING;
    onItemHit();
}

void ItemWidget::TargetMove() {
    if (item == nullptr || !traits().isTrayTool() || state != ITEM_STATE_REST) {
        return;
    }
    Vec2 p = fingerPosition(image->getTouchMovePosition());
    CheckItemMoveRange(p);
    placeAt(p);
    if (CheckXiaotuopanTrigger()) {
        state = ITEM_STATE_ACTING;
        onItemHit();
    }
}

void ItemWidget::TargetEnd() {
    if (item == nullptr || state != ITEM_STATE_REST) {
        return;
    }
    if (traits().isTrayTool()) {
        if (ItemHost* host = ItemHost::find()) {
            host->onXiaotuopanAction(false);
        }
        giveBackCarried();
        post(NotifyName::ItemTargetNormal);
    }
    onItemRelease();
    TurnPos(originalPos);
    showPicture();
}

// The carried ailment picture goes back to its ailment; with the ailment gone it is dropped.
void ItemWidget::giveBackCarried() {
    Node* carried = image->getChildByTag(CARRIED_TAG);
    if (carried == nullptr) {
        return;
    }
    // Taking the picture off its parent may drop the last reference, so one is held across the
    // move.
    carried->retain();
    // Cleanup is asked for when the picture is being dropped; one that gets a new parent keeps its
    // actions.
    image->removeChild(carried, target == nullptr);
    if (target != nullptr) {
        target->addChild(carried);
        carried->setPosition(Vec2::ZERO);
    }
    carried->release();
}

// --- hints ---

void ItemWidget::showTips() {
    if (tipImage == nullptr) {
        return;
    }
    tipImage->setPosition(tipPos);
    tipImage->setVisible(true);
    // The tag shows that the bobbing already runs; a second one on top would double the movement.
    if (tipImage->getActionByTag(TIP_ACTION_TAG) != nullptr) {
        return;
    }
    // Out and back cancel each other, so the hint returns to tipPos every 0.4 seconds, shrinking
    // to 0.8 on the way out.
    Action* bob = tipImage->runAction(RepeatForever::create(Sequence::create(
        Spawn::create(MoveBy::create(0.2f, tipMove), ScaleTo::create(0.2f, 0.8f)),
        Spawn::create(MoveBy::create(0.2f, Vec2(-tipMove.x, -tipMove.y)), ScaleTo::create(0.2f, 1.0f)))));
    bob->setTag(TIP_ACTION_TAG);
}

void ItemWidget::hideTips() {
    if (tipImage == nullptr) {
        return;
    }
    tipImage->setVisible(false);
    tipImage->stopAllActions();
    // The bobbing may have been stopped halfway, so scale and place are set back for the next
    // showTips.
    tipImage->setScale(1.0f);
    image->stopAllActions();
    image->setRotation(0.0f);
    // The picture itself is also sent home at once. A caller that needs its present position must
    // save it first, as TouchBegin does.
    image->setPosition(originalPos);
    tipImage->setPosition(tipPos);
}

// For which, 0 means the up arrow and 1 the down arrow; a tool without that arrow is left alone.
void ItemWidget::runTipAnimation(int which, bool on) {
    ImageView* arrow = which == 0 ? upArrow : downArrow;
    if (arrow == nullptr) {
        return;
    }
    arrow->stopAllActions();
    if (!on) {
        arrow->setVisible(false);
        return;
    }
    const Size size = image->getContentSize();
    const float left = image->getPositionX() - size.width / 2 - arrow->getContentSize().width / 2;
    const float bottom = image->getPositionY() - size.height / 2;
    // With the picture's bottom at 50 and a height of 100, the up arrow runs from 70 to 120 and
    // the down arrow from 150 to 50.
    const Vec2 from(left, which == 0 ? bottom + 0.2f * size.height : bottom + size.height);
    const Vec2 to(left, which == 0 ? bottom + 0.7f * size.height : bottom);
    arrow->setPosition(from);
    arrow->setVisible(true);
    // Place jumps the arrow back to its start, so it repeats the stroke in one direction instead
    // of swinging to and fro.
    arrow->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.2f), MoveTo::create(0.6f, to), Place::create(from))));
}

// --- the tool's area and its reach ---

Vec2 ItemWidget::fingerPosition(const Vec2& finger) const {
    return grabPos + (finger - image->getTouchBeganPosition());
}

// The picture is shown again in place of the armature.
void ItemWidget::showPicture() {
    image->setOpacity(255);
    if (armature != nullptr) {
        armature->setVisible(false);
    }
}

// The tool jumps 200 units left of its home, its picture shown, to glide back from there.
void ItemWidget::setAside() {
    const Vec2 aside(originalPos.x - 200, originalPos.y);
    placeAt(aside);
    if (armature != nullptr) {
        // The armature may have been made transparent by moveChuangketie or by the end of tool
        // 20's hit, so it is made opaque again for its next use.
        armature->setOpacity(255);
    }
    showPicture();
}

void ItemWidget::placeAt(const Vec2& p) {
    image->setPosition(p);
    if (armature != nullptr) {
        armature->setPosition(p);
    }
}

void ItemWidget::CheckItemMoveRange(Vec2& p) const {
    // The range's corner is a world position, while its size is scaled by the screen and by the
    // picture: a width of 640 with SCALE_W 1.2 and scale 1 allows 768 units from the corner.
    const Rect& range = item->MoveRange;
    const float width = range.size.width * SCALE_W * image->getScaleX();
    const float height = range.size.height * SCALE_H * image->getScaleY();
    Node* parent = image->getParent();
    // An empty range means no limit. The test also makes sure that the lower bounds given to clamp
    // do not exceed the upper ones.
    if (width <= 0 || height <= 0 || parent == nullptr) {
        return;
    }
    Vec2 world = parent->convertToWorldSpace(p);
    world.x = std::clamp(world.x, range.origin.x, range.origin.x + width);
    world.y = std::clamp(world.y, range.origin.y, range.origin.y + height);
    p = parent->convertToNodeSpace(world);
}

Rect ItemWidget::workingRect() const {
    const Vec2 origin = worldOrigin(image);
    // Trigger is measured from the picture's lower-left corner. With that corner at (100, 200), a
    // Trigger of (10, 20) sized 30 by 40 and scale 0.5, the area is 15 by 20 at (105, 210).
    const Rect& t = item->Trigger;
    const float sx = image->getScaleX();
    const float sy = image->getScaleY();
    return Rect(origin.x + t.origin.x * sx, origin.y + t.origin.y * sy, t.size.width * sx,
                t.size.height * sy);
}

bool ItemWidget::inReach(const MonsterWidget* m) const {
    const int left = m->getRemaining();
    // A count of -1 is treated as still treatable; 0 means the ailment is finished for this tool.
    return (left > 0 || left == -1) && workingRect().containsPoint(worldOrigin(m));
}

// True tells TouchMove to go on following the finger. The first treatable ailment in list order
// wins, and the search ends there, so a move works on one ailment even where several overlap.
bool ItemWidget::CheckTrigger() {
    const Rect working = workingRect();
    for (MonsterWidget* m : monsters) {
        if (!working.containsPoint(worldOrigin(m))) {
            continue;
        }
        target = m;
        if (m->getRemaining() > 0 || m->getRemaining() == -1) {
            return onTriggerMomster();
        }
    }
    return true;
}

bool ItemWidget::CheckXiaotuopanTrigger() const {
    ItemHost* host = ItemHost::find();
    ImageView* tray = host != nullptr ? host->getXiaotuopan() : nullptr;
    // Overlap is enough here, while an ailment has to have its origin inside the rectangle.
    return tray != nullptr && workingRect().intersectsRect(worldRect(tray));
}

// --- reaching an ailment ---

bool ItemWidget::onTriggerMomster() {
    const ToolTraits& tool = traits();
    switch (tool.latch) {
        case LATCH_CARRY:
            state = ITEM_STATE_REST;
            post(tool.latchNote);
            carryTargetPicture();
            onItemTrigger();
            return false;
        case LATCH_ANCHOR:
            state = ITEM_STATE_ANCHORED;
            post(tool.latchNote);
            MoveTarget();
            onItemTrigger();
            return false;
        case LATCH_BAND_AID:
            state = ITEM_STATE_REST;
            post(tool.latchNote);
            MoveTarget();
            onItemTrigger();
            return true;
        case LATCH_ACT:
            state = ITEM_STATE_ACTING;
            post(tool.latchNote);
            onItemHit();
            MoveTarget();
            if (tool.has(TOOL_CALMS_AT_LATCH) && !monsters.empty()) {
                monsters.front()->runAnimation(false);
            }
            return false;
        case LATCH_MACHINE:
            // The machine's own looping sound gives way to the switch.
            sound()->stopSound();
            post(tool.latchNote);
            state = ITEM_STATE_REST;
            MoveTarget();
            return true;
        case LATCH_RUB:
            if (tool.id != EGameItemType_None) {
                state = ITEM_STATE_HITTING;
                onItemHit();
            }
            return true;
    }
    return true;
}

// The tray tool takes the ailment's picture, to hang from its working end.
void ItemWidget::carryTargetPicture() {
    if (ImageView* carried = target->getPicture()) {
        carried->retain();
        carried->removeFromParentAndCleanup(false);
        image->addChild(carried, 1, CARRIED_TAG);
        carried->setPosition(Vec2(-22, image->getContentSize().height + 32));
        carried->release();
    }
}

void ItemWidget::MoveTarget(CallFunc* arrival) {
    Node* parent = image->getParent();
    if (target == nullptr || parent == nullptr) {
        return;
    }
    const Vec2 anchor = target->convertToWorldSpaceAR(Vec2::ZERO);
    // ConfigPos shifts the landing point: an ailment at (300, 400) in the parent's space with a
    // shift of (20, -10) puts the tool at (320, 390).
    TurnPos(parent->convertToNodeSpace(anchor) + item->ConfigPos, arrival);
}

void ItemWidget::TurnPos(const Vec2& p, CallFunc* arrival) {
    // A new flight replaces the old one and drops its arrival callback, so two flights do not pull
    // at the same node.
    image->stopAllActions();
    ActionInterval* flight = EaseExponentialOut::create(MoveTo::create(0.5f, p));
    image->runAction(arrival != nullptr ? static_cast<Action*>(Sequence::create(flight, arrival)) : flight);
    if (armature != nullptr) {
        armature->stopAllActions();
        // The armature makes the same half-second flight, so it covers the picture's place when
        // either is shown.
        armature->runAction(EaseExponentialOut::create(MoveTo::create(0.5f, p)));
    }
}

// --- animations ---

bool ItemWidget::isPlaying() const {
    return armature != nullptr && armature->getAnimation()->isPlaying();
}

// Playing something other than the pick-up movement, which gives way to whatever follows it.
bool ItemWidget::isActing() const {
    return isPlaying() && armature->getAnimation()->getCurrentMovementID() !=
                              player()->getAnimationName(item->getAniID(EItemAniType_Touch));
}

// The caller must have checked that there is an armature.
void ItemWidget::playMovement(int aniID) {
    armature->getAnimation()->play(player()->getAnimationName(aniID));
}

void ItemWidget::onItemTouch() {
    const int a = item->getAniID(EItemAniType_Touch);
    if (a != 0 && armature != nullptr && !player()->getAnimationName(a).empty()) {
        image->setOpacity(0);
        armature->setVisible(true);
        playMovement(a);
    }
    const int touchSound = item->getSoundID(EItemSoundType_Touch);
    if (touchSound >= 0) {
        const bool loop = traits().has(TOOL_LOOPS_TOUCH_SOUND);
        sound()->playSound(static_cast<RES_SOUND_ID>(touchSound), loop, loop);
    }
}

void ItemWidget::onItemTrigger() {
    const int a = item->getAniID(EItemAniType_Trigger);
    if (a == 0 || armature == nullptr) {
        showPicture();
        return;
    }
    if (player()->getAnimationName(a).empty() || isActing()) {
        return;
    }
    playMovement(a);
    playOnce(item->getSoundID(EItemSoundType_Trigger));
    if (traits().has(TOOL_HURTS_AT_LATCH)) {
        hurtPatient();
    }
}

void ItemWidget::onItemHit() {
    const ToolTraits& tool = traits();
    int a = item->getAniID(EItemAniType_Hit);
    if (tool.hitAniOneLeft != 0 && monsters.size() == 1) {
        a = tool.hitAniOneLeft;
    } else if (tool.hitAniTwoLeft != 0 && monsters.size() == 2) {
        a = tool.hitAniTwoLeft;
    }
    if (a == 0 || armature == nullptr) {
        showPicture();
        return;
    }
    const std::string movement = player()->getAnimationName(a);
    if (movement.empty()) {
        return;
    }
    if (isActing()) {
        // A looping hit keeps its loop going while the finger moves, so that every loop counts.
        if (!tool.has(TOOL_HITS_PER_LOOP) || armature->getAnimation()->getCurrentMovementID() == movement) {
            return;
        }
    }
    if (a == PLASTER_HIT) {
        armature->setRotation(shigaoRotation);
        armature->setScale(shigaoScale);
        if (shigaoFlip) {
            armature->setScaleX(-shigaoScale);
        }
    }
    if (tool.has(TOOL_HURTS_AT_HIT)) {
        hurtPatient();
    }
    armature->getAnimation()->play(movement);
    const int hitSound = item->getSoundID(EItemSoundType_Hit);
    if (hitSound >= 0) {
        const bool loop = tool.has(TOOL_LOOPS_HIT_SOUND);
        sound()->stopSound();
        sound()->playSound(static_cast<RES_SOUND_ID>(hitSound), loop, loop);
    }
    runHitEffect(tool.hitEffect);
    if (tool.particle.file != nullptr) {
        addParticle(tool.particle.file, tool.particle.tag,
                    pointIn(image->getContentSize(), tool.particle.at));
    }
}

void ItemWidget::runHitEffect(ToolHitEffect effect) {
    switch (effect) {
        case HIT_EFFECT_CARRY_TO_TRAY:
            carryToTray();
            break;
        case HIT_EFFECT_PULSE_PATIENT:
            if (ItemHost* host = ItemHost::find(); host != nullptr && host->getPatientNode() != nullptr) {
                host->getPatientNode()->runAction(Sequence::create(
                    DelayTime::create(0.4f), ScaleTo::create(0.15f, 1.1f), ScaleTo::create(0.15f, 1.0f),
                    ScaleTo::create(0.15f, 1.1f), ScaleTo::create(0.15f, 1.0f)));
            }
            break;
        case HIT_EFFECT_HIDE_DRAIN_MARK:
            if (target != nullptr) {
                target->showJishuiqiTips(false);
            }
            break;
        case HIT_EFFECT_LIGHT_AILMENT:
            if (target != nullptr) {
                target->runAnimation(false);
                target->PlayGuangzhaoParticle(true);
            }
            break;
        case HIT_EFFECT_NONE:
            break;
    }
}

// A copy of the carried ailment's picture is laid on the small tray, placed by the record's Flag.
void ItemWidget::carryToTray() {
    ItemHost* host = ItemHost::find();
    ImageView* tray = host != nullptr ? host->getXiaotuopan() : nullptr;
    // The word "null" in the record means that the ailment has no picture to lay down.
    if (target == nullptr || tray == nullptr || target->getMonster().Picture == "null") {
        return;
    }
    ImageView* copy = ImageView::create(target->getMonster().Picture);
    copy->setScale(0.5f);
    tray->addChild(copy, 3);
    const Size traySize = tray->getContentSize();
    // The full width is used although the copy is drawn at half size, which leaves gaps: on a tray
    // 200 wide with a picture 60 wide, Flags 0, 1 and 2 land at x = 40, 100 and 160.
    const float w = copy->getContentSize().width;
    const Vec2 middle(traySize.width / 2, traySize.height / 2);
    switch (target->getMonster().Flag) {
        case 0:
            copy->setPosition(Vec2(middle.x - w, middle.y));
            break;
        case 1:
            copy->setPosition(middle);
            break;
        case 2:
            copy->setPosition(Vec2(middle.x + w, middle.y));
            break;
        default:
            break;
    }
}

void ItemWidget::addParticle(const char* file, int tag, const Vec2& at) {
    // Repeated hits replace the earlier effect with the same tag instead of piling up.
    image->removeChildByTag(tag);
    if (ParticleSystem* effect = ParticleSystem::create(file)) {
        effect->setAutoRemoveOnFinish(true);
        effect->setPosition(at);
        image->addChild(effect, 0, tag);
    }
}

void ItemWidget::onItemRelease() {
    const int a = item->getAniID(EItemAniType_Release);
    if (a != 0 && armature != nullptr && !player()->getAnimationName(a).empty()) {
        if (a == PLASTER_RELEASE) {
            armature->setScale(1.0f);
            armature->setRotation(0.0f);
        }
        playMovement(a);
    }
    const int touchSound = item->getSoundID(EItemSoundType_Touch);
    const int hitSound = item->getSoundID(EItemSoundType_Hit);
    if (traits().has(TOOL_LOOPS_TOUCH_SOUND) && touchSound >= 0) {
        sound()->stopSound_Special(static_cast<RES_SOUND_ID>(touchSound));
    }
    if (traits().has(TOOL_LOOPS_HIT_SOUND) && hitSound >= 0) {
        sound()->stopSound_Special(static_cast<RES_SOUND_ID>(hitSound));
    }
}

void ItemWidget::hurtPatient() {
    expressPatient(ERoleExpression_Hurt);
    sound()->playSound(voiceOf(RES_SOUND_ID_BOY_SAD, RES_SOUND_ID_MAN_SAD, RES_SOUND_ID_WOMAN_SAD));
}

void ItemWidget::AnimationMovementEventListener(Armature*, MovementEventType type, const std::string&) {
    if (type == MovementEventType::LoopComplete) {
        // Every loop of a looping hit counts while the ailment is still under the tool.
        if (traits().has(TOOL_HITS_PER_LOOP) &&
            (state == ITEM_STATE_HITTING || state == ITEM_STATE_HIT_REPORTED)) {
            if (target != nullptr && inReach(target)) {
                target->onHitStart(this, item->ProcessId, false);
            }
            state = ITEM_STATE_HIT_REPORTED;
        }
        return;
    }
    if (type != MovementEventType::Complete) {
        return;
    }
    switch (state) {
        case ITEM_STATE_HITTING:
            if (target != nullptr) {
                target->onHitStart(this, item->ProcessId, false);
            }
            state = ITEM_STATE_HIT_REPORTED;
            break;
        case ITEM_STATE_ANCHORED:
            if (traits().has(TOOL_DOWN_ARROW)) {
                runTipAnimation(1, true);
            } else if (traits().has(TOOL_UP_ARROW)) {
                runTipAnimation(0, true);
            }
            break;
        case ITEM_STATE_ACTING:
            onActingHitEnd();
            break;
        default:
            break;
    }
}

// The end of an acting tool's hit animation: the hit is reported and the screen told when the
// ailment has nothing left for it.
void ItemWidget::onActingHitEnd() {
    const ToolTraits& tool = traits();
    state = ITEM_STATE_REST;
    if (target != nullptr) {
        if (tool.has(TOOL_STEPS_ASIDE)) {
            if (armature != nullptr) {
                armature->setOpacity(0);
            }
            image->setPosition(Vec2(originalPos.x - 200, originalPos.y));
            state = ITEM_STATE_ACTING;
        }
        target->onHitStart(this, item->ProcessId, true);
    }
    if (target == nullptr || target->getRemaining() < 1) {
        post(tool.doneNote);
    }
    if (tool.pointsTo != EGameItemType_None && player()->getItemUse(tool.pointsTo) != EItemUseType_Used) {
        player()->setTipItemID(tool.pointsTo);
        post(NotifyName::showItemTips);
    }
    if (tool.has(TOOL_REPEATS_WHILE_LEFT) && target != nullptr && target->getRemaining() > 0) {
        state = ITEM_STATE_ACTING;
    }
}

void ItemWidget::onFrameEventListener(Bone*, const std::string& eventName, int, int) {
    // The animation's own frame events choose the moment at which the sound stops.
    if (eventName == "w_stop" || eventName == "tiwenstop") {
        sound()->stopSound();
    }
}

// --- cure and completion ---

void ItemWidget::removeHitMonster(MonsterWidget* m) {
    auto entry = std::find(monsters.begin(), monsters.end(), m);
    if (item == nullptr || entry == monsters.end()) {
        return;
    }
    monsters.erase(entry);
    target = nullptr;
    // By the widget's own copy of the keys: the list deletes the record.
    const Monster& record = m->getMonster();
    player()->getMonsterList()->removeMonster(record.SceneID, record.Type, record.ID);
    m->removeFromParentAndCleanup(true);

    if (traits().has(TOOL_CHEERS_ON_CURE)) {
        expressPatient(ERoleExpression_Happy);
        sound()->playSound(voiceOf(RES_SOUND_ID_BOY_HAPPY, RES_SOUND_ID_MAN_HAPPY, RES_SOUND_ID_WOMAN_HAPPY));
    }
    if (traits().has(TOOL_STEPS_ASIDE)) {
        state = ITEM_STATE_REST;
        setAside();
        TurnPos(originalPos);
        post(NotifyName::ItemTargetNormalXianweijing);
    }
    if (monsters.empty()) {
        player()->setItemUse(itemType, EItemUseType_Used);
        setUserComplete();
    }
}

void ItemWidget::propUserEnd() {
    image->stopAllActions();
    // A short pause after landing; picking the tool up again within it cancels the check.
    image->runAction(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([this]() { setUserComplete(); })));
}

void ItemWidget::setUserComplete() {
    if (player()->getItemUse(itemType) != EItemUseType_Used) {
        return;
    }
    expressPatient(ERoleExpression_Happy);
    if (traits().has(TOOL_STAYS_WHEN_USED)) {
        return;
    }
    const int touchSound = item->getSoundID(EItemSoundType_Touch);
    if (touchSound >= 0) {
        sound()->stopSound_Special(static_cast<RES_SOUND_ID>(touchSound));
    }
    TurnPos(originalPos);
    showPicture();
    state = ITEM_STATE_REST;
}

void ItemWidget::moveUp() {
    if (item == nullptr) {
        return;
    }
    setAside();
    // The completion check waits until the glide home has finished.
    TurnPos(originalPos, CallFunc::create([this]() { setUserComplete(); }));
}

void ItemWidget::moveChuangketie() {
    if (armature != nullptr) {
        // Made transparent, not invisible, so its position and animation carry on; setAside makes
        // it opaque again.
        armature->setOpacity(0);
    }
}

void ItemWidget::bandAidEnd() {
    if (item == nullptr) {
        return;
    }
    if (target != nullptr) {
        // The hit goes first: it can empty the list and mark the tool used, which the check at the
        // end of moveUp depends on.
        target->onHitStart(this, item->ProcessId, false);
    }
    moveUp();
}

int ItemWidget::GetMonsterDoneNum() const {
    // The result is the count still remaining on the current target, and 3 when there is no
    // target.
    return target != nullptr ? target->getRemaining() : 3;
}

void ItemWidget::setShigaoSize(float scale, float rotation, bool flip) {
    // The values are just stored here; the next plaster hit applies them to the armature.
    shigaoScale = scale;
    shigaoRotation = rotation;
    shigaoFlip = flip;
}

// The operation must not add or remove ailments, since the list is being walked while it runs.
void ItemWidget::forEachMonster(void (MonsterWidget::*op)(bool), bool on) {
    for (MonsterWidget* m : monsters) {
        (m->*op)(on);
    }
}
