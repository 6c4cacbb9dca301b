#include "GUI/Game/PinjieForm.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Common/SoundManage.h"
#include "Entity/AniList.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/NotifyName.h"
#include "Scene/AppDelegate.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "core/ActionInstant.h"
#include "core/ActionInterval.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Rect.h"
#include "core/Touch.h"
#include "particles/ParticleSystem.h"
#include "ui/ImageView.h"
#include "ui/LayoutLoader.h"

using namespace eng;

namespace {

constexpr int ANI_LINE_HINT = 311;
constexpr int TAG_PIECE_DONE = 100008;
constexpr int TAG_ARROW_BOB = 100003;
constexpr int TAG_COMPLETE_EFFECT = 100017;
constexpr int TAG_DASHES = 111111;
constexpr int TAG_TRAIL = 222222;
constexpr float BONE_HELD_ROTATION = -20.0f;
constexpr float BONE_REST_ROTATION = -90.0f;
constexpr float BONE_SNAP_SIZE = 20.0f;
constexpr float BRAIN_PARTICLE_SCALE = 0.55f;
constexpr const char* PARTICLE_PIECE_DONE = "Particles/effect_daojuwancheng.plist";
constexpr const char* PARTICLE_TRAIL = "Particles/effect_xueguanlianxian.plist";
constexpr const char* PARTICLE_COMPLETE = "Particles/effect_quanbuwancheng.plist";

// One row of the puzzle table. Department and machine must both match, because each machine number
// serves two departments with different puzzles.
struct KindChoice {
    int keshi;
    int machine;
    PinjieForm::PuzzleKind kind;
    const char* layout;
};

constexpr KindChoice KINDS[] = {
    {0, EGameItemType_Splicer, PinjieForm::KIND_BONE, "UI_Gugepinjie.json"},
    {2, EGameItemType_Mender, PinjieForm::KIND_BRAIN, "UI_Brainjigsaw.json"},
    {1, EGameItemType_Mender, PinjieForm::KIND_VESSELS, "UI_Bloodvessels.json"},
    {2, EGameItemType_Splicer, PinjieForm::KIND_NERVES, "UI_Nervus.json"},
};

// The bone background of each role; role 5's bone has four pieces.
constexpr const char* BONE_BACKGROUNDS[] = {"Image_bg_nantuigu", "Image_bg_nvbigu",  "Image_bg_nvbigu",
                                            "Image_bg_nantuigu", "Image_bg_nanbigu", "Image_bg_nvtuigu"};
constexpr int ROLE_WITH_FOUR_PIECES = 5;

SoundManage* sound() {
    return SoundManage::getInstance();
}

std::string numbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

// A null root gives null, so lookups can be chained and only the last result needs a test.
Widget* seek(Node* root, const std::string& name) {
    return root ? Widget::seekByName(root, name) : nullptr;
}

// The rectangle of `size` at a node's local origin, in world space: both corners are converted,
// so a scaled parent scales the rectangle too.
Rect worldRect(const Node* node, Size size) {
    const Vec2 a = node->convertToWorldSpace(Vec2::ZERO);
    const Vec2 b = node->convertToWorldSpace(Vec2(size.width, size.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

Vec2 worldCentre(const Node* node) {
    const Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

void setShown(Node* node, bool shown) {
    if (node != nullptr) {
        node->setVisible(shown);
    }
}

}  // namespace

// Only stores the machine and claims the popup's window id; the nodes are built in init(), which
// can fail.
PinjieForm::PinjieForm(EGameItemType type) : Form(WINDOW_ID_PINJIE), pinjieType(type) {}

// The form can go while a finger is still drawing, before the touch's end handler has run. The
// sound belongs to the shared sound manager and not to the form, so it is stopped here.
PinjieForm::~PinjieForm() {
    unschedule(ENG_SCHEDULE_SELECTOR(PinjieForm::playCompleteAction));
    if (drawingTouch >= 0) {
        sound()->stopSound_Special(RES_SOUND_ID_XUEGUANLIANJIE);
    }
}

bool PinjieForm::init() {
    if (!Form::init()) {
        return false;
    }
    setName("PinjieForm");
    // The brain jigsaw keeps this zero, so its pieces stay upright in the hand; the bone setup
    // replaces it.
    heldRotation = 0.0f;
    Player* current = player();
    if (current == nullptr) {
        return false;
    }
    for (const KindChoice& choice : KINDS) {
        if (choice.keshi != current->getCurrKeshi() || choice.machine != pinjieType) {
            continue;
        }
        // The layout must be in place first, since every setup method searches below the root
        // layout.
        if (!loadLayout(choice.layout)) {
            return false;
        }
        puzzleKind = choice.kind;
        switch (puzzleKind) {
            case KIND_BONE:
                init_BoneJigsaw();
                break;
            case KIND_BRAIN:
                pieceCount = MAX_PIECES;
                init_BrainJigsaw();
                break;
            // Vessels and nerves play alike and differ only in their layout.
            default:
                init_Line();
                break;
        }
        return true;
    }
    // An empty popup that nothing can close would hold its identity and block the next puzzle.
    logError("PinjieForm: no puzzle for department %d and machine %d", current->getCurrKeshi(),
             static_cast<int>(pinjieType));
    return false;
}

bool PinjieForm::loadLayout(const char* file) {
    Widget* layout = LayoutLoader::load(file);
    if (layout == nullptr) {
        return false;
    }
    addChild(layout, 1);
    setRootLayout(layout);
    // The dimming panel is optional; a layout without one still loads.
    if (Widget* dimmer = seek(layout, "Panel_geceng")) {
        dimmer->setPosition(Vec2::ZERO);
        dimmer->setScale(SCALE_W, SCALE_H);
    }
    return true;
}

// ---- jigsaws ------------------------------------------------------------------------------------------

void PinjieForm::init_BoneJigsaw() {
    const int role = player()->getCurrRoleID();
    // A role outside the table falls back to the first background and to five pieces, so the array
    // is never read out of range.
    const bool known = role >= 0 && role < static_cast<int>(std::size(BONE_BACKGROUNDS));
    pieceCount = role == ROLE_WITH_FOUR_PIECES ? 4 : 5;
    heldRotation = BONE_HELD_ROTATION;
    // Held as a string so that the loop below compares text and not pointers. Roles 1 and 2 share
    // one name, and the patient's background must survive both entries.
    const std::string chosen = known ? BONE_BACKGROUNDS[role] : BONE_BACKGROUNDS[0];
    // The other patients' bones are never shown: they go, so that every name in the popup is the
    // patient's own.
    for (const char* name : BONE_BACKGROUNDS) {
        // A name listed twice is found only the first time, since its node is gone by the second.
        // The null test covers that.
        Widget* other = name != chosen ? seek(getRootLayout(), name) : nullptr;
        if (other != nullptr) {
            other->removeFromParentAndCleanup(true);
        }
    }
    Widget* background = seek(getRootLayout(), chosen);
    setShown(background, true);
    initJigsaw(background);
}

void PinjieForm::init_BrainJigsaw() {
    initJigsaw(seek(getRootLayout(), "Image_bg"));
}

// Needs pieceCount set by the caller. Pieces are "Image_1", "Image_2" and so on under the
// background, and their targets are "Image_21", "Image_22" and so on under "Panel_dise".
void PinjieForm::initJigsaw(Widget* background) {
    scalePosition(seek(getRootLayout(), "Panel_gps"));
    if (background == nullptr) {
        logError("PinjieForm: the jigsaw's background is missing");
        // With no pieces, every piece index is out of range and the touch handlers have nothing to
        // act on.
        pieceCount = 0;
        return;
    }
    Widget* dise = seek(background, "Panel_dise");
    guidePicture = seek(dise, "Image_zhiyin");
    completePicture = seek(dise, "Image_wanzheng");
    setShown(completePicture, false);
    initSuccessButton(background);
    for (int i = 0; i < pieceCount; ++i) {
        pieces[i] = seek(background, numbered("Image_", i + 1));
        targets[i] = seek(dise, numbered("Image_2", i + 1));
        if (pieces[i] == nullptr || targets[i] == nullptr) {
            logError("PinjieForm: jigsaw piece %d or its target is missing", i + 1);
            // The puzzle shrinks to the pieces before the gap. If the fourth is missing, i is 3
            // and pieces 0 to 2 remain, which are then enough to solve it.
            pieceCount = i;
            break;
        }
        pieces[i]->setTouchEnabled(true);
        // The tag is the index into all the piece arrays; onItemTouchListener reads it back to
        // find which piece was touched.
        pieces[i]->setTag(i);
        pieces[i]->addTouchEventListener(
            [this](Ref* sender, TouchEventType type) { onItemTouchListener(sender, type); });
        // Taken before the piece can be dragged, because TouchCancel sends it back here.
        homePositions[i] = pieces[i]->getPosition();
        placed[i] = 0;
        targets[i]->setVisible(false);
    }
    // Comes after the loop, since the solved view hides the pieces and targets found there.
    if (player()->getItemUse(pinjieType) == EItemUseType_Used) {
        showSolvedJigsaw();
    }
}

// The complete picture stands in for the separate targets, so these are hidden too. The button is
// enabled at once, without the delay, sound or effect of a fresh solution.
void PinjieForm::showSolvedJigsaw() {
    for (int i = 0; i < pieceCount; ++i) {
        pieces[i]->setVisible(false);
        targets[i]->setVisible(false);
        placed[i] = 1;
    }
    if (successButton != nullptr) {
        successButton->setEnabled(true);
    }
    setShown(guidePicture, false);
    setShown(completePicture, true);
    showTips();
}

// Null unless the index is within the pieces in play, which also covers the starting value of -1.
Widget* PinjieForm::currentPieceWidget() const {
    return currentPiece >= 0 && currentPiece < pieceCount ? pieces[currentPiece] : nullptr;
}

void PinjieForm::onItemTouchListener(Ref* sender, TouchEventType type) {
    // Set again on every event, so with two fingers on two pieces each event acts on its own
    // piece.
    currentPiece = static_cast<Widget*>(sender)->getTag();
    // Guards the index before the handlers below use it unchecked: a tag out of range gives null,
    // which differs from the sender.
    if (currentPieceWidget() != sender) {
        return;
    }
    switch (type) {
        case TouchEventType::Began:
            TouchBegin();
            break;
        case TouchEventType::Moved:
            TouchMove();
            break;
        case TouchEventType::Ended:
        case TouchEventType::Canceled:
            TouchCancel();
            break;
    }
}

void PinjieForm::TouchBegin() {
    Widget* piece = currentPieceWidget();
    piece->stopAllActions();  // caught on its way home
    grabPositions[currentPiece] = piece->getPosition();
    piece->setRotation(heldRotation);
    // The held piece goes over the others.
    piece->setLocalZOrder(piece->getLocalZOrder() + 1);
}

void PinjieForm::TouchMove() {
    Widget* piece = currentPieceWidget();
    // The finger may keep moving after the snap. Without this test each further move over the
    // target would run the hit again.
    if (placed[currentPiece] == 1) {
        return;
    }
    const Node* parent = piece->getParent();
    // Both points are converted to the parent's space before subtracting, so the offset is in the
    // units of setPosition. A piece grabbed at (100, 50) with the finger moved by (30, 10) goes to
    // (130, 60).
    const Vec2 offset = parent->convertToNodeSpace(piece->getTouchMovePosition()) -
                        parent->convertToNodeSpace(piece->getTouchBeganPosition());
    piece->setPosition(grabPositions[currentPiece] + offset);
    if (CheckTrigger()) {
        // Must be set before onHitComplete, which counts this piece when it looks for any still
        // unplaced.
        placed[currentPiece] = 1;
        onHitComplete();
    }
}

// Runs for placed pieces as well. Those are hidden by then, so their trip home is not seen.
void PinjieForm::TouchCancel() {
    Widget* piece = currentPieceWidget();
    if (puzzleKind == KIND_BONE) {
        piece->setRotation(BONE_REST_ROTATION);
    }
    piece->setLocalZOrder(piece->getLocalZOrder() - 1);
    // TouchBegin stops this half-second move if the piece is caught again on the way.
    piece->runAction(MoveTo::create(0.5f, homePositions[currentPiece]));
}

bool PinjieForm::CheckTrigger() {
    const Widget* piece = currentPieceWidget();
    const Widget* target = targets[currentPiece];
    // The bone must be set precisely: its corner within a small square at the target's corner.
    if (puzzleKind == KIND_BONE) {
        return worldRect(target, Size(BONE_SNAP_SIZE, BONE_SNAP_SIZE))
            .containsPoint(piece->convertToWorldSpace(Vec2::ZERO));
    }
    // A brain piece counts as placed once its middle is over its slot: a drop that looks placed
    // is placed, a piece that only grazes the slot's edge is not, and a piece laid exactly on its
    // slot never misses by a rounding error on its edge.
    return worldRect(target, target->getContentSize()).containsPoint(worldCentre(piece));
}

void PinjieForm::onHitComplete() {
    Widget* target = targets[currentPiece];
    if (target->getChildByTag(TAG_PIECE_DONE) == nullptr) {
        sound()->playSound(RES_SOUND_ID_ITEM_COMPLETE);
        if (ParticleSystem* sparkle = ParticleSystem::create(PARTICLE_PIECE_DONE)) {
            const Size size = target->getContentSize();
            sparkle->setPosition(Vec2(size.width / 2, size.height / 2));
            if (puzzleKind == KIND_BRAIN) {
                sparkle->setScale(BRAIN_PARTICLE_SCALE);
            }
            target->addChild(sparkle, 10, TAG_PIECE_DONE);
        }
    }
    // The piece never moves exactly into place: it disappears and the target's own picture appears
    // in its stead.
    currentPieceWidget()->setVisible(false);
    target->setVisible(true);
    for (int i = 0; i < pieceCount; ++i) {
        if (placed[i] != 1) {
            return;
        }
    }
    setShown(completePicture, true);
    setShown(guidePicture, false);
    // Allows one completion per form. The button stays disabled until the timer fires.
    if (!completeScheduled) {
        completeScheduled = true;
        scheduleOnce(ENG_SCHEDULE_SELECTOR(PinjieForm::playCompleteAction), 1.0f);
    }
}

// ---- line puzzles ----------------------------------------------------------------------------------

void PinjieForm::init_Line() {
    Node* root = getRootLayout();
    lineBackground = seek(root, "Image_bg");
    if (lineBackground == nullptr) {
        logError("PinjieForm: the line puzzle's background is missing");
        return;
    }
    scalePosition(lineBackground);
    for (int k = 0; k < LINE_COUNT; ++k) {
        lines[k] = seek(lineBackground, numbered("Image_", k + 1));
        if (lines[k] != nullptr) {
            lines[k]->setVisible(true);
            lines[k]->setTag(k);
            if (Widget* dashes = seek(lines[k], "Image_xuxian")) {
                dashes->setTag(TAG_DASHES);
                dashes->setVisible(true);
                dashes->runAction(
                    RepeatForever::create(Sequence::create(FadeOut::create(1.5f), FadeIn::create(1.5f))));
            }
        }
        connectedLines[k] = seek(lineBackground, numbered("Image_1", k + 1));
        if (connectedLines[k] != nullptr) {
            connectedLines[k]->setVisible(false);
            connectedLines[k]->setTag(k + 3);
        }
    }
    for (int j = 0; j < END_COUNT; ++j) {
        endPoints[j] = seek(lineBackground, numbered("Image_2", j + 1));
        if (endPoints[j] != nullptr) {
            homePositions[j] = endPoints[j]->getPosition();
            // The ends serve only as touch areas. Hiding them does not matter to the hit test,
            // which uses their position and size.
            endPoints[j]->setVisible(false);
            endPoints[j]->setTag(j);
        }
    }
    // The hints mark the two ends of the first line only, using the positions stored just above.
    for (int i = 0; i < 2; ++i) {
        tipArmatures[i] = player()->getAnimationArmature(ANI_LINE_HINT);
        if (tipArmatures[i] != nullptr) {
            tipArmatures[i]->setPosition(homePositions[i]);
            lineBackground->addChild(tipArmatures[i], 3);
        }
    }
    runTipAnimation(true);
    hand = ImageView::create("Ani_prop_hand.png");
    if (hand != nullptr) {
        lineBackground->addChild(hand, 4);
        runHandAnimation(true);
    }
    if (Widget* touchPanel = seek(root, "Panel_touch")) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBeginListener(t, e); };
        listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoveListener(t, e); };
        listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEndListener(t, e); };
        // A cancelled touch must end the line too, or drawingTouch would stay set and refuse every
        // later finger.
        listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchEndListener(t, e); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                              touchPanel);
    }
    initSuccessButton(seek(lineBackground, "Image_waikuang"));
    // Comes last because it turns off the hints and the hand started above and enables the button
    // just set up.
    if (player()->getItemUse(pinjieType) == EItemUseType_Used) {
        showSolvedLines();
    }
}

void PinjieForm::showSolvedLines() {
    for (int k = 0; k < LINE_COUNT; ++k) {
        setShown(lines[k], false);
        setShown(connectedLines[k], true);
    }
    // Every end is joined and the puzzle is done: drawing again counts nothing and completes nothing.
    for (int& end : connected) {
        end = 1;
    }
    touchDone = true;
    completeScheduled = true;
    // A solved puzzle shows no "draw here" hints.
    runTipAnimation(false);
    runHandAnimation(false);
    if (successButton != nullptr) {
        successButton->setEnabled(true);
    }
    showTips();
}

// Reads the hand's size, so the hand must exist. The point lies a third of its height below the
// end: a hand 90 high at an end with y 300 goes to y 270.
Vec2 PinjieForm::handPlace(int end) const {
    return Vec2(homePositions[end].x, homePositions[end].y - hand->getContentSize().height / 3);
}

void PinjieForm::runTipAnimation(bool on) {
    Ani* hint = player()->getAniList() ? player()->getAniList()->getAniByID(ANI_LINE_HINT) : nullptr;
    for (Armature* armature : tipArmatures) {
        if (armature == nullptr) {
            continue;
        }
        armature->setVisible(on);
        if (!on) {
            // An animation already playing is left alone, so a repeated call does not restart it.
            // Without a record in the list the armature is shown but stays still.
            armature->getAnimation()->stop();
        } else if (hint != nullptr && !armature->getAnimation()->isPlaying()) {
            armature->getAnimation()->play(player()->getAnimationName(ANI_LINE_HINT), -1, -1);
        }
    }
}

void PinjieForm::runHandAnimation(bool on) {
    if (hand == nullptr) {
        return;
    }
    // Stopping first keeps a second call from stacking two loops. The loop may be cut at any
    // point, so scale and position are reset before it starts again.
    hand->stopAllActions();
    hand->setVisible(on);
    if (!on) {
        return;
    }
    hand->setScale(1.0f);
    hand->setPosition(handPlace(0));
    // One round takes three seconds: wait, shrink as if pressing, slide to the other end, grow,
    // then jump back to the start at once.
    hand->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(1.0f), ScaleTo::create(0.5f, 0.7f), MoveTo::create(1.0f, handPlace(1)),
        ScaleTo::create(0.5f, 1.0f), Place::create(handPlace(0)))));
}

bool PinjieForm::onTouchBeginListener(Touch* touch, Event*) {
    // Refuses a touch when the puzzle is solved or another finger is drawing.
    if (touchDone || drawingTouch >= 0) {
        return false;
    }
    const Vec2 start = touch->getStartLocation();
    int found = -1;
    for (int j = 0; j < END_COUNT && found < 0; ++j) {
        if (endPoints[j] != nullptr &&
            worldRect(endPoints[j], endPoints[j]->getContentSize()).containsPoint(start)) {
            found = j;
        }
    }
    // Refusing a touch that starts on no end leaves the hints running and drawingTouch free for
    // the next finger.
    if (found < 0) {
        return false;
    }
    currentPiece = found;
    drawingTouch = touch->getId();
    runTipAnimation(false);
    runHandAnimation(false);
    Node* root = getRootLayout();
    // A trail still on the root is reused. If none can be made, drawing works without it, since
    // every use tests for null.
    dragParticle = dynamic_cast<ParticleSystem*>(root->getChildByTag(TAG_TRAIL));
    if (dragParticle == nullptr) {
        dragParticle = ParticleSystem::create(PARTICLE_TRAIL);
        if (dragParticle != nullptr) {
            root->addChild(dragParticle, 10, TAG_TRAIL);
        }
    }
    if (dragParticle != nullptr) {
        dragParticle->setPosition(root->convertToNodeSpace(start));
        dragParticle->setVisible(true);
    }
    sound()->playSound(RES_SOUND_ID_XUEGUANLIANJIE, true, true);
    return true;
}

void PinjieForm::onTouchMoveListener(Touch* touch, Event*) {
    const Vec2 location = touch->getLocation();
    if (dragParticle != nullptr) {
        dragParticle->setPosition(getRootLayout()->convertToNodeSpace(location));
    }
    // The line joins as soon as the finger reaches the partner, without waiting for it to lift.
    // drawingTouch stays set, so later moves of the same finger still come here.
    if (CheckTrigger_Line(location)) {
        stopDrawing();
        onHitComplete_Line();
    }
}

void PinjieForm::onTouchEndListener(Touch*, Event*) {
    stopDrawing();
    drawingTouch = -1;
}

// Can run twice for one line, on joining and again on lifting; the cleared pointer keeps the trail
// from being removed a second time.
void PinjieForm::stopDrawing() {
    if (dragParticle != nullptr) {
        dragParticle->removeFromParentAndCleanup(true);
        dragParticle = nullptr;
    }
    sound()->stopSound_Special(RES_SOUND_ID_XUEGUANLIANJIE);
}

bool PinjieForm::CheckTrigger_Line(const Vec2& worldPoint) {
    // Ends pair as even and next odd: 0 with 1, and 5 with 4. The result is kept in partnerEnd,
    // which onHitComplete_Line relies on, so this check must run first.
    partnerEnd = currentPiece % 2 == 0 ? currentPiece + 1 : currentPiece - 1;
    const Widget* partner = partnerEnd >= 0 && partnerEnd < END_COUNT ? endPoints[partnerEnd] : nullptr;
    return partner != nullptr && worldRect(partner, partner->getContentSize()).containsPoint(worldPoint);
}

void PinjieForm::onHitComplete_Line() {
    // Both ends of a pair halve to the same line: 4 and 5 both give 2.
    const int k = currentPiece / 2;
    setShown(lines[k], false);
    setShown(connectedLines[k], true);
    // A finger resting on the partner, or a joined line drawn again, ends here without a second
    // sound or sparkle.
    if (connected[currentPiece] == 1 && connected[partnerEnd] == 1) {
        return;
    }
    connected[currentPiece] = 1;
    connected[partnerEnd] = 1;
    sound()->playSound(RES_SOUND_ID_ITEM_COMPLETE);
    if (ParticleSystem* sparkle = ParticleSystem::create(PARTICLE_PIECE_DONE)) {
        // The sparkle is a child of the form and the end lies deeper in the layout, so its centre
        // goes through world space.
        sparkle->setPosition(convertToNodeSpace(worldCentre(endPoints[partnerEnd])));
        addChild(sparkle, 10);
    }
    for (int end : connected) {
        if (end != 1) {
            return;
        }
    }
    if (!completeScheduled) {
        completeScheduled = true;
        // Shuts out new lines during the second before the button is enabled.
        touchDone = true;
        scheduleOnce(ENG_SCHEDULE_SELECTOR(PinjieForm::playCompleteAction), 1.0f);
    }
}

// ---- solved -----------------------------------------------------------------------------------------

void PinjieForm::initSuccessButton(Node* parent) {
    successButton = seek(parent, "Image_button");
    if (successButton == nullptr) {
        logError("PinjieForm: the success button is missing");
        return;
    }
    successButton->setTouchEnabled(true);
    successButton->setEnabled(false);
    successButton->setLocalZOrder(-2);
    successButton->addTouchEventListener(
        [this](Ref* sender, TouchEventType type) { onSuccessButtonClicked(sender, type); });
    arrow = ImageView::create("Ani_jiantou.png");
    if (arrow != nullptr) {
        arrow->setRotation(-180.0f);
        arrow->setVisible(false);
        successButton->addChild(arrow, 3);
        // Also gives the arrow its first position, so it must follow the assignment of both the
        // button and the arrow.
        hideTips();
    }
}

void PinjieForm::playCompleteAction(float) {
    sound()->playSound(RES_SOUND_ID_MENU_COMPLETE);
    showTips();
    removeChildByTag(TAG_COMPLETE_EFFECT);
    if (ParticleSystem* effect = ParticleSystem::create(PARTICLE_COMPLETE)) {
        effect->setPosition(Vec2(DESIGN_W / 2, 0));
        addChild(effect, 11, TAG_COMPLETE_EFFECT);
    }
    if (successButton != nullptr) {
        successButton->setEnabled(true);
    }
}

void PinjieForm::showTips() {
    if (arrow == nullptr) {
        return;
    }
    arrow->setVisible(true);
    // Both the solved view and the completion can ask for the arrow. A second bob on top of the
    // first would double its movement.
    if (arrow->getActionByTag(TAG_ARROW_BOB) != nullptr) {
        return;
    }
    // The two moves cancel out, 20 down and 20 up, so the arrow does not drift however long the
    // loop of 0.4 seconds runs.
    Action* bob = RepeatForever::create(
        Sequence::create(Spawn::create(MoveBy::create(0.2f, Vec2(0, -20)), ScaleTo::create(0.2f, 0.8f)),
                         Spawn::create(MoveBy::create(0.2f, Vec2(0, 20)), ScaleTo::create(0.2f, 1.0f))));
    bob->setTag(TAG_ARROW_BOB);
    arrow->runAction(bob);
}

void PinjieForm::hideTips() {
    if (arrow == nullptr || successButton == nullptr) {
        return;
    }
    arrow->setVisible(false);
    arrow->stopAllActions();
    successButton->stopAllActions();
    const Size button = successButton->getContentSize();
    // Stopping in the middle of a bob leaves the arrow off its place, so it is put back 50 above
    // the button's top, centred.
    arrow->setPosition(Vec2(button.width / 2, button.height + 50));
}

void PinjieForm::onSuccessButtonClicked(Ref* sender, TouchEventType type) {
    auto* button = static_cast<Widget*>(sender);
    if (type == TouchEventType::Began) {
        // The button is not moved back up, because the release removes the whole form.
        button->runAction(MoveBy::create(0.1f, Vec2(0, -10)));
        sound()->playSound(RES_SOUND_ID_BUTTON);
        return;
    }
    // Only moves are ignored: a cancelled touch counts as a click just like a normal release.
    if (type != TouchEventType::Ended && type != TouchEventType::Canceled) {
        return;
    }
    // Keeps a further touch from running the removal and the notification twice.
    button->setTouchEnabled(false);
    hideTips();
    // The form goes now; it stays alive to the end of the frame so the post below is safe.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
    // Posted after the removal, so observers find the popup already out of the scene.
    NotificationCenter::getInstance()->postNotification(NotifyName::OnNextButtonClicked);
}
