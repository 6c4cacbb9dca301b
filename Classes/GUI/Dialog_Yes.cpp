/*
 * Shows a message box with a single button. The layout also holds a no button, which is hidden
 * here, and a press answers the handler before the closing animation starts.
 */
#include "GUI/Dialog_Yes.h"

#include "Common/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "Scene/AppDelegate.h"
#include "ui/ImageView.h"

using namespace eng;

bool Dialog_Yes::init() {
    if (!DialogBase::init()) {
        return false;
    }
    setName("Dialog_Yes");
    Widget* yes = bindButton("Button_yes", static_cast<void (DialogBase::*)()>(&Dialog_Yes::onYes));
    messagePanel = Widget::seekByName<ImageView>(rootPanel, "Image_messagebg");
    if (messagePanel != nullptr) {
        messagePanel->setPositionX(messagePanel->getPositionX() * SCALE_W);
        if (yes != nullptr) {
            // Half the panel's width: a panel 500 wide puts the button at 250.
            yes->setPositionX(messagePanel->getContentSize().width / 2);
        }
    }
    if (Widget* no = Widget::seekByName(rootPanel, "Button_no")) {
        no->setVisible(false);
    }
    Player* player = EntityMgr::getInstance()->getPlayer();
    if (player != nullptr && player->getIsPopAd()) {
        showPlayPopAD(0, false);
    }
    BulgeNode(messagePanel, 0, 1, nullptr);
    return true;
}

void Dialog_Yes::onYes() {
    // bindButton() has already set `answered`, so this runs once per box.
    handler.call(MBCLICK_YES);
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    closeBox();
}
