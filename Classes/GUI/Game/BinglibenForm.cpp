#include "GUI/Game/BinglibenForm.h"

#include <string>

#include "Common/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/ItemList.h"
#include "Entity/Player.h"
#include "GUI/NotifyName.h"
#include "Scene/AppDelegate.h"
#include "core/ActionInstant.h"
#include "core/ActionInterval.h"
#include "core/NotificationCenter.h"
#include "ui/ImageView.h"

using namespace eng;

namespace {

// Ticks of one opening or one refresh fade in one after another, this far apart.
constexpr float TICK_INTERVAL = 0.3f;
constexpr float TICK_FADE = 0.1f;

std::string lineWidget(int prefix, int line) {
    return prefix < 0 ? "Image_" + std::to_string(line)
                      : "Image_" + std::to_string(prefix) + std::to_string(line);
}

}  // namespace

BinglibenForm::BinglibenForm(EGameBingliben type, const Vec2& from)
    : PopupForm(WINDOW_ID_BINGLIBEN), type(type), from(from) {
    setName("BinglibenForm");
    NotificationCenter::getInstance()->addObserver(this, &BinglibenForm::updateNoteCompleteTag,
                                                   NotifyName::updateNoteCompleteTag);
    // Has to happen before init(), which walks items to fill the page.
    initItemAndstatus();
}

BinglibenForm::~BinglibenForm() {
    NotificationCenter::getInstance()->removeObserver(this, NotifyName::updateNoteCompleteTag);
}

std::vector<int> BinglibenForm::pageItems(int type) {
    switch (type) {
        case EGameBingliben_Xray:
            return {EGameItemType_Needle,   EGameItemType_BandAid,  EGameItemType_Sponge,
                    EGameItemType_Ointment, EGameItemType_Tweezers, EGameItemType_IcePack};
        case EGameBingliben_XrayXibao:
            return {EGameItemType_Pump, EGameItemType_Spray, EGameItemType_Laser, EGameItemType_OintmentCell};
        case EGameBingliben_XrayBone:
            return {EGameItemType_TweezersBone, EGameItemType_BoneSetter, EGameItemType_Plaster};
        case EGameBingliben_Neike:
            return {EGameItemType_Syringe, EGameItemType_Cuff, EGameItemType_Thermometer,
                    EGameItemType_Stethoscope};
        case EGameBingliben_Lung:
            return {EGameItemType_PumpLung, EGameItemType_SprayLung, EGameItemType_Membrane,
                    EGameItemType_LaserLung, EGameItemType_OintmentLung};
        case EGameBingliben_Heart:
            return {EGameItemType_SyringeHeart, EGameItemType_OintmentHeart};
        case EGameBingliben_Brain:
            return {EGameItemType_PumpBrain, EGameItemType_SprayBrain, EGameItemType_LaserBrain,
                    EGameItemType_Drain};
        case EGameBingliben_Heci:
            return {EGameItemType_Scissors, EGameItemType_Disinfectant, EGameItemType_Lamp,
                    EGameItemType_Bandage};
        default:
            return {};
    }
}

void BinglibenForm::initItemAndstatus() {
    items = pageItems(type);
}

bool BinglibenForm::isItemDone(int itemID) {
    Player* current = player();
    return current != nullptr && current->getItemUse(itemID) == EItemUseType_Used;
}

bool BinglibenForm::init() {
    if (!Form::init()) {
        return false;
    }
    showPlayPopAD(0.5f, false);
    rootPanel = loadPopupLayout("UI_Bingliben.json", 1);
    if (rootPanel == nullptr) {
        return false;
    }
    bookImage = Widget::seekByName(rootPanel, "Image_bg");
    if (bookImage == nullptr) {
        return false;
    }
    const Vec2 place(bookImage->getPositionX() * SCALE_W, bookImage->getPositionY() * SCALE_H);
    bookImage->setPosition(place);
    closeButton = Widget::seekByName(bookImage, "Button_close");
    if (closeButton != nullptr) {
        closeButton->setTouchEnabled(true);
        closeButton->addTouchEventListener(
            [this](Ref* sender, TouchEventType event) { onCloseButtonClicked(sender, event); });
    }

    int done = 0;
    for (int line = 1; line <= static_cast<int>(items.size()); ++line) {
        showLine(line);
        Widget* tick = tickOfLine(line);
        if (tick != nullptr) {
            tick->setTag(line - 1);
        }
        if (isItemDone(items[line - 1])) {
            ++done;
            if (tick != nullptr) {
                fadeInTick(tick, done * TICK_INTERVAL);
            }
        }
    }
    noteDone(done);
    BulgeNode_Bingliben(bookImage, from, place, 0, 1, nullptr);
    return true;
}

// Expects a line from 1 to items.size(), since it indexes items without a check. Without an item
// record the picture is left as the layout has it, but the box is still shown.
void BinglibenForm::showLine(int line) {
    ItemList* itemList = player() ? player()->getItemList() : nullptr;
    Item* item = itemList ? itemList->getItemByID(items[line - 1]) : nullptr;
    auto* picture = Widget::seekByName<ImageView>(bookImage, lineWidget(-1, line));
    if (picture != nullptr && item != nullptr) {
        picture->loadTexture(item->Image);
        picture->setVisible(true);
    }
    if (Widget* mark = Widget::seekByName(bookImage, lineWidget(1, line))) {
        mark->setVisible(true);
    }
}

void BinglibenForm::noteDone(int done) {
    // An empty page (a type outside the book) is never complete.
    if (!items.empty() && done == static_cast<int>(items.size())) {
        isPageComplete = true;
    }
}

Widget* BinglibenForm::tickOfLine(int line) const {
    // By name: a layout's own tags may coincide with line numbers.
    return bookImage ? Widget::seekByName(bookImage, lineWidget(2, line)) : nullptr;
}

void BinglibenForm::fadeInTick(Widget* tick, float delay) {
    // Made visible at once although still transparent, because updateNoteCompleteTag() reads
    // visibility as "fade already started". A refresh during the delay would otherwise start the
    // same tick twice.
    tick->setVisible(true);
    tick->setOpacity(0);
    tick->runAction(Sequence::create(
        DelayTime::create(delay),
        Spawn::create(FadeIn::create(TICK_FADE), CallFunc::create([this] { playDuihaoSound(); }))));
}

// The delay counts only ticks that are new in this refresh: with two ticks already out and a third
// tool just used, the new one waits 0.3 s, not 0.9 s. The done count covers the whole page.
void BinglibenForm::updateNoteCompleteTag(Ref*) {
    int done = 0;
    int shown = 0;
    for (int line = 1; line <= static_cast<int>(items.size()); ++line) {
        if (!isItemDone(items[line - 1])) {
            continue;
        }
        ++done;
        Widget* tick = tickOfLine(line);
        if (tick != nullptr && !tick->isVisible()) {
            ++shown;
            fadeInTick(tick, shown * TICK_INTERVAL);
        }
    }
    noteDone(done);
}

void BinglibenForm::playDuihaoSound() {
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BINGLIBENDUIHAO);
}

void BinglibenForm::onCloseButtonClicked(Ref* sender, TouchEventType event) {
    if (!closeButtonReleased(sender, event)) {
        return;
    }
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    // Posted before the book starts to shrink, so listeners react while it is still closing. An
    // incomplete page closes without a notification.
    if (isPageComplete) {
        postCompletion();
    }
    bookImage->setTouchEnabled(false);
    BulgeNodeReverse_Bingliben(bookImage, from, bookImage->getPosition(), 0, 1,
                               callback(&PopupForm::CloseCallback));
}

// GameForm answers MonsterYizuComplete by offering its next button, and MonsterComplete by also
// counting down to the end of the treatment, so the choice here decides whether the child turns a
// page or the department finishes.
void BinglibenForm::postCompletion() const {
    NotificationCenter* centre = NotificationCenter::getInstance();
    switch (type) {
        case EGameBingliben_Xray:
        case EGameBingliben_Neike:
            centre->postNotification(NotifyName::MonsterYizuComplete);
            break;
        case EGameBingliben_XrayBone:
        case EGameBingliben_Heci:
            centre->postNotification(NotifyName::MonsterComplete);
            break;
        case EGameBingliben_Heart:
            centre->postNotification(NotifyName::playCompleteAction_Inside);
            centre->postNotification(NotifyName::MonsterComplete);
            break;
        case EGameBingliben_XrayXibao:
        case EGameBingliben_Lung:
        case EGameBingliben_Brain:
            centre->postNotification(NotifyName::playCompleteAction_Inside);
            break;
        default:
            break;
    }
}
