#include "GUI/UIFactory.h"

#include "GUI/AdornForm.h"
#include "GUI/BandAidForm.h"
#include "GUI/BrushForm.h"
#include "GUI/Dialog_Yes.h"
#include "GUI/Dialog_YesNo.h"
#include "GUI/DrawForm.h"
#include "GUI/Game/BinglibenForm.h"
#include "GUI/Game/CompleteForm.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/InsideForm.h"
#include "GUI/Game/PinjieForm.h"
#include "GUI/Game/UnlockTipForm.h"
#include "GUI/HomeForm.h"
#include "GUI/LogoForm.h"
#include "GUI/PhotoForm.h"
#include "GUI/PictureForm.h"
#include "GUI/SelectKeshiForm.h"
#include "GUI/SelectRoleForm.h"
#include "core/Director.h"
#include "core/Scene.h"

void UIFactory::showMessgeBox(MessageBoxArg& arg) {
    // Boxes bypass the refusal rule: a second request while one is open shows a second box.
    DialogBase* box = nullptr;
    // MT_YES alone picks the yes-only box; every other type value ends up with the yes/no box.
    if (arg.type != MT_YES) {
        box = eng::createInitialized<Dialog_YesNo>(arg.text, arg.handler);
    } else {
        box = eng::createInitialized<Dialog_Yes>(arg.text, arg.handler);
    }
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (box != nullptr && running != nullptr) {
        running->addChild(box, 200);
    }
}

LogoForm* UIFactory::showLogoForm() {
    return showForm<LogoForm>(WINDOW_ID_LOGO);
}

HomeForm* UIFactory::showHomeForm() {
    return showForm<HomeForm>(WINDOW_ID_HOME);
}

GameForm* UIFactory::showGameForm() {
    return showForm<GameForm>(WINDOW_ID_GAME);
}

PhotoForm* UIFactory::showPhotoForm(Form* parent) {
    return showForm<PhotoForm>(WINDOW_ID_PHOTO, parent);
}

DrawForm* UIFactory::showDrawForm() {
    return showForm<DrawForm>(WINDOW_ID_DRAW);
}

BinglibenForm* UIFactory::showBinglibenForm(int type, const eng::Vec2& from) {
    return showForm<BinglibenForm>(WINDOW_ID_BINGLIBEN, static_cast<EGameBingliben>(type), from);
}

CompleteForm* UIFactory::showCompleteForm() {
    return showForm<CompleteForm>(WINDOW_ID_COMPLETE);
}

// Roles and departments share one identity: while a tip for a role is registered, a request for a
// department tip gives null.
UnlockTipForm* UIFactory::showUnlockTipForm(bool isRole, int index) {
    return showForm<UnlockTipForm>(WINDOW_ID_UNLOCK_TIP, isRole, index);
}

AdornForm* UIFactory::showAdornForm() {
    return showForm<AdornForm>(WINDOW_ID_ADORN);
}

BrushForm* UIFactory::showBrushForm() {
    return showForm<BrushForm>(WINDOW_ID_BRUSH);
}

PictureForm* UIFactory::showPictureForm() {
    return showForm<PictureForm>(WINDOW_ID_PICTURE);
}

BandAidForm* UIFactory::showBandAidForm() {
    return showForm<BandAidForm>(WINDOW_ID_BANDAID);
}

// The cast does no range check, so the type must already be a valid EGameItemType value.
InsideForm* UIFactory::showInsideForm(int type) {
    return showForm<InsideForm>(WINDOW_ID_INSIDE, static_cast<EGameItemType>(type));
}

PinjieForm* UIFactory::showPinjieForm(int type) {
    return showForm<PinjieForm>(WINDOW_ID_PINJIE, static_cast<EGameItemType>(type));
}

SelectRoleForm* UIFactory::showSelectRoleForm() {
    return showForm<SelectRoleForm>(WINDOW_ID_SELECT_ROLE);
}

SelectKeshiForm* UIFactory::showSelectKeshiForm() {
    return showForm<SelectKeshiForm>(WINDOW_ID_SELECT_KESHI);
}
