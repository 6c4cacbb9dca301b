#include "GUI/Game/ToolCue.h"

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/ItemWidget.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "core/ActionEase.h"
#include "core/ActionInterval.h"
#include "ui/ImageView.h"

using namespace eng;

namespace {

constexpr const char* TICK = "game_note_tick.png";
constexpr const char* HAND = "Ani_prop_hand.png";
constexpr int TICK_TAG = 27001;
constexpr int ANI_RING = 323;
// A used tool keeps its colours, softened, so the child still knows it.
const Color3B DONE_TINT(190, 182, 198);
constexpr float TICK_SCALE = 1.3f;
// The flight onto the ailment takes half a second; the cue comes when it has landed.
constexpr float LANDING = 0.55f;
// The hand's fingertip rests on the tool's centre, the hand below and right of it.
const Vec2 HAND_OFFSET(40, -58);
constexpr float TAP_DEPTH = 14;

}  // namespace

ToolCue* ToolCue::create(const ItemWidget* tools, int count) {
    auto* cue = new ToolCue();
    if (!cue->init(tools, count)) {
        delete cue;
        return nullptr;
    }
    cue->autorelease();
    return cue;
}

bool ToolCue::init(const ItemWidget* watched, int n) {
    if (!Node::init() || watched == nullptr || n <= 0) {
        return false;
    }
    setName("ToolCue");
    tools = watched;
    count = n;
    if (Player* player = EntityMgr::getInstance()->getPlayer()) {
        ring = player->getAnimationArmature(ANI_RING);
        if (ring != nullptr) {
            addChild(ring, 0);
            ring->getAnimation()->play(player->getAnimationName(ANI_RING), -1, -1);
        }
    }
    hand = ImageView::create(HAND);
    if (hand != nullptr) {
        hand->setPosition(HAND_OFFSET);
        addChild(hand, 1);
        // Two quick taps, then a rest.
        auto* tap =
            Sequence::create(EaseSineOut::create(MoveBy::create(0.18f, Vec2(-TAP_DEPTH / 2, TAP_DEPTH))),
                             EaseSineIn::create(MoveBy::create(0.18f, Vec2(TAP_DEPTH / 2, -TAP_DEPTH))));
        hand->runAction(RepeatForever::create(Sequence::create(tap, tap->clone(), DelayTime::create(0.7f))));
    }
    setVisible(false);
    scheduleUpdate();
    return true;
}

void ToolCue::markDone(ImageView* tool) {
    if (tool == nullptr || isMarkedDone(tool)) {
        return;
    }
    // The tick stays bright on the dimmed picture.
    tool->setCascadeColorEnabled(false);
    tool->setColor(DONE_TINT);
    ImageView* tick = ImageView::create(TICK);
    if (tick == nullptr) {
        return;
    }
    const Size size = tool->getContentSize();
    tick->setScale(TICK_SCALE);
    tick->setPosition(Vec2(size.width - 14, size.height - 14));
    tool->addChild(tick, 5, TICK_TAG);
}

bool ToolCue::isMarkedDone(const ImageView* tool) {
    return tool != nullptr && tool->getChildByTag(TICK_TAG) != nullptr;
}

const ItemWidget* ToolCue::findWaitingTool() const {
    for (int id = 0; id < count; ++id) {
        const ItemWidget& tool = tools[id];
        if (tool.getImage() != nullptr && tool.getState() == ITEM_STATE_ANCHORED) {
            return &tool;
        }
    }
    return nullptr;
}

void ToolCue::update(float dt) {
    const ItemWidget* tool = findWaitingTool();
    if (tool != waiting) {
        waiting = tool;
        waited = 0;
    }
    waited += dt;
    const bool show = waiting != nullptr && waited >= LANDING && getParent() != nullptr;
    setVisible(show);
    if (show) {
        pointAt(waiting);
    }
}

void ToolCue::pointAt(const ItemWidget* tool) {
    ImageView* image = tool->getImage();
    const Size size = image->getContentSize();
    const Vec2 centre = image->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    setPosition(getParent()->convertToNodeSpace(centre));
}
