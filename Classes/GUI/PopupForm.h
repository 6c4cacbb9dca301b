#pragma once

#include "GUI/Form.h"
#include "ui/Widget.h"

// Base of the small forms shown over a screen (record book, completion, unlock tips, choosers).
// Each covers the whole window with a panel that takes every touch, so nothing under it reacts,
// and closes at most once.
class PopupForm : public Form {
public:
    explicit PopupForm(WINDOW_ID id) : Form(id) {}

    // Removes the popup from its scene, with clean-up.
    void CloseCallback();

protected:
    // Loads the layout and adds it at `zOrder`; its "Panel_geceng" is stretched over the whole
    // window and takes touches. None when the file cannot be loaded.
    eng::Widget* loadPopupLayout(const char* file, int zOrder);
    // True the first time only: the popup starts to close.
    bool beginClose();
    // A close button's touch: the pressed look on began; true on the first ended of the popup,
    // with the button's touch off and its scale back to 1.
    bool closeButtonReleased(eng::Ref* sender, eng::TouchEventType type);
    bool isClosing() const { return closing; }

private:
    bool closing = false;
};
