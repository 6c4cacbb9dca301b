#pragma once

#include <utility>

#include "Common/Singleton.h"
#include "GUI/MessageBox.h"
#include "GUI/UIManager.h"
#include "Scene/PicturePrefetch.h"
#include "core/Ref.h"
#include "core/Vec2.h"

class AdornForm;
class BandAidForm;
class BinglibenForm;
class BrushForm;
class CompleteForm;
class DrawForm;
class GameForm;
class HomeForm;
class InsideForm;
class LogoForm;
class PhotoForm;
class PictureForm;
class PinjieForm;
class UnlockTipForm;
class SelectKeshiForm;
class SelectRoleForm;

// The one place forms are made: it refuses a second live form of an identity.
class UIFactory : public kel::Singleton<UIFactory, eng::Ref> {
public:
    LogoForm* showLogoForm();
    HomeForm* showHomeForm();
    GameForm* showGameForm();
    // The photo popup of `parent`'s screen.
    PhotoForm* showPhotoForm(Form* parent);
    // The drawing screen after a department.
    DrawForm* showDrawForm();
    // The record book of that page, growing from `from` (the note button that opens it).
    BinglibenForm* showBinglibenForm(int type, const eng::Vec2& from);
    CompleteForm* showCompleteForm();
    // A new patient (`index` a role) or a new floor (`index` a department).
    UnlockTipForm* showUnlockTipForm(bool isRole, int index);
    AdornForm* showAdornForm();
    BrushForm* showBrushForm();
    PictureForm* showPictureForm();
    BandAidForm* showBandAidForm();
    // The zoomed-in view of the current department for machine `type` (24, 26 or 37); none when there
    // is none.
    InsideForm* showInsideForm(int type);
    // The puzzle of the current department for machine `type` (22 or 23); none when there is none.
    PinjieForm* showPinjieForm(int type);
    SelectRoleForm* showSelectRoleForm();
    SelectKeshiForm* showSelectKeshiForm();
    // A yes-only or yes/no box on the running scene at z-order 200.
    void showMessgeBox(MessageBoxArg& arg);

    // The refusal rule every show operation goes through. Constructs and initialises F (whose constructor
    // registers it); hands it to the autorelease pool on success. None when a form of that identity is alive
    // or init() fails.
    template <typename F, typename... Args>
    F* showForm(WINDOW_ID id, Args&&... args) {
        if (UIManager::getInstance()->findForm(id) != nullptr) {
            return nullptr;
        }
        F* form = eng::createInitialized<F>(std::forward<Args>(args)...);
        if (form != nullptr) {
            // Its pictures are looked for once it is whole.
            form->whenBuilt([form] { PicturePrefetch::forScreen(form); });
        }
        return form;
    }
};
