#include "GUI/PopupForm.h"

#include "Scene/AppDelegate.h"
#include "ui/LayoutLoader.h"

using namespace eng;

Widget* PopupForm::loadPopupLayout(const char* file, int zOrder) {
    Widget* root = LayoutLoader::load(file);
    if (root == nullptr) {
        return nullptr;
    }
    addChild(root, zOrder);
    setRootLayout(root);
    // Authored for 640 × 960 at the origin; the scales stretch it over wide and tall windows alike.
    if (Widget* cover = Widget::seekByName(root, "Panel_geceng")) {
        cover->setPosition(Vec2(0, 0));
        cover->setScale(SCALE_W, SCALE_H);
        cover->setTouchEnabled(true);
    }
    return root;
}

bool PopupForm::beginClose() {
    if (closing) {
        return false;
    }
    closing = true;
    return true;
}

bool PopupForm::closeButtonReleased(Ref* sender, TouchEventType type) {
    auto* button = static_cast<Widget*>(sender);
    if (type == TouchEventType::Began) {
        ButtonAction(button, nullptr);
        return false;
    }
    // One close per popup: a second finger on the button, or a close after a pick, does nothing.
    if (type != TouchEventType::Ended || !beginClose()) {
        return false;
    }
    button->setTouchEnabled(false);
    button->setScale(1.0f);
    return true;
}

void PopupForm::CloseCallback() {
    removeFromParentAndCleanup(true);
}
