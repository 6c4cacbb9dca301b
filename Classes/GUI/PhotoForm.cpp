#include "GUI/PhotoForm.h"

#include <algorithm>
#include <memory>

#include "Common/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/MessageBox.h"
#include "GUI/NotifyName.h"
#include "Platform/KelJni.h"
#include "Scene/AppDelegate.h"
#include "core/ActionEase.h"
#include "core/ActionInstant.h"
#include "core/ActionInterval.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "render/RenderTexture.h"
#include "render/Sprite.h"
#include "ui/ImageView.h"
#include "ui/LayoutLoader.h"

using namespace eng;

namespace {

constexpr float FLUSH_DELAY = 1.0f;
constexpr float CLOSE_TIME = 0.5f;
constexpr float LOGO_SCALE = 0.5f;

Size winSize() {
    return Director::getInstance()->getWinSize();
}

}  // namespace

PhotoForm::PhotoForm(Form* parent) : Form(WINDOW_ID_PHOTO), parentForm(parent) {
    KelJni::getInstance()->hideBannerAD();
}

PhotoForm::~PhotoForm() {
    // Balances the retain in init().
    safeRelease(displayTexture);
}

bool PhotoForm::init() {
    if (!Form::init()) {
        return false;
    }
    setName("PhotoForm");
    rootPanel = LayoutLoader::load("UI_Camera.json");
    if (rootPanel == nullptr) {
        logError("PhotoForm: UI_Camera.json cannot be loaded; no photo popup");
        return false;
    }
    // Told only once the popup can be closed again, so the screen below never waits for nothing.
    NotificationCenter::getInstance()->postNotification(NotifyName::setDrawFormBtnUNVisible);
    addChild(rootPanel, 1);
    setRootLayout(rootPanel);
    cameraBg = Widget::seekByName(rootPanel, "Image_camerabg");
    if (cameraBg != nullptr) {
        cameraBg->setScale(cameraBg->getScaleX() * SCALE_W, cameraBg->getScaleY() * SCALE_H);
        scalePosition(cameraBg);
        photoPanel = Widget::seekByName(cameraBg, "Panel_photo");
    }
    buttons[0] = bindButton("Button_email", &PhotoForm::onEmailButtonClicked);
    buttons[1] = bindButton("Button_photos", &PhotoForm::onPhotoButtonClicked);
    buttons[2] = bindButton("Button_close", &PhotoForm::onCloseButtonClicked);
    // The frame stretches with the window; its round buttons stay round.
    const float uniform = std::min(SCALE_W, SCALE_H);
    for (Widget* button : buttons) {
        if (button != nullptr) {
            button->setScale(uniform / SCALE_W, uniform / SCALE_H);
        }
    }
    displayTexture = windowTexture();
    if (displayTexture != nullptr) {
        displayTexture->retain();
    }
    addPictureImg();
    return true;
}

Widget* PhotoForm::bindButton(const char* name, ButtonHandler handler) {
    // A missing button, or a missing frame, leaves null in the button's slot; the loops over
    // `buttons` skip it.
    Widget* button = cameraBg != nullptr ? Widget::seekByName(cameraBg, name) : nullptr;
    if (button == nullptr) {
        logError("PhotoForm: UI_Camera.json has no %s", name);
        return nullptr;
    }
    button->setTouchEnabled(true);
    button->addTouchEventListener(
        [this, handler](Ref* sender, TouchEventType type) { (this->*handler)(sender, type); });
    return button;
}

RenderTexture* PhotoForm::windowTexture() {
    const Size win = winSize();
    RenderTexture* target =
        RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height), PixelFormat::RGB565);
    if (target != nullptr) {
        target->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    }
    return target;
}

// The sprite is visible only while it is rendered, since as a child of the form it would otherwise
// be drawn with the popup too. Both `target` and `markedPicture` must be non-null; the callers
// check this first.
void PhotoForm::drawMarkedPicture(RenderTexture* target) {
    markedPicture->setVisible(true);
    target->begin();
    target->render(markedPicture);
    target->end();
    markedPicture->setVisible(false);
}

void PhotoForm::addPictureImg() {
    if (parentForm == nullptr) {
        return;
    }
    showPlayPopAD(0.5f, false);
    // The screen below is photographed in the next frame and the photo framed in the one after,
    // while the popup stays hidden: each draws a whole screen into a texture, and the second
    // samples the first, which the GPU has drawn by then. The screen is kept alive until its
    // picture is taken.
    parentForm->retain();
    std::shared_ptr<Form> parent(parentForm, [](Form* form) { form->release(); });
    addBuildStep([this, parent] { takePicture(parent.get()); });
    addBuildStep([this] {
        framePicture();
        BulgeNode(this, 0.0f, 1.0f, nullptr);
    });
}

void PhotoForm::takePicture(Form* parent) {
    RenderTexture* picture = parent->getPictureRender();
    if (picture == nullptr || displayTexture == nullptr) {
        logWarning("PhotoForm: the screen below gave no picture; the frame stays empty");
        return;
    }
    const Size win = winSize();
    markedPicture = Sprite::createWithTexture(picture->getTexture());
    markedPicture->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    ImageView* logo = ImageView::create("logo.png");
    logo->setScale(LOGO_SCALE);
    logo->setPosition(Vec2(win.width * 0.8f, win.height * 0.1f));
    markedPicture->addChild(logo);
    addChild(markedPicture, -1);
    // Render-texture pictures are stored upside down; the logo, a child, stays upright.
    markedPicture->setFlippedY(true);
    markedPicture->setVisible(false);
}

void PhotoForm::framePicture() {
    if (markedPicture == nullptr) {
        return;
    }
    drawMarkedPicture(displayTexture);
    if (photoPanel != nullptr) {
        Sprite* display = Sprite::createWithTexture(displayTexture->getTexture());
        display->setFlippedY(true);
        const Size panel = photoPanel->getContentSize();
        const Size shown = display->getContentSize();
        display->setPosition(Vec2(panel.width * 0.5f, panel.height * 0.5f));
        display->setScale(panel.width / shown.width, panel.height / shown.height);
        photoPanel->addChild(display);
    }
}

void PhotoForm::onPhotoButtonClicked(Ref*, TouchEventType type) {
    // The host is asked only on the ended touch, because the first test short-circuits the second.
    if (type != TouchEventType::Ended || !KelJni::getInstance()->checkCanSaveImg()) {
        return;
    }
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    if (!saveCapturePicture(std::string())) {
        return;
    }
    if (Player* player = EntityMgr::getInstance()->getPlayer()) {
        player->setIsPopAd(true);
    }
    showMessageBoxID("Item1");
}

void PhotoForm::onEmailButtonClicked(Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended || !KelJni::getInstance()->checkCanSaveImg()) {
        return;
    }
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    // Must be set before the save: when the picture is already saved, saveCapturePicture() goes
    // straight to CapturePictureComplete(), which reads this flag.
    emailRequested = true;
    if (!saveCapturePicture(std::string())) {
        emailRequested = false;  // nothing to send; a later press asks again
    }
}

bool PhotoForm::saveCapturePicture(const std::string&) {
    if (markedPicture == nullptr) {
        return false;
    }
    // A path means the file was written earlier. If the delayed flush is still pending, `saved` is
    // false and this call sends nothing; the flush will send the mail instead.
    if (!savedPath.empty()) {
        CapturePictureComplete();
        return true;
    }
    const std::string path = KelJni::getInstance()->getCaptureImgPath();
    if (path.empty()) {
        logInfo("PhotoForm: the host gave no place for the picture; nothing is saved");
        return false;
    }
    RenderTexture* target = windowTexture();
    if (target == nullptr) {
        return false;
    }
    drawMarkedPicture(target);
    // The callback captures nothing of the popup, so it does not depend on the popup's lifetime.
    // The copy gives data() a writable buffer, which the const path would not.
    const bool written = target->saveToFile(path, true, [](RenderTexture*, const std::string& fullPath) {
        std::string shown = fullPath;
        KelJni::getInstance()->FlushCapturePicture(shown.data());
    });
    if (!written) {
        return false;  // the path stays empty, so a later press tries again
    }
    // Recorded before the delay, so a second press during that second does not write the file
    // again.
    savedPath = path;
    runAction(Sequence::create(DelayTime::create(FLUSH_DELAY),
                               CallFunc::create([this] { FlushCapturePicture(); })));
    return true;
}

void PhotoForm::FlushCapturePicture() {
    if (savedPath.empty()) {
        return;
    }
    KelJni::getInstance()->FlushCapturePicture(savedPath.data());
    saved = true;
    CapturePictureComplete();
}

// Reached from a repeated save and from the delayed flush. Clearing the request makes one press
// send one mail, so a later press on the save button does not send it again.
void PhotoForm::CapturePictureComplete() {
    if (saved && emailRequested) {
        KelJni::getInstance()->shareToEmail(savedPath.data());
        emailRequested = false;
    }
}

void PhotoForm::enableButtons(bool enabled) {
    for (Widget* button : buttons) {
        if (button != nullptr) {
            button->setTouchEnabled(enabled);
        }
    }
}

void PhotoForm::onCloseButtonClicked(Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended) {
        return;
    }
    enableButtons(false);  // one close per popup, and nothing saved on the way out
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    // The shrink keeps the popup alive until its last step has run.
    retain();
    // Takes over the reference from retain() and releases it once, when the last copy of the
    // callback is destroyed, even if the action is dropped before its final step.
    std::shared_ptr<PhotoForm> keep(this, [](PhotoForm* form) { form->release(); });
    runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(CLOSE_TIME, 0.2f)),
                               CallFunc::create([keep] { keep->onCloseButtonCallback(); })));
    // Posted as the shrink starts, so the screen below is told half a second before the popup is
    // removed.
    NotificationCenter::getInstance()->postNotification(NotifyName::setDrawFormBtnVisible);
}

// Removal drops the parent's reference; the `keep` pointer in the calling action still holds the
// popup meanwhile.
void PhotoForm::onCloseButtonCallback() {
    removeFromParentAndCleanup(true);
}
