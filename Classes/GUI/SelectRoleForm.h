#pragma once

#include <string>

#include "GUI/Form.h"
#include "GUI/RoleWidget.h"
#include "ui/Widget.h"

namespace eng {
class Armature;
class Event;
class ImageView;
class Touch;
enum class MovementEventType;
}  // namespace eng

// The patient carousel: the previous, current and next role on three slots that turn with the
// arrows or a swipe, their locks and department stars, confirming a role, and the ceremony that
// opens a newly earned role.
class SelectRoleForm : public Form {
public:
    // The carousel slots; slot s is entry s + 1 of the role widgets.
    enum EUIRoleIndexType { EUIRoleIndex_Front = 0, EUIRoleIndex_Current = 1, EUIRoleIndex_Next = 2 };

    SelectRoleForm();
    ~SelectRoleForm() override;
    bool init() override;

    void onReturnButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onLeftBtnClick(eng::Ref* sender, eng::TouchEventType type);
    void onRightBtnClick(eng::Ref* sender, eng::TouchEventType type);
    void onRoleSelectBtnClick(eng::Ref* sender, eng::TouchEventType type);

    bool onTouchBeginListener(eng::Touch* touch, eng::Event* event);
    void onTouchMoveListener(eng::Touch* touch, eng::Event* event);
    void onTouchEndListener(eng::Touch* touch, eng::Event* event);

    // Brings the next role to the centre.
    void HandleArrowLeft();
    // Brings the previous role to the centre.
    void HandleArrowRight();
    void WidgetTurnEffect(int slot, bool towardsLeft, bool becomesCentre);

    int getPreRoleType() const;
    int getNextRoleType() const;
    int getCurrentRole() const { return currentRoleIndex; }

    void RefreshData();
    // Puts every slot back at rest for the current role.
    void RefreshRoles();
    void RefreshRolesStar(eng::Widget* image, int role, bool grey);
    void RoleSelectComplete();

    void runUnlockRoleTip(float dt);
    void runUnlockRoleAnimation(float dt);
    void ShowHandButtonTip(eng::Ref* object);
    void AnimationMovementEventListener(eng::Armature* armature, eng::MovementEventType type,
                                        const std::string& movementName);
    void AnimationMovementEventListener_UnlockAni(eng::Armature* armature, eng::MovementEventType type,
                                                  const std::string& movementName);

private:
    // Finds every widget the screen works with; false, with one log line, when one is missing.
    bool bindWidgets(eng::Widget* root);
    eng::Widget* slotImage(int slot) const { return roleWidgets[slot + 1].widget(); }
    // The carousel takes no input while it turns, confirms or plays the unlock ceremony.
    bool isBlocked() const { return busy || unlockCeremonyRunning; }
    // The awaiting role keeps its lock until its ceremony has played.
    bool awaitsCeremony(int role) const;
    bool isRoleLocked(int role) const;
    void refreshSideSlot(int slot, int role);
    void shakeLock();
    void confirmRole();

    // Non-owning pointers below: all are children of the form.
    eng::Widget* rightButton = nullptr;
    eng::Widget* leftButton = nullptr;
    int currentRoleIndex = -1;
    eng::Widget* shade = nullptr;
    RoleWidget roleWidgets[4];
    eng::Widget* locks[3] = {};
    eng::Armature* unlockArmature = nullptr;
    bool busy = false;
    eng::Vec2 touchBeganPos;
    eng::Widget* panel = nullptr;
    eng::Vec2 starPositions[3];
    bool lockShakeReady = true;
    int awaitingRole = -1;
    bool unlockCeremonyRunning = false;
    eng::ImageView* hand = nullptr;
    eng::Widget* devButton = nullptr;
    eng::Widget* overlay = nullptr;
    // A touch on the centre role that turned the carousel chooses nothing when it lifts.
    bool roleTouchDown = false;
    bool roleTouchTurned = false;
};
