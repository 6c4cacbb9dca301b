#include "GUI/Game/MonsterWidget.h"

#include <string>

#include "Common/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/ItemWidget.h"
#include "GUI/NotifyName.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "core/ActionEase.h"
#include "core/ActionInstant.h"
#include "core/ActionInterval.h"
#include "core/NotificationCenter.h"
#include "particles/ParticleSystem.h"
#include "ui/ImageView.h"

using namespace eng;

namespace {

constexpr const char* DONE_PARTICLE = "Particles/effect_daojuwancheng.plist";
constexpr const char* GUANGZHAO_PARTICLE = "Particles/effect_zhiliaodeng_add.plist";
constexpr const char* ARROW_IMAGE = "Ani_jiantou.png";

// An ailment's type is the id of the tool that treats it.
bool treatedBy(const Monster& monster, EGameItemType tool) {
    return static_cast<int>(monster.Type) == tool;
}

bool playsAtOnce(int type) {
    return type == EGameItemType_Spray || type == EGameItemType_SprayLung || type == EGameItemType_SprayBrain;
}

// The ointment layers by the hits left; none beyond the first layer.
const char* ointmentImage(int n) {
    switch (n) {
        case 4:
            return "yaogaotumo01.png";
        case 3:
            return "yaogaotumo02.png";
        case 2:
            return "yaogaotumo03.png";
        case 1:
        case 0:
            return "yaogaotumo04.png";
        default:
            return nullptr;
    }
}

const char* heartOintmentImage(int n) {
    switch (n) {
        case 3:
            return "yaogaotumo_heart01.png";
        case 2:
            return "yaogaotumo_heart02.png";
        case 1:
        case 0:
            return "yaogaotumo_heart03.png";
        default:
            return nullptr;
    }
}

const char* disinfectantImage(int n) {
    // Indexed by the hits left, so the list runs backwards: 6 left gives image 01, 2 left gives
    // 05, and both 1 and 0 give 06, the same image being used for the final fade.
    static const char* const layers[] = {"xiaoduye06.png", "xiaoduye06.png", "xiaoduye05.png",
                                         "xiaoduye04.png", "xiaoduye03.png", "xiaoduye02.png",
                                         "xiaoduye01.png"};
    return n >= 0 && n <= 6 ? layers[n] : nullptr;
}

const char* scrapeImage(int flag) {
    switch (flag) {
        case 0:
            return "wugou_10a_cashang_zi.png";
        case 1:
            return "wugou_10b_cashang_zi.png";
        case 2:
            return "wugou_10c_cashang_zi.png";
        default:
            return nullptr;
    }
}

// The cuff's ailment settles back step by step.
float cuffScale(int n) {
    // These are absolute scales, so with three hits the picture goes to 0.85, 0.7 and 0.6. A count
    // above 2 yields 0, which would shrink it to nothing.
    switch (n) {
        case 0:
            return 0.6f;
        case 1:
            return 0.7f;
        case 2:
            return 0.85f;
        default:
            return 0.0f;
    }
}

// In the node's own coordinates, which is what a child of that node needs for its position.
Vec2 centreOf(const Node* node) {
    const Size size = node->getContentSize();
    return Vec2(size.width / 2, size.height / 2);
}

}  // namespace

MonsterWidget* MonsterWidget::create(const Monster& record) {
    auto* widget = new MonsterWidget(record);
    if (!widget->init()) {
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

// The count starts at the number of hits the record asks for and goes down by one with each
// counted hit.
MonsterWidget::MonsterWidget(const Monster& record) : monster(record), remaining(record.DoneNum) {}

MonsterWidget::~MonsterWidget() {
    // The listener holds a plain pointer to this widget, so it is taken off before the widget
    // goes.
    if (armature != nullptr) {
        armature->getAnimation()->setMovementEventCallFunc(nullptr);
    }
    if (picture != nullptr) {
        // Its actions call back here; a tray tool may still hold it.
        picture->stopAllActions();
        // A picture that hangs under another node would stay on screen after this widget, so it is
        // removed from there. One that is still a child here goes with the widget.
        if (picture->getParent() != nullptr && picture->getParent() != this) {
            picture->removeFromParentAndCleanup(true);
        }
        picture->release();
    }
}

bool MonsterWidget::init() {
    if (!BaseControl::init()) {
        return false;
    }
    setName("Monster_" + std::to_string(monster.Type) + "_" + std::to_string(monster.ID));
    if (monster.Picture != "null") {
        picture = ImageView::create(monster.Picture);
        picture->retain();
        picture->setVisible(monster.Visible);
        picture->setRotation(static_cast<float>(monster.Rotation));
        if (treatedBy(monster, EGameItemType_BandAid)) {
            picture->setScale(0.8f);
        }
        addChild(picture);
    }
    if (monster.AniID != 0) {
        armature = player()->getAnimationArmature(monster.AniID);
    }
    if (armature != nullptr) {
        armature->getAnimation()->setMovementEventCallFunc(
            [this](Armature* a, MovementEventType type, const std::string& name) {
                AnimationMovementEventListener(a, type, name);
            });
        addChild(armature);
        armature->setVisible(false);
        if (playsAtOnce(monster.Type)) {
            runAnimation(true);
        }
    }
    if (treatedBy(monster, EGameItemType_Drain)) {
        jishuiqiArrow = ImageView::create(ARROW_IMAGE);
        jishuiqiArrow->setRotation(-180.0f);
        jishuiqiArrow->setScale(0.5f);
        jishuiqiArrow->setVisible(false);
        jishuiqiArrow->setPosition(pictureCentre());
        addChild(jishuiqiArrow, 3);
    }
    return true;
}

// --- hits ---

void MonsterWidget::onHitStart(ItemWidget* hitter, EGameItemHitProcessId process, bool endsTarget) {
    // The picture carries the actions that end a hit, so nothing can be treated without one.
    if (picture == nullptr || hitter == nullptr || cured) {
        return;
    }
    // Remembered for the callbacks, which run after this call has returned. They are overwritten
    // even when the hit is then turned away as busy.
    tool = hitter;
    toolId = hitter->getItemType();
    endTarget = endsTarget;
    const int D = monster.DoneNum;
    // The share of the look that is left after this hit; the count never divides by zero.
    auto left = [this, D]() { return D > 0 ? static_cast<float>(remaining) / static_cast<float>(D) : 0.0f; };
    switch (static_cast<int>(process)) {
        case -1:
            // A cure in one hit, without touching the count. It is run as an action, so the cure
            // does not happen inside the tool's own call.
            picture->runAction(CallFunc::create([this]() { onComplete(); }));
            break;
        case 0:
            // No busy test here: hits may follow each other at once. With three hits asked for,
            // each runs the completion, and the third finds the count at 0 and cures.
            if (remaining-- >= 1) {
                picture->runAction(hitCompleteAction());
            }
            break;
        case 1:
            // passGate has to run before left(), which reads the lowered count. With four hits the
            // scale goes to 0.75, 0.5, 0.25 and 0.
            if (passGate(false)) {
                runBusy(ScaleTo::create(0.5f, left()));
            }
            break;
        case 2:
            if (passGate(false)) {
                // The fraction is cut off: with two hits, the first fades to 127 (from 127.5) and
                // the second to 0.
                runBusy(FadeTo::create(0.5f, static_cast<uint8_t>(left() * 255.0f)));
            }
            break;
        case 4:
            if (passGate(false)) {
                // With five hits the counts 4, 3, 2 and 1 add the four layers in turn, and 0 uses
                // the fourth again for the final fade. With more than five, the first hits only
                // wait.
                paint(ointmentImage(remaining), 1.5f);
            }
            break;
        case 5:
            if (passGate(false)) {
                stickBandAid();
            }
            break;
        case 6:
            if (passGate(false)) {
                runBusy(EaseExponentialIn::create(MoveBy::create(0.5f, Vec2(0, -150))));
            }
            break;
        case 8:
            // A pill neither lowers the count nor leads to a cure; its effect is that the tool is
            // marked as used.
            if (picture->getActionByTag(BUSY_TAG) == nullptr) {
                dropYaoli();
            }
            break;
        case 9:
            // Earlier hits are only counted. With three hits asked for, two pass without a visible
            // change and the third swaps the picture and fades it out over 5 s.
            if (passGate(true)) {
                if (const char* image = scrapeImage(monster.Flag)) {
                    picture->loadTexture(image);
                }
                runBusy(FadeOut::create(5.0f));
            }
            break;
        case 10:
            if (passGate(false)) {
                ImageView* nail = ImageView::create("zhijia.png");
                const Size size = picture->getContentSize();
                nail->setPosition(Vec2(0.5f * size.width, 0.48f * size.height));
                picture->addChild(nail);
                nail->runAction(MoveBy::create(1.0f, Vec2(0, -250)));
                runBusy(FadeOut::create(0.2f));
            }
            break;
        case 11:
            if (passGate(false)) {
                dropCountAndFadeArmature();
            }
            break;
        case 12:
            if (passGate(false)) {
                // The slide and the shrinking run side by side, so the hit takes 2 s and not 4.
                runBusy(Spawn::create(MoveBy::create(2.0f, Vec2(20, 0)), ScaleTo::create(2.0f, left())));
            }
            break;
        case 13:
            if (passGate(false)) {
                paint(heartOintmentImage(remaining), 1.5f);
            }
            break;
        case 14:
            if (passGate(false)) {
                // The picture may have been hidden by its record until now. This process ends in
                // onComplete, so the first accepted hit finishes the treatment whatever count is
                // left.
                picture->setVisible(true);
                tool->moveUp();
                runTagged(
                    Sequence::create(DelayTime::create(1.0f), CallFunc::create([this]() { onComplete(); })));
            }
            break;
        case 15:
            if (passGate(true)) {
                NotificationCenter::getInstance()->postNotification(NotifyName::ShowBengdaiForJiandao);
                runBusy(DelayTime::create(0.5f));
            }
            break;
        case 16:
            if (passGate(false)) {
                // The film goes beside the picture, not into it, so the picture's fade does not
                // touch it. Without a parent the film is left out, but the treatment still runs.
                if (Node* parent = picture->getParent()) {
                    ImageView* film = ImageView::create("Ani_prop_nianmopian_up.png");
                    parent->addChild(film);
                    film->runAction(MoveTo::create(0.3f, picture->getPosition()));
                    film->runAction(Spawn::create(RotateBy::create(5.0f, 360.0f), FadeTo::create(5.0f, 0)));
                }
                // Busy for 6 s in total: the picture waits 3 s under the film, then fades for 3 s.
                runBusy(DelayTime::create(3.0f), FadeOut::create(3.0f));
            }
            break;
        case 17:
            if (passGate(false)) {
                runBusy(ScaleTo::create(2.0f, cuffScale(remaining)));
            }
            break;
        case 18:
            if (passGate(false)) {
                paint(disinfectantImage(remaining), 1.0f);
            }
            break;
        case 19:
            if (passGate(false)) {
                // Nothing changes on the picture; the wait alone delays completion and keeps
                // further hits out for 6 s.
                runBusy(DelayTime::create(6.0f));
            }
            break;
        default:
            break;  // 3, 7 and unknown processes change nothing
    }
}

// Has a side effect, so it must be called once per hit. A busy ailment refuses the hit without
// counting it; otherwise the count drops even when the answer is false. With lastHitOnly and three
// hits the answers are false, false, true.
bool MonsterWidget::passGate(bool lastHitOnly) {
    if (picture->getActionByTag(BUSY_TAG) != nullptr) {
        return false;
    }
    const int r = remaining;
    remaining = r - 1;
    return lastHitOnly ? remaining == 0 : r >= 1;
}

// The completion step is part of the busy sequence, so onHitComplete comes after the visible
// change, and hits are refused until then.
void MonsterWidget::runBusy(FiniteTimeAction* first, FiniteTimeAction* second) {
    runTagged(second != nullptr ? Sequence::create(first, second, hitCompleteAction())
                                : Sequence::create(first, hitCompleteAction()));
}

void MonsterWidget::runTagged(Sequence* steps) {
    // The tag sits on the whole sequence, because passGate looks for it among the actions run
    // directly on the picture.
    steps->setTag(BUSY_TAG);
    picture->runAction(steps);
}

CallFunc* MonsterWidget::hitCompleteAction() {
    return CallFunc::create([this]() { onHitComplete(); });
}

// A layer of paint fades in over the earlier ones; the last hit clears them and fades the
// ailment out with its final layer. Without an image for this count only the wait runs.
void MonsterWidget::paint(const char* imageName, float wait) {
    if (remaining >= 1) {
        if (imageName != nullptr) {
            ImageView* layer = ImageView::create(imageName);
            layer->setPosition(centreOf(picture));
            // Starts transparent so the fade-in has something to do; at full opacity the layer
            // would show at once.
            layer->setOpacity(0);
            picture->addChild(layer);
            layer->runAction(FadeIn::create(1.5f));
        }
        // Ointment waits 1.5 s, as long as its layer needs to appear. Disinfectant waits 1 s, so
        // its next layer can start while the previous one is still fading in.
        runBusy(DelayTime::create(wait));
        return;
    }
    picture->removeAllChildrenWithCleanup(true);
    if (imageName != nullptr) {
        ImageView* layer = ImageView::create(imageName);
        layer->setPosition(centreOf(picture));
        picture->addChild(layer);
        layer->runAction(FadeOut::create(3.0f));
    }
    runBusy(FadeOut::create(3.0f));
}

void MonsterWidget::stickBandAid() {
    ImageView* bandAid = ImageView::create(player()->getBandAidImg());
    bandAid->setPosition(Vec2(50, -50));
    bandAid->setRotation(-180.0f);
    picture->addChild(bandAid);
    // The band-aid starts at an offset and turned by -180 degrees, and within 0.3 s reaches the
    // centre at scale 0.4 and an angle of -135.
    bandAid->runAction(Spawn::create(MoveTo::create(0.3f, centreOf(picture)), ScaleTo::create(0.3f, 0.4f),
                                     RotateBy::create(0.3f, 45.0f)));
    // Completion follows after 6.5 s, the fade of the picture included.
    runBusy(DelayTime::create(6.0f), FadeOut::create(0.5f));
}

// Every hit counts (nothing marks the ailment busy); its animation fades with the count.
void MonsterWidget::dropCountAndFadeArmature() {
    const int D = monster.DoneNum;
    if (remaining > 0 && armature != nullptr && D > 0) {
        // The float factor comes first, so the division keeps its fraction: with 3 of 4 hits left
        // this is 191.25, cut to 191.
        armature->runAction(FadeTo::create(0.5f, static_cast<uint8_t>(255.0f * remaining / D)));
    }
    if (remaining == 0) {
        if (armature != nullptr) {
            armature->setVisible(false);
            armature->getAnimation()->stop();
        }
        picture->runAction(hitCompleteAction());
        SoundManage::getInstance()->playSound(RES_SOUND_ID_SIWANG);
    }
}

// A pill drops in; the next frame the tool is used and glides home.
void MonsterWidget::dropYaoli() {
    ImageView* pill = ImageView::create("Ani_prop_yaoli_up.png");
    pill->setPosition(Vec2(50, 30));
    addChild(pill, 10);
    pill->runAction(MoveTo::create(0.3f, picture->getPosition()));
    pill->runAction(ScaleTo::create(0.4f, 0.2f));
    // The callback is the sequence's only step, so it does not wait for the pill's move and
    // scaling, which run as separate actions.
    Sequence* removal = Sequence::create(CallFuncN::create([this](Node* node) { onRemoveFormParent(node); }));
    removal->setTag(BUSY_TAG);
    pill->runAction(removal);
}

// --- the cure ---

void MonsterWidget::onHitComplete() {
    if (cured || remaining >= 1 || tool == nullptr) {
        return;
    }
    if (toolId == EGameItemType_Lamp && !guangzhaoOn) {
        remaining = 1;  // the lamp must still shine when the last hit ends
        return;
    }
    cured = true;
    SoundManage::getInstance()->playSound(RES_SOUND_ID_ITEM_COMPLETE);
    addDoneParticle();
    if (picture != nullptr) {
        picture->setVisible(false);
    }
    if (toolId == EGameItemType_Lamp) {
        if (getParent() != nullptr) {
            getParent()->removeChildByTag(GUANGZHAO_TAG);
        }
        guangzhaoOn = false;
    }
    scheduleOnce(static_cast<SEL_SCHEDULE>(&MonsterWidget::onHitCompleteCallback), 0.0f);
    if (endTarget) {
        tool->TargetEnd();
    }
}

void MonsterWidget::onComplete() {
    if (cured || tool == nullptr) {
        return;
    }
    cured = true;
    SoundManage::getInstance()->playSound(RES_SOUND_ID_ITEM_COMPLETE);
    if (toolId == EGameItemType_BoneSetter) {
        addDoneParticle();
        NotificationCenter::getInstance()->postNotification(NotifyName::hideXrayGuzhe);
    } else if (picture != nullptr) {
        picture->setVisible(false);
    }
    scheduleOnce(static_cast<SEL_SCHEDULE>(&MonsterWidget::onCompleteCallback), 0.0f);
    tool->TouchEnd();
}

void MonsterWidget::addDoneParticle() {
    Node* parent = getParent();
    if (parent == nullptr) {
        return;
    }
    if (ParticleSystem* effect = ParticleSystem::create(DONE_PARTICLE)) {
        effect->setAutoRemoveOnFinish(true);
        effect->setPosition(getPosition());
        // Added to the parent so the effect can play on after this widget is removed; it takes
        // itself away when finished.
        parent->addChild(effect, 10);
    }
}

// The tool removes this widget; it stays alive until the end of the frame, as the scheduler
// that called here does not hold it.
void MonsterWidget::onHitCompleteCallback(float) {
    if (tool == nullptr) {
        return;
    }
    retain();
    // The tool drops its hold on this widget here, so the reference taken above is what keeps the
    // object valid for the last line.
    tool->removeHitMonster(this);
    autorelease();
}

void MonsterWidget::onCompleteCallback(float) {
    // Uses the type stored at the hit, so the tool object itself is not needed any more.
    player()->setItemUse(toolId, EItemUseType_Used);
}

void MonsterWidget::onRemoveFormParent(Node* node) {
    node->removeFromParentAndCleanup(true);
    // Runs for each pill, also after a cure, since it does not test the cured flag.
    player()->setItemUse(toolId, EItemUseType_Used);
    if (tool != nullptr) {
        tool->moveUp();
    }
}

// --- looks the tool asks for ---

void MonsterWidget::runAnimation(bool on) {
    if (armature == nullptr) {
        return;
    }
    ArmatureAnimation* animation = armature->getAnimation();
    if (!on) {
        armature->setVisible(false);
        animation->stop();
        return;
    }
    armature->setVisible(true);
    const std::string movement = player()->getAnimationName(monster.AniID);
    // An animation that is already playing is not restarted, so repeated calls with true do not
    // make it jump. Without a movement name the armature is shown but stands still.
    if (!movement.empty() && !animation->isPlaying()) {
        animation->play(movement);
    }
}

void MonsterWidget::showJishuiqiTips(bool on) {
    if (jishuiqiArrow == nullptr) {
        return;
    }
    // Needed before a new start as well: two endless loops on the same arrow would pull against
    // each other.
    jishuiqiArrow->stopAllActions();
    if (!on) {
        jishuiqiArrow->setVisible(false);
        return;
    }
    // Worked out afresh each time, because the picture may have moved since init.
    const Vec2 centre = pictureCentre();
    jishuiqiArrow->setPosition(centre);
    jishuiqiArrow->setVisible(true);
    // The arrow glides 30 down in 0.4 s and jumps back to the centre, so it seems to point
    // downwards again and again.
    jishuiqiArrow->runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(0.4f, Vec2(centre.x, centre.y - 30)), Place::create(centre))));
}

Vec2 MonsterWidget::pictureCentre() const {
    // Goes through world coordinates because the picture can hang under a different parent; its
    // own position would then be in that parent's space and not in this widget's.
    return picture != nullptr ? convertToNodeSpace(picture->convertToWorldSpace(centreOf(picture)))
                              : Vec2::ZERO;
}

void MonsterWidget::PlayGuangzhaoParticle(bool on) {
    Node* parent = getParent();
    if (parent != nullptr) {
        // Removing the old light first means that switching on twice still leaves one light.
        parent->removeChildByTag(GUANGZHAO_TAG);
    }
    // Set even when there is no parent to show the light in, as onHitComplete goes by this flag
    // and not by the particle.
    guangzhaoOn = on;
    if (!on || parent == nullptr) {
        return;
    }
    if (ParticleSystem* light = ParticleSystem::create(GUANGZHAO_PARTICLE)) {
        light->setPosition(getPosition());
        parent->addChild(light, 11, GUANGZHAO_TAG);
    }
}

void MonsterWidget::AnimationMovementEventListener(Armature*, MovementEventType type,
                                                   const std::string& name) {
    // rfind with position 0 tests the start of the name only. Other movements, and loops that have
    // not completed, are ignored; onHitComplete still decides by the count whether this is a cure.
    if (type == MovementEventType::Complete && name.rfind("Ani_monster", 0) == 0) {
        onHitComplete();
    }
}
