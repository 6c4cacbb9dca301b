#pragma once

#include <vector>

#include "GUI/PopupForm.h"
#include "ui/Widget.h"

class Player;

// A board of nine picture buttons and a close button through which the child picks one item.
// The pick (0–8, the button's tag) is stored in the player and announced by notifications
// without payload; closing without a pick stores nothing.
class ChoiceForm : public PopupForm {
public:
    static constexpr int CHOICE_COUNT = 9;

    // What tells one chooser from another.
    struct Design {
        const char* layoutFile;
        const char* boardName;
        void (Player::*store)(int index);
        std::vector<const char*> pickedNotifications;  // posted in this order after a pick
        bool clickSound;                               // the button sound on a pick
        const char* closeNotification;                 // posted by the close button; none when null
    };

    ChoiceForm(WINDOW_ID id, Design design);

    bool init() override;

    void onChoiceClicked(eng::Ref* sender, eng::TouchEventType type);
    void onCloseButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    // No further touch on the nine choice buttons.
    void unTouchButton();

private:
    void shrinkAway();

    Design design;
    eng::Widget* rootPanel = nullptr;  // non-owning, like every widget here: children of the form
    eng::Widget* board = nullptr;
    eng::Widget* closeButton = nullptr;
    eng::Widget* choices[CHOICE_COUNT] = {};
};
