#include "GUI/Game/UnlockTipForm.h"

#include "Common/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/NotifyName.h"
#include "Scene/AppDelegate.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "core/NotificationCenter.h"
#include "core/Scheduler.h"
#include "ui/ImageView.h"

using namespace eng;

namespace {

constexpr int ANI_UNLOCK_GLOW = 321;
constexpr float SHOW_TIME = 7.0f;

}  // namespace

UnlockTipForm::UnlockTipForm(bool isRole, int index)
    : PopupForm(WINDOW_ID_UNLOCK_TIP), isRole(isRole), index(index) {
    setName("UnlockTipForm");
}

UnlockTipForm::Pictures UnlockTipForm::cardPictures(bool isRole, int index) {
    if (isRole) {
        switch (index) {
            case EGameRoleType_Girl:
                return {"wenzi_bingren.png", "bingren_nvhai.png"};
            case EGameRoleType_Waiter:
                return {"wenzi_bingren.png", "bingren_kongjie.png"};
            case EGameRoleType_Negro:
                return {"wenzi_bingren.png", "bingren_heiren.png"};
            case EGameRoleType_Man:
                return {"wenzi_bingren.png", "bingren_zhongdong.png"};
            case EGameRoleType_Woman:
                return {"wenzi_bingren.png", "bingren_yindunv.png"};
            default:
                // The empty name makes init skip the picture, so Image_2 stays as the layout has
                // it.
                return {"wenzi_bingren.png", ""};  // the first patient is never unlocked
        }
    }
    if (index == EGameKeshiType_Neike) {
        return {"wenzi_2lou.png", "keshi_2lou.png"};
    }
    // Only one department is tested for, so every other index ends up with these frames.
    return {"wenzi_3lou.png", "keshi_3lou.png"};
}

bool UnlockTipForm::init() {
    if (!Form::init()) {
        return false;
    }
    rootPanel = loadPopupLayout(isRole ? "UI_UnlockRole.json" : "UI_UnlockKeshi.json", 2);
    if (rootPanel == nullptr) {
        return false;
    }
    card = Widget::seekByName(rootPanel, "Image_unlockbg");
    if (card == nullptr) {
        return false;
    }
    scalePosition(card);
    const Pictures pictures = cardPictures(isRole, index);
    if (auto* title = Widget::seekByName<ImageView>(card, "Image_1")) {
        title->loadTexture(pictures.title);
    }
    auto* picture = Widget::seekByName<ImageView>(card, "Image_2");
    if (picture != nullptr && pictures.picture[0] != '\0') {
        picture->loadTexture(pictures.picture);
    }
    BulgeNode(card, 0, 1, nullptr);

    Player* player = EntityMgr::getInstance()->getPlayer();
    Armature* glow = player ? player->getAnimationArmature(ANI_UNLOCK_GLOW) : nullptr;
    if (glow != nullptr) {
        const Size size = card->getContentSize();
        glow->setPosition(Vec2(size.width / 2, size.height / 2));
        glow->setVisible(true);
        card->addChild(glow, 2);
        glow->getAnimation()->play(player->getAnimationName(ANI_UNLOCK_GLOW), -1, -1);
    }
    SoundManage::getInstance()->playSound(RES_SOUND_ID_UNLOCKKESHI);
    schedule(ENG_SCHEDULE_SELECTOR(UnlockTipForm::updateComplete), SHOW_TIME);
    return true;
}

void UnlockTipForm::updateComplete(float) {
    // A scheduled call repeats at its interval, so without this it would come again seven seconds
    // later.
    unschedule(ENG_SCHEDULE_SELECTOR(UnlockTipForm::updateComplete));
    if (beginClose()) {
        BulgeNodeReverse(card, 0, 1, callback(&UnlockTipForm::CloseCallback));
    }
}

void UnlockTipForm::CloseCallback() {
    // The notification goes out before the base class closes the form, so no member is read after
    // that call.
    if (isRole) {
        NotificationCenter::getInstance()->postNotification(NotifyName::ShowHandButtonTip);
    }
    PopupForm::CloseCallback();
}
