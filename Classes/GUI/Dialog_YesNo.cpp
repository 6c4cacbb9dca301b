#include "GUI/Dialog_YesNo.h"

#include "Common/SoundManage.h"
#include "Platform/KelJni.h"
#include "Scene/AppDelegate.h"
#include "ui/ImageView.h"

using namespace eng;

bool Dialog_YesNo::init() {
    if (!DialogBase::init()) {
        return false;
    }
    setName("Dialog_YesNo");
    messagePanel = Widget::seekByName<ImageView>(rootPanel, "Image_messagebg");
    if (messagePanel != nullptr) {
        messagePanel->setPositionX(messagePanel->getPositionX() * SCALE_W);
    }
    bindButton("Button_yes", static_cast<void (DialogBase::*)()>(&Dialog_YesNo::onYes));
    bindButton("Button_no", static_cast<void (DialogBase::*)()>(&Dialog_YesNo::onNo));
    BulgeNode(messagePanel, 0, 1, nullptr);
    KelJni::getInstance()->hideBannerAD();
    return true;
}

void Dialog_YesNo::onYes() {
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    // With no panel to animate, the answer and the closing follow at once.
    if (messagePanel == nullptr) {
        onYesClosed();
        return;
    }
    // closeBox() would not do here: it ends in onClosed(), which does not call the handler.
    BulgeNodeReverse(messagePanel, 0, 1, callback(&Dialog_YesNo::onYesClosed));
}

void Dialog_YesNo::onNo() {
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    handler.call(MBCLICK_NO);
    closeBox();
}

void Dialog_YesNo::onDismissed() {
    handler.call(MBCLICK_NO);
}
