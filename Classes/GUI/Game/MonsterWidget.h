#pragma once

#include "Entity/GameTypes.h"
#include "Entity/Monster.h"
#include "GUI/BaseControl.h"

namespace eng {
class Armature;
class CallFunc;
class FiniteTimeAction;
class Sequence;
class ImageView;
enum class MovementEventType;
}  // namespace eng

class ItemWidget;

// One ailment on the patient or in an inside view, cured by the tool whose id is its record's
// Type. Each hit the tool reports runs the tool's hit process: the ailment shrinks, fades, slides
// away, is painted or covered, and when no hits are left it plays the tool-done effect and, a
// frame later, hands itself back to the tool, which removes it.
//
// The widget keeps its own copy of the record: the ailment list deletes a record when its
// ailment is cured and the game scene releases the whole list before its nodes, so nothing here
// reads the list's records after init. It is named "Monster_<Type>_<ID>" and has no size: its
// position is the point tools reach.
class MonsterWidget : public BaseControl {
public:
    // The picture's action that marks the ailment busy; hits that arrive meanwhile are lost.
    static constexpr int BUSY_TAG = 10000;
    // The treatment lamp's light, a child of the widget's parent.
    static constexpr int GUANGZHAO_TAG = 77777;

    // None when the base widget cannot be made.
    static MonsterWidget* create(const Monster& record);
    ~MonsterWidget() override;

    bool init() override;

    // One hit of the tool with its hit process; with endTarget the tool ends its anchoring when
    // the hit completes.
    void onHitStart(ItemWidget* tool, EGameItemHitProcessId process, bool endTarget);
    // The ailment's own animation while its tool is held (on), or hidden and still (off).
    void runAnimation(bool on);
    // The bobbing arrow of the water-pump tool's ailments.
    void showJishuiqiTips(bool on);
    // The treatment lamp shines on the ailment (on) or goes out.
    void PlayGuangzhaoParticle(bool on);
    // Checks for the cure at the end of a hit.
    void onHitComplete();
    // Completes the whole tool, not just this ailment.
    void onComplete();

    const Monster& getMonster() const { return monster; }
    eng::ImageView* getPicture() const { return picture; }
    eng::Armature* getArmature() const { return armature; }
    // Hits still needed; -1 for an ailment without a count of its own.
    int getRemaining() const { return remaining; }
    bool isCured() const { return cured; }
    bool isGuangzhaoOn() const { return guangzhaoOn; }

private:
    explicit MonsterWidget(const Monster& record);

    // The busy test and the count: false when the hit stops here.
    bool passGate(bool lastHitOnly);
    // The picture runs the steps and then the cure check, marked busy.
    void runBusy(eng::FiniteTimeAction* first, eng::FiniteTimeAction* second = nullptr);
    void runTagged(eng::Sequence* steps);
    eng::CallFunc* hitCompleteAction();
    void paint(const char* imageName, float wait);
    void stickBandAid();
    void dropCountAndFadeArmature();
    void dropYaoli();
    void addDoneParticle();
    // The picture's centre in the widget's space.
    eng::Vec2 pictureCentre() const;
    void AnimationMovementEventListener(eng::Armature* armature, eng::MovementEventType type,
                                        const std::string& movementName);
    void onHitCompleteCallback(float dt);
    void onCompleteCallback(float dt);
    void onRemoveFormParent(eng::Node* node);

    Monster monster;                          // the widget's own copy of its record
    eng::ImageView* picture = nullptr;        // child (retained: a tray tool may carry it away)
    eng::Armature* armature = nullptr;        // child; none without an animation
    eng::ImageView* jishuiqiArrow = nullptr;  // child, for the water-pump tool's ailments
    ItemWidget* tool = nullptr;               // the tool of the latest hit, not owned
    int toolId = EGameItemType_None;          // its id, for the callbacks a frame later
    int remaining = 0;
    bool endTarget = false;
    bool guangzhaoOn = true;
    bool cured = false;  // the cure or the tool's completion ran; it runs once
};
