#include "GUI/Form.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "Common/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/DialogBase.h"
#include "GUI/UIManager.h"
#include "Platform/KelJni.h"
#include "Scene/AppDelegate.h"
#include "Scene/Pomerle.h"
#include "core/ActionEase.h"
#include "core/ActionInstant.h"
#include "core/ActionInterval.h"
#include "core/Event.h"
#include "core/KeyCode.h"
#include "ui/ImageView.h"
#include "ui/Widget.h"

using namespace eng;

// Registration happens before the derived constructor and init() have run, so the pointer handed
// over is not yet a complete screen.
Form::Form(WINDOW_ID id) : identity(id) {
    UIManager::getInstance()->createForm(id, this);
    setKeyboardEnabled(true);
}

// Only the identity is passed back, so two live forms sharing one id could not be told apart here.
Form::~Form() {
    UIManager::getInstance()->releaseForm(identity);
    setKeyboardEnabled(false);
}

bool Form::init() {
    return Layer::init();
}

void Form::onEnter() {
    Layer::onEnter();
}

void Form::onExit() {
    Layer::onExit();
}

void Form::addBuildStep(std::function<void()> step) {
    const bool first = buildSteps.empty();
    buildSteps.add(std::move(step));
    if (first) {
        setVisible(false);
        buildSteps.whenDone([this] {
            unschedule("Form: build steps");
            setVisible(true);
        });
        schedule([this](float) { buildSteps.runNext(); }, "Form: build steps");
    }
}

void Form::whenBuilt(std::function<void()> done) {
    buildSteps.whenDone(std::move(done));
}

void Form::onKeyPressed(KeyCode, Event*) {}

void Form::onKeyReleased(KeyCode key, Event* event) {
    if (key != KeyCode::Back) {
        return;
    }
    // Every live form listens to keys; the first one to hear the release applies the rule for all
    // of them, so a second form cannot undo what the first did (close the box it just opened).
    if (event != nullptr) {
        event->stopPropagation();
    }
    Pomerle* game = Pomerle::getInstance();
    switch (game->getCurrentSceneID()) {
        case SCENE_LOGO:
        case SCENE_HOME:
            KelJni::getInstance()->ExitGame();
            break;
        case SCENE_SELECT_ROLE:
            game->onStatusChanged(SCENE_HOME);
            break;
        case SCENE_SELECT_KESHI:
            game->onStatusChanged(SCENE_SELECT_ROLE);
            break;
        case SCENE_GAME:
            onBackInGame();
            break;
        default:
            break;
    }
}

void Form::onBackInGame() {
    // The cast also gives null when no form is found, so both that and a form of another type lead
    // on to the question. Pressing back twice therefore opens the box, then dismisses it.
    if (auto* box = dynamic_cast<DialogBase*>(UIManager::getInstance()->findForm(WINDOW_ID_MESSAGEBOX))) {
        box->dismiss();
        return;
    }
    if (Player* player = EntityMgr::getInstance()->getPlayer()) {
        player->setIsPopAd(true);
    }
    showMessageBoxID("Item2", AlertHandler::member(this, &Form::onHomeBtnCallBack), MT_YESNO);
}

void Form::onHomeBtnCallBack(MBCLICK_TYPE click, void*) {
    if (click == MBCLICK_YES) {
        Pomerle::getInstance()->onStatusChanged(SCENE_HOME);
    }
}

void Form::showPlayPopAD(float, bool) {
    KelJni::getInstance()->showPopAD();
}

RenderTexture* Form::getPictureRender() {
    return nullptr;
}

void Form::runWithCallback(Node* node, FiniteTimeAction* animation, FormCallback cb) {
    if (cb == nullptr) {
        node->runAction(animation);
        return;
    }
    // The callback keeps the form alive for as long as the action exists, finished or stopped.
    retain();
    // The lambda's copies share this one reference, so the retain above is balanced once, when the
    // last copy goes. It also lets the callback close the form without destroying it in mid-call.
    std::shared_ptr<Form> keep(this, [](Form* form) { form->release(); });
    // A pointer made by Form::callback is cast unchecked, so it must belong to this form's real
    // class.
    auto* done = CallFunc::create([keep, cb] { (keep.get()->*cb)(); });
    // The callback is the last step: stopping the node's actions earlier drops it without a call.
    node->runAction(Sequence::create(animation, done));
}

void Form::BulgeNode(Node* node, float from, float to, FormCallback cb) {
    BulgeNode(node, Vec2(from, from), Vec2(to, to), cb);
}

void Form::BulgeNode(Node* node, const Vec2& from, const Vec2& to, FormCallback cb) {
    if (node == nullptr) {
        return;
    }
    node->stopAllActions();
    node->setScale(from.x, from.y);
    runWithCallback(node, EaseBackOut::create(ScaleTo::create(0.3f, to.x, to.y)), cb);
}

// Takes the same order as BulgeNode but plays it backwards: a = 0, b = 1 starts at 1, swells
// slightly, then shrinks to 0.
void Form::BulgeNodeReverse(Node* node, float a, float b, FormCallback cb) {
    if (node == nullptr) {
        return;
    }
    node->stopAllActions();
    node->setScale(b);
    runWithCallback(node, EaseBackIn::create(ScaleTo::create(0.4f, a)), cb);
}

void Form::BulgeNode_Bingliben(Node* node, const Vec2& p0, const Vec2& p1, float s0, float s1,
                               FormCallback cb) {
    if (node == nullptr) {
        return;
    }
    node->stopAllActions();
    node->setScale(s0);
    node->setPosition(p0);
    // Equal durations make growth and travel finish together, just before the callback.
    auto* grow = Spawn::create(EaseBackOut::create(ScaleTo::create(0.5f, s1)),
                               EaseBackOut::create(eng::MoveTo::create(0.5f, p1)));
    runWithCallback(node, grow, cb);
}

void Form::BulgeNodeReverse_Bingliben(Node* node, const Vec2& p0, const Vec2& p1, float s0, float s1,
                                      FormCallback cb) {
    if (node == nullptr) {
        return;
    }
    node->stopAllActions();
    node->setScale(s1);
    node->setPosition(p1);
    runWithCallback(node, Spawn::create(ScaleTo::create(0.5f, s0), eng::MoveTo::create(0.5f, p0)), cb);
}

namespace {

// wait, rise, fall back: once or forever.
void runJete(Node* node, float delay, ActionInterval* rise, ActionInterval* fall, bool repeat) {
    // The wait is part of the repeated sequence. With delay 1 and time 0.5, hops start at 1 s, 3 s
    // and 5 s.
    auto* jete = Sequence::create(DelayTime::create(delay), EaseExponentialIn::create(rise),
                                  EaseBounceOut::create(fall));
    if (repeat) {
        node->runAction(RepeatForever::create(jete));
    } else {
        node->runAction(jete);
    }
}

}  // namespace

// The moves are relative, so a hop stopped midway leaves the node displaced and the next one
// starts from there; put it home first.
void Form::JeteNode3(Node* node, float height, float time, bool repeat, float delay) {
    if (node == nullptr) {
        return;
    }
    node->stopAllActions();
    runJete(node, delay, MoveBy::create(time, Vec2(0, height)), MoveBy::create(time, Vec2(0, -height)),
            repeat);
}

void Form::JeteNode3Scale(Node* node, float base, float peak, float time, bool repeat, float delay) {
    if (node == nullptr) {
        return;
    }
    node->stopAllActions();
    // Absolute scales let a restart recover from an interrupted pulse.
    node->setScale(base);
    runJete(node, delay, ScaleTo::create(time, peak), ScaleTo::create(time, base), repeat);
}

void Form::FadeInNode(Node* node, bool fromClear, float time) {
    if (node == nullptr) {
        return;
    }
    node->stopAllActions();
    node->setVisible(true);
    // Otherwise the fade continues from the current opacity.
    if (fromClear) {
        node->setOpacity(0);
    }
    node->runAction(FadeIn::create(time));
}

// Only the opacity changes; the node stays flagged visible, so hiding it is left to the callback.
void Form::FadeOutNode(Node* node, float time, FormCallback cb) {
    if (node == nullptr) {
        return;
    }
    node->stopAllActions();
    runWithCallback(node, FadeOut::create(time), cb);
}

void Form::MoveTo(Node* node, const Vec2& target, float delay) {
    if (node == nullptr) {
        return;
    }
    node->stopAllActions();
    // The eng:: prefix is required, because inside this class MoveTo names the member function.
    node->runAction(
        Sequence::create(DelayTime::create(delay), EaseBackIn::create(eng::MoveTo::create(0.5f, target))));
}

void Form::MoveTo2(Node* node, const Vec2& target, float delay) {
    if (node == nullptr) {
        return;
    }
    node->stopAllActions();
    node->runAction(Sequence::create(DelayTime::create(delay),
                                     EaseExponentialOut::create(eng::MoveTo::create(0.5f, target))));
}

void Form::standOnFloor(Node* panel) {
    if (panel == nullptr) {
        return;
    }
    const float scale = patientScale();
    const float above = panel->getContentSize().height;
    panel->setScale(scale);
    panel->setPosition(Vec2(panel->getPositionX() * SCALE_W,
                            (panel->getPositionY() - above) * roomStretch() + above * scale));
}

namespace {

// A 9:16 phone: the 640-wide design is 1138 high. The room is drawn for it; taller screens add wall.
constexpr float PHONE_STRETCH = (640.0f * 16.0f / 9.0f) / 960.0f;
// How much of a tall phone's extra height goes to the patient, and the most it grows (the patient
// stays clear of the wall's plant and ruler). On a screen shorter than the phone the patient
// shrinks with the room, down to a 3:4 tablet's, where a grown-up's hair just stays on the screen.
constexpr float PATIENT_GROWTH = 0.7f;
constexpr float PATIENT_MAX_SCALE = 1.18f;
constexpr float PATIENT_MIN_SCALE = 0.9f;
constexpr const char* ROOM_PICTURE = "Ani_zhiliao_bg640x960.jpg";
constexpr const char* UPPER_WALL_PICTURE = "Ani_zhiliao_wall_top.png";

}  // namespace

float Form::roomStretch() {
    return std::min(SCALE_H, PHONE_STRETCH);
}

float Form::patientScale() {
    const float extra = SCALE_H / PHONE_STRETCH - 1.0f;
    if (extra >= 0) {
        return std::min(1.0f + PATIENT_GROWTH * extra, PATIENT_MAX_SCALE);
    }
    // 0 at the phone, 1 at the 960-high design (SCALE_H 1), beyond which the width grows instead
    const float shortfall = std::min((PHONE_STRETCH - SCALE_H) / (PHONE_STRETCH - 1.0f), 1.0f);
    return 1.0f - (1.0f - PATIENT_MIN_SCALE) * shortfall;
}

void Form::addRoom(Node* parent, int z) {
    if (parent == nullptr) {
        return;
    }
    const float width = 640.0f * SCALE_W;
    // On a tall phone the wall goes on above the room's picture (which covers its lower part), its
    // garland hanging from the top of the screen.
    if (SCALE_H > PHONE_STRETCH) {
        if (ImageView* wall = ImageView::create(UPPER_WALL_PICTURE)) {
            wall->setAnchorPoint(Vec2(0.5f, 1.0f));
            wall->setScaleX(SCALE_W);
            wall->setPosition(Vec2(width / 2, 960.0f * SCALE_H));
            parent->addChild(wall, z);
        }
    }
    if (ImageView* room = ImageView::create(ROOM_PICTURE)) {
        room->setScale(SCALE_W, roomStretch());
        room->setPosition(Vec2(width / 2, 960.0f * roomStretch() / 2));
        parent->addChild(room, z);
    }
}

bool Form::buttonReleased(Node* button, TouchEventType type) {
    if (type == TouchEventType::Began) {
        ButtonAction(button, nullptr);
        return false;
    }
    if (type != TouchEventType::Ended) {
        return false;
    }
    button->setScale(1.0f);
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    return true;
}

void Form::scalePosition(Node* node) {
    if (node != nullptr) {
        node->setPosition(Vec2(node->getPositionX() * SCALE_W, node->getPositionY() * SCALE_H));
    }
}

void Form::MoveTo3(Node* node, const Vec2& target, float delay) {
    if (node == nullptr) {
        return;
    }
    node->stopAllActions();
    node->runAction(
        Sequence::create(DelayTime::create(delay), EaseBackOut::create(eng::MoveTo::create(0.5f, target))));
}

// Running actions are kept, so another move still active would compete for the position. The node
// stays where it is during the delay, then jumps to the start point.
void Form::NodeIn(Node* node, const Vec2& from, const Vec2& to, float delay) {
    if (node == nullptr) {
        return;
    }
    node->runAction(Sequence::create(DelayTime::create(delay), Place::create(from),
                                     EaseExponentialOut::create(eng::MoveTo::create(0.5f, to))));
}

void Form::NodeOut(Node* node, const Vec2& to) {
    if (node == nullptr) {
        return;
    }
    node->stopAllActions();
    node->runAction(EaseExponentialIn::create(eng::MoveTo::create(0.5f, to)));
}

// The squash ends at scale 1 on both axes, so a button resting at another scale would not get it
// back.
void Form::ButtonAction(Node* node, FormCallback cb) {
    if (node == nullptr) {
        return;
    }
    node->stopAllActions();
    auto* squash = Sequence::create(ScaleTo::create(0.1f, 1.3f, 0.7f), ScaleTo::create(0.1f, 0.7f, 1.3f),
                                    ScaleTo::create(0.1f, 1.0f, 1.0f));
    runWithCallback(node, squash, cb);
}
