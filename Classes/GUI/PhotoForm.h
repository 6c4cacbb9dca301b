#pragma once

#include <string>

#include "GUI/Form.h"
#include "ui/Widget.h"

namespace eng {
class RenderTexture;
class Sprite;
}  // namespace eng

// The photo popup: a picture of the parent's screen with the game's logo on it, in a frame, with
// buttons to save it to the pictures folder, send it by e-mail, and close. The picture is written
// only when the child saves or sends it, at most once per popup.
class PhotoForm : public Form {
public:
    // The parent is kept alive until its picture is taken, in the frame after init().
    explicit PhotoForm(Form* parent);
    ~PhotoForm() override;
    bool init() override;

    void onPhotoButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onEmailButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onCloseButtonClicked(eng::Ref* sender, eng::TouchEventType type);

    void addPictureImg();
    // Writes the marked picture once; true when it is in a file now (written by this call or an
    // earlier one). An empty path from the host is a refusal: nothing is written or flushed, and
    // a later press asks again.
    bool saveCapturePicture(const std::string& unused);
    void FlushCapturePicture();
    void CapturePictureComplete();
    void onCloseButtonCallback();

    const std::string& getSavedPath() const { return savedPath; }
    bool isSaved() const { return saved; }

private:
    using ButtonHandler = void (PhotoForm::*)(eng::Ref*, eng::TouchEventType);
    eng::Widget* bindButton(const char* name, ButtonHandler handler);
    // A window-sized 16-bit target at the window centre.
    static eng::RenderTexture* windowTexture();
    // The marked picture drawn into `target`.
    void drawMarkedPicture(eng::RenderTexture* target);
    // The picture of the screen below, with the logo on it, as the hidden marked picture.
    void takePicture(Form* parent);
    // The marked picture drawn into the frame's display.
    void framePicture();
    void enableButtons(bool enabled);

    eng::Widget* rootPanel = nullptr;              // non-owning: a child of the form
    Form* parentForm = nullptr;                    // non-owning; retained until the picture is taken
    eng::Widget* cameraBg = nullptr;               // non-owning, in the root
    eng::Widget* photoPanel = nullptr;             // non-owning, in the frame
    eng::Sprite* markedPicture = nullptr;          // non-owning: a hidden child of the form
    eng::RenderTexture* displayTexture = nullptr;  // retained
    eng::Widget* buttons[3] = {};                  // non-owning: e-mail, save, close
    std::string savedPath;
    bool emailRequested = false;
    bool saved = false;
};
