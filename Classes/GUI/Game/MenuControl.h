#pragma once

#include "GUI/BaseControl.h"
#include "GUI/MessageBox.h"
#include "core/Vec2.h"

namespace eng {
class Node;
class FiniteTimeAction;
enum class TouchEventType;
}  // namespace eng

// The pop-out corner menu of the treatment and drawing screens, from "UI_Menu.json". Closed, it
// shows the open button (and the next button where the drawing screen enables it); opened, the
// home, music and camera buttons fly out of it. The host form closes an open menu when the child
// touches anywhere else: `if (menu->isMenuOpen) { menu->MenuClose(0.5f); menu->isMenuOpen = false; }`.
class MenuControl : public BaseControl {
public:
    static constexpr int TAG_CAMERA_FLASH = 100;

    MenuControl() = default;
    ~MenuControl() override;

    static MenuControl* create();
    bool init() override;

    void onOpenButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onCloseButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onHomeButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onMusicOffButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onMusicOnButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onCameraButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onNextButtonClicked(eng::Ref* sender, eng::TouchEventType type);

    // The buttons fly out of the open button; the argument is not used.
    void MenuOpen(float);
    // The buttons fly back in moves of `duration` seconds and fade out.
    void MenuClose(float duration);
    void MenuOpenCallback();
    void MenuCloseCallback();
    // The answer of the go-home box: yes goes home, no lets the home button ask again.
    void onHomeBtnCallBack(MBCLICK_TYPE click, void* userData);
    void onCameraCallback();
    void setNextBtnVisible(bool visible);
    // A pointing hand on the next button.
    void setNextBtnTip();

    // Button press feedback: a squash and stretch back to scale 1.
    static void ButtonAction(eng::Node* node);
    // Wait, then 0.5 s to the target, overshooting and settling.
    static void MoveTo3(eng::Node* node, const eng::Vec2& position, float delay);
    // To the target in `duration` seconds, pulling back first.
    static void MoveTo(eng::Node* node, const eng::Vec2& position, float duration);
    // Scales to scale1 and back to scale2, each in `duration`; once or for ever.
    static void PulseNode(eng::Node* node, float scale1, float scale2, float duration, bool repeatForever,
                          bool stopFirst);

    // The menu is open (or opening). Set by the open button; cleared by the close button and by
    // the host form when it closes the menu.
    bool isMenuOpen = false;

    bool getCanClick() const { return canClick; }
    bool getIsHomeDialogShown() const { return isHomeDialogShown; }

private:
    using Handler = void (MenuControl::*)(eng::Ref*, eng::TouchEventType);

    // The named button of the layout with its handler; none when the layout lacks it.
    eng::Widget* bindButton(eng::Node* root, const char* name, Handler handler);
    // Press feedback on touch began; true on touch ended (the button back at scale 1), when the
    // buttons react at all.
    bool clicked(eng::Ref* sender, eng::TouchEventType type) const;
    void openOrClose(eng::TouchEventType type, bool open);
    // Runs the action on the node, then the member, keeping this control alive until then.
    void runThen(eng::Node* node, eng::FiniteTimeAction* action, void (MenuControl::*then)());
    // Exactly one sound button is shown: the one that matches the switch.
    void showSoundButton(bool soundOn);
    void switchSound(eng::Ref* sender, eng::TouchEventType type, bool soundOn);

    eng::Widget* openButton = nullptr;  // non-owning: the buttons are children of the layout
    eng::Widget* closeButton = nullptr;
    eng::Widget* homeButton = nullptr;
    eng::Widget* soundOffButton = nullptr;
    eng::Widget* soundOnButton = nullptr;
    eng::Widget* moreButton = nullptr;
    eng::Widget* cameraButton = nullptr;
    eng::Widget* nextButton = nullptr;
    bool canClick = true;
    bool isHomeDialogShown = false;
};
