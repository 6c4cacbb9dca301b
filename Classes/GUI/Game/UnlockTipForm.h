#pragma once

#include "GUI/PopupForm.h"

namespace eng {
class Widget;
}

// The card announcing a newly unlocked patient (role) or department floor; it closes by itself
// after seven seconds.
class UnlockTipForm : public PopupForm {
public:
    // `index`: the role 0–5 when `isRole`, else the department 1–2.
    UnlockTipForm(bool isRole, int index);

    bool init() override;
    void updateComplete(float dt);
    void CloseCallback();

    // The card's title and picture frames; an empty picture means the card shows none.
    struct Pictures {
        const char* title;
        const char* picture;
    };
    static Pictures cardPictures(bool isRole, int index);

private:
    bool isRole = false;
    int index = 0;
    eng::Widget* rootPanel = nullptr;  // non-owning, like the card: children of the form
    eng::Widget* card = nullptr;       // "Image_unlockbg"
};
