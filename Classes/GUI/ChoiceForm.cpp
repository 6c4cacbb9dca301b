/*
 * Runs a nine-button chooser whose differences all come from its Design. init() loads the layout,
 * wires the buttons and pops the board in. A pick then stores its index in the player, posts the
 * design's notifications and shrinks the board away; the close button skips the storing and posts
 * its own notification, if it has one.
 */
#include "GUI/ChoiceForm.h"

#include <string>
#include <utility>

#include "Common/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "Scene/AppDelegate.h"
#include "core/NotificationCenter.h"

using namespace eng;

ChoiceForm::ChoiceForm(WINDOW_ID id, Design design) : PopupForm(id), design(std::move(design)) {}

bool ChoiceForm::init() {
    if (!Form::init()) {
        return false;
    }
    showPlayPopAD(0.5f, false);
    rootPanel = loadPopupLayout(design.layoutFile, 1);
    if (rootPanel == nullptr) {
        return false;
    }
    board = Widget::seekByName(rootPanel, design.boardName);
    // Without the board there is nothing to show or animate, whereas a missing button is
    // tolerated.
    if (board == nullptr) {
        return false;
    }
    // Wider screens centre the board; its height on the screen stays as laid out.
    board->setPositionX(board->getPositionX() * SCALE_W);
    closeButton = Widget::seekByName(board, "Button_close");
    if (closeButton != nullptr) {
        closeButton->setTouchEnabled(true);
        closeButton->addTouchEventListener(
            [this](Ref* sender, TouchEventType type) { onCloseButtonClicked(sender, type); });
    }
    for (int n = 1; n <= CHOICE_COUNT; ++n) {
        Widget* choice = Widget::seekByName(board, "Button_" + std::to_string(n));
        choices[n - 1] = choice;
        if (choice == nullptr) {
            continue;
        }
        // The tag is the index to be stored: "Button_1" gives 0 and "Button_9" gives 8.
        choice->setTag(n - 1);
        choice->setTouchEnabled(true);
        choice->addTouchEventListener(
            [this](Ref* sender, TouchEventType type) { onChoiceClicked(sender, type); });
    }
    BulgeNode(board, 0, 1, nullptr);
    return true;
}

void ChoiceForm::unTouchButton() {
    for (Widget* choice : choices) {
        if (choice != nullptr) {
            choice->setTouchEnabled(false);
        }
    }
}

void ChoiceForm::onChoiceClicked(Ref* sender, TouchEventType type) {
    // One close per popup: the first pick or close wins, later taps change nothing.
    if (type != TouchEventType::Ended || !beginClose()) {
        return;
    }
    if (design.clickSound) {
        SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    }
    unTouchButton();
    if (closeButton != nullptr) {
        closeButton->setTouchEnabled(false);
    }
    if (Player* player = EntityMgr::getInstance()->getPlayer()) {
        (player->*design.store)(static_cast<Widget*>(sender)->getTag());
    }
    // Posted after the index is stored, because observers read it back from the player:
    // DrawForm::setBrushColor() does so.
    for (const char* name : design.pickedNotifications) {
        NotificationCenter::getInstance()->postNotification(name);
    }
    shrinkAway();
}

void ChoiceForm::onCloseButtonClicked(Ref* sender, TouchEventType type) {
    if (!closeButtonReleased(sender, type)) {
        return;
    }
    unTouchButton();
    if (design.closeNotification != nullptr) {
        NotificationCenter::getInstance()->postNotification(design.closeNotification);
    }
    shrinkAway();
}

void ChoiceForm::shrinkAway() {
    // The form is closed by the callback at the end of the animation, not here.
    BulgeNodeReverse(board, 0, 1, callback(&PopupForm::CloseCallback));
}
