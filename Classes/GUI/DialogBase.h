#pragma once

#include <string>

#include "GUI/Form.h"
#include "GUI/MessageBox.h"

namespace eng {
class ImageView;
class Widget;
}  // namespace eng

// A modal message box: the text on the "UI_MessageBox.json" panel, closed by its buttons.
class DialogBase : public Form {
public:
    DialogBase(const std::string& text, const AlertHandler& handler);
    // Hides a native advertisement the host may be showing (and the bridge's background).
    ~DialogBase() override;

    bool init() override;

    // The back key: the box goes at once, a yes/no box answering "no" first (the back key is the
    // child's way of saying no, and whoever asked must hear that the question is over). A box
    // that was already answered is on its way out with its answer still to come: it stays.
    void dismiss();

protected:
    // What a box that goes without a button press tells its handler: nothing by default.
    virtual void onDismissed() {}
    // Pops the panel out, then removes the box from the running scene.
    void closeBox();
    // Calls the handler with "yes" and closes: the end of the yes/no box's closing animation.
    void onYesClosed();
    void onClosed();
    // Registers `onEnded` for a touch that ends on the named button; the button, or none.
    eng::Widget* bindButton(const char* name, void (DialogBase::*onEnded)());

    std::string text;
    eng::Widget* rootPanel = nullptr;        // non-owning: a child of this box
    AlertHandler handler;                    // its target is retained while the box lives
    eng::ImageView* messagePanel = nullptr;  // non-owning: "Image_messagebg", found by the subclasses
    bool answered = false;                   // a button was pressed: the box is closing
};
