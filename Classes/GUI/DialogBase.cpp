#include "GUI/DialogBase.h"

#include "Platform/KelJni.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "ui/ImageView.h"
#include "ui/LayoutLoader.h"
#include "ui/Text.h"
#include "ui/Widget.h"

using namespace eng;

DialogBase::DialogBase(const std::string& text, const AlertHandler& handler)
    : Form(WINDOW_ID_MESSAGEBOX), text(text), handler(handler) {
    // The asking form may be removed while the box is up; it still hears the answer.
    if (this->handler.target != nullptr) {
        this->handler.target->retain();
    }
}

DialogBase::~DialogBase() {
    KelJni::getInstance()->HideNativeAd();
    if (handler.target != nullptr) {
        handler.target->release();
    }
}

bool DialogBase::init() {
    if (!Form::init()) {
        return false;
    }
    rootPanel = LayoutLoader::load("UI_MessageBox.json");
    if (rootPanel == nullptr) {
        return false;
    }
    addChild(rootPanel, 1);
    setRootLayout(rootPanel);
    if (auto* label = Widget::seekByName<Text>(rootPanel, "Label_text")) {
        label->setString(text);
    }
    return true;
}

Widget* DialogBase::bindButton(const char* name, void (DialogBase::*onEnded)()) {
    Widget* button = Widget::seekByName(rootPanel, name);
    if (button == nullptr) {
        return nullptr;
    }
    button->setTouchEnabled(true);
    button->addTouchEventListener([this, onEnded](Ref*, TouchEventType type) {
        // The first press closes the box; a box on its way out takes no further answer.
        if (type == TouchEventType::Ended && !answered) {
            answered = true;
            (this->*onEnded)();
        }
    });
    return button;
}

void DialogBase::closeBox() {
    if (messagePanel == nullptr) {
        onClosed();
        return;
    }
    BulgeNodeReverse(messagePanel, 0, 1, callback(&DialogBase::onClosed));
}

void DialogBase::onYesClosed() {
    handler.call(MBCLICK_YES);
    onClosed();
}

void DialogBase::dismiss() {
    if (answered) {
        return;
    }
    answered = true;
    onDismissed();
    onClosed();
}

void DialogBase::onClosed() {
    // Closing takes the box out of the running scene it was shown in.
    removeFromParentAndCleanup(true);
}
