#pragma once

#include <string>

#include "GUI/Form.h"
#include "ui/Widget.h"

namespace eng {
class Armature;
class ImageView;
enum class MovementEventType;
}  // namespace eng

class PlayerControl;

// The hospital: three floors, one per department, scrolled with arrow buttons; an open door leads
// into the treatment. The patient jumps in beside a board of the three department stars, a newly
// earned star flies onto the board, and the department it opens unlocks when the child scrolls
// to it.
class SelectKeshiForm : public Form {
public:
    static constexpr int FLOOR_COUNT = 3;

    SelectKeshiForm();
    bool init() override;

    // The floor the panel starts on, and the tutorial hands on the up buttons.
    void RefreshKeshi();
    void runRoleMoveAnimation();

    void onReturnButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onSelectButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onUpBtnClick(eng::Ref* sender, eng::TouchEventType type);
    void onDownBtnClick(eng::Ref* sender, eng::TouchEventType type);

    void showStarAnimation(float dt);
    void runFinishStarAnimation(float dt);
    void runFinishStarAnimation_Delay(float dt);
    void runUnlockKeshiTip(float dt);
    void runUnlockKeshiAnimation_Delay(float dt);
    void ShowGeceng(float dt);
    void runUnlockKeshiAnimation(int role, int keshi);
    void ShowFinishStarForPerson();

    void AnimationMovementEventListener(eng::Armature* armature, eng::MovementEventType type,
                                        const std::string& movementName);
    void AnimationMovementEventListener_FinishStar(eng::Armature* armature, eng::MovementEventType type,
                                                   const std::string& movementName);
    void AnimationMovementEventListener_UnlockAni(eng::Armature* armature, eng::MovementEventType type,
                                                  const std::string& movementName);

    int getShownFloor() const { return shownFloor; }
    // 1 or 2: the department this visit unlocks; 3: the third star earns a role; -1: none.
    int getStarTarget() const { return starTarget; }

private:
    // Finds every widget the screen works with; false, with one log line, when one is missing.
    bool bindWidgets(eng::Widget* root);
    void setUpFloor(int floor);
    void addPatient();
    // The panel's position with floor f in view.
    eng::Vec2 floorView(int floor) const;
    void scrollBy(int floors);
    bool isDoorOrArrowBlocked() const;
    void shakeLock(int keshi);
    void unlockWhenTargetShown();
    // An armature of the animation table, centred on its parent, looping or not as its data says.
    eng::Armature* addAnimation(eng::Node* parent, int aniID, int zOrder, bool play);

    // Non-owning pointers below: all are children of the form.
    eng::Widget* returnButton = nullptr;
    eng::Widget* propPanel = nullptr;
    eng::Widget* overlay = nullptr;
    int shownFloor = 0;
    eng::Armature* doorArmature = nullptr;
    eng::Widget* personPanel = nullptr;
    PlayerControl* playerControl = nullptr;
    eng::Widget* earnedStars[FLOOR_COUNT] = {};
    eng::Widget* locks[FLOOR_COUNT] = {};
    eng::Vec2 personPos;
    bool lockShakeReady = true;
    int starTarget = -1;
    eng::Armature* finishStarArmature = nullptr;
    eng::Armature* unlockArmature = nullptr;
    eng::Widget* masks[FLOOR_COUNT] = {};
    bool unlockAnimationRunning = false;
    eng::ImageView* doorHands[FLOOR_COUNT] = {};
    eng::ImageView* flyingStar = nullptr;
    eng::ImageView* upHands[FLOOR_COUNT] = {};
    eng::Vec2 propLayoutPos;
    // From a tap on an open door until the treatment starts, doors and arrows rest, and the
    // department is the one of the door tapped.
    int openingDoor = -1;
};
