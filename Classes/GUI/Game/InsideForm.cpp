#include "GUI/Game/InsideForm.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Common/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/Monster.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "GUI/Game/BinglibenForm.h"
#include "GUI/Game/InsideCover.h"
#include "GUI/Game/MonsterWidget.h"
#include "GUI/Game/RoundPicture.h"
#include "GUI/Game/ToolCue.h"
#include "GUI/NotifyName.h"
#include "GUI/UIFactory.h"
#include "Scene/AppDelegate.h"
#include "Scene/Pomerle.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "core/ActionInterval.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Scene.h"
#include "particles/ParticleSystem.h"
#include "render/Sprite.h"
#include "ui/ImageView.h"
#include "ui/LayoutLoader.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"

using namespace eng;

struct InsideForm::SetUp {
    int keshi;
    int insideType;
    const char* layout;
    const char* background;
    int noteTag;
    EGameMonsterScene scene;
    int movingTool;  // EGameItemType_None: none
    bool lensShown;
    // The order matters: the first tool is paired with the tick "Image_1" under the note button,
    // the second with "Image_2", and so on.
    std::vector<std::pair<const char*, int>> tools;  // picture in "Panel_prop", tool id; ticks follow
};

namespace {

constexpr int ANI_NEXT_HINT = 323;
constexpr int TAG_NOTE_PARTICLE = 220002;
constexpr int TAG_COMPLETE_EFFECT = 100017;
// In seconds: progress and completion are checked five times a second, besides the checks asked
// for by notification.
constexpr float REFRESH_INTERVAL = 0.2f;
// Seconds for one leg of a triangle, so a germ's full round takes 3 * 0.8 = 2.4 seconds.
constexpr float TRIANGLE_LEG = 0.8f;
// The close-up covers fully to within RIM units of its rim; the lens's picture shows only within
// LENS_RING units of its rim, see-through in the middle (the content keeps to both).
constexpr float RIM = 8.0f;
constexpr float LENS_RING = 75.0f;
constexpr int BELOW_AILMENTS = -1000;

// Half the shorter side, so the circle fits inside the picture: a 600 by 580 picture gives 290.
float closeUpRadius(const Node* round) {
    return std::min(round->getContentSize().width, round->getContentSize().height) / 2;
}

// The moving germs' triangles, by the ailment's Flag: three relative legs.
const Vec2 TRIANGLES[4][3] = {
    {Vec2(80, 0), Vec2(0, -70), Vec2(-80, 70)},
    {Vec2(-70, 0), Vec2(0, -60), Vec2(70, 60)},
    {Vec2(0, -70), Vec2(80, 20), Vec2(-80, 50)},
    {Vec2(0, -70), Vec2(-80, 70), Vec2(80, 0)},
};

SoundManage* sound() {
    return SoundManage::getInstance();
}

Widget* seek(Node* root, const std::string& name) {
    return root ? Widget::seekByName(root, name) : nullptr;
}

// One swing takes 0.2 seconds, so 10 times lasts 2 seconds; 0 means rocking until the node's
// actions are stopped.
void rock(Node* node, unsigned int times) {
    auto* swing = Sequence::create(RotateTo::create(0.1f, 3.0f), RotateTo::create(0.1f, -3.0f));
    if (times == 0) {
        node->runAction(RepeatForever::create(swing));
    } else {
        node->runAction(Repeat::create(swing, times));
    }
}

// clang-format off
const InsideForm::SetUp SETUPS[] = {
    {0, EGameItemType_Microscope, "UI_XrayXibao.json", "Image_xibaodise", 30001, EGameMonsterScene_XrayCell,
     EGameItemType_Spray, false,
     {{"Image_chouquqi", EGameItemType_Pump}, {"Image_xijunpenqiang", EGameItemType_Spray},
      {"Image_jiguangqiang", EGameItemType_Laser}, {"Image_yaogao", EGameItemType_OintmentCell}}},
    {1, EGameItemType_Microscope, "UI_Lung.json", "Image_dise", 30002, EGameMonsterScene_Lung,
     EGameItemType_SprayLung, true,
     {{"Image_chouquqi", EGameItemType_PumpLung}, {"Image_xijunpenqiang", EGameItemType_SprayLung},
      {"Image_nianmopian", EGameItemType_Membrane}, {"Image_jiguangqiang", EGameItemType_LaserLung},
      {"Image_yaogao", EGameItemType_OintmentLung}}},
    {1, EGameItemType_MicroscopeHeart, "UI_Heart.json", "Image_dise", 30003, EGameMonsterScene_Heart,
     EGameItemType_None, true,
     {{"Image_zhusheqi", EGameItemType_SyringeHeart}, {"Image_yaogao", EGameItemType_OintmentHeart}}},
    {2, EGameItemType_BrainScanner, "UI_Brain.json", "Image_dise", 30004, EGameMonsterScene_Brain,
     EGameItemType_SprayBrain, true,
     {{"Image_chouquqi", EGameItemType_PumpBrain}, {"Image_xijunpenqiang", EGameItemType_SprayBrain},
      {"Image_jiguangqiang", EGameItemType_LaserBrain}, {"Image_jishuichouquqi", EGameItemType_Drain}}},
};
// clang-format on

}  // namespace

// The observers are registered before init() runs, so they exist even when init() fails; the
// destructor takes them off in both cases.
InsideForm::InsideForm(EGameItemType type) : Form(WINDOW_ID_INSIDE), insideType(type) {
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, &InsideForm::onItemTargerTrigger, NotifyName::ItemTargetTriggerXianweijing);
    center->addObserver(this, &InsideForm::onItemTargerRelease, NotifyName::ItemTargetNormalXianweijing);
    center->addObserver(this, &InsideForm::showItemUserTip, NotifyName::showItemTipsXianweijing);
    center->addObserver(this, &InsideForm::hideItemUserTip, NotifyName::hideItemTipsXianweijing);
    center->addObserver(this, &InsideForm::RefreshProgressBar_inside, NotifyName::RefreshProgressBar_inside);
    center->addObserver(this, &InsideForm::playCompleteAction, NotifyName::playCompleteAction_Inside);
}

InsideForm::~InsideForm() {
    // A notification posted after this object is gone would otherwise call into freed memory.
    NotificationCenter::getInstance()->removeAllObservers(this);
    unschedule(ENG_SCHEDULE_SELECTOR(InsideForm::RefreshLoadingBar));
}

bool InsideForm::init() {
    if (!Form::init()) {
        return false;
    }
    setName("InsideForm");
    for (int& total : monsterTotals) {
        total = 0;
    }
    const int keshi = player() ? player()->getCurrKeshi() : -1;
    bool built = false;
    if (keshi == 0 && insideType == 24) {
        built = Xray_Xibao_init();
    } else if (keshi == 1 && insideType == 24) {
        built = Neike_Lung_init();
    } else if (keshi == 1 && insideType == 37) {
        built = Neike_Heart_init();
    } else if (keshi == 2 && insideType == 26) {
        built = Heci_Brain_init();
    } else {
        logError("InsideForm: no inside view for department %d and machine %d", keshi,
                 static_cast<int>(insideType));
    }
    if (!built) {
        return false;
    }
    initNextButton();
    initProgressPanel();
    return true;
}

bool InsideForm::Xray_Xibao_init() {
    return initView(SETUPS[0]);
}
bool InsideForm::Neike_Lung_init() {
    return initView(SETUPS[1]);
}
bool InsideForm::Neike_Heart_init() {
    return initView(SETUPS[2]);
}
bool InsideForm::Heci_Brain_init() {
    return initView(SETUPS[3]);
}

bool InsideForm::initView(const SetUp& chosen) {
    // A layout that fails to load leaves view null, and getCurrentlevelItemUse then answers false.
    layout = LayoutLoader::load(chosen.layout);
    if (layout == nullptr) {
        return false;
    }
    view = &chosen;
    addChild(layout, 1);
    setRootLayout(layout);
    Widget* background = seek(layout, chosen.background);
    // The scaling comes before addDim and initMonsters, because both work from the background's
    // final position.
    scalePosition(background);
    addDim(background);
    // Both are drawn in rings: the close-up covers fully to within RIM of its rim, the lens shows
    // only within LENS_RING of its rim.
    if (auto* closeUp = dynamic_cast<ImageView*>(background)) {
        // With a radius of 290 the second number is 290 - 8 = 282, the same radius that addDim
        // leaves open in the dim.
        RoundPicture::attach(closeUp, 0.0f, closeUpRadius(closeUp) - RIM, BELOW_AILMENTS);
    }
    if (Widget* lens = seek(layout, "Image_toushijing")) {
        scalePosition(lens);
        // A lens the layout already shows stays visible even when the row does not ask for it.
        lens->setVisible(chosen.lensShown || lens->isVisible());
        if (auto* picture = dynamic_cast<ImageView*>(lens)) {
            RoundPicture::attach(picture, closeUpRadius(picture) - LENS_RING, 0.0f, 0);
        }
    }
    tipsImage = dynamic_cast<ImageView*>(seek(layout, "Image_tips"));
    if (tipsImage != nullptr) {
        tipsImage->setVisible(false);
        scalePosition(tipsImage);
    }
    noteButton = seek(layout, "Image_note");
    if (noteButton != nullptr) {
        noteButton->setVisible(true);
        scalePosition(noteButton);
        noteButton->setTouchEnabled(true);
        // The tag tells onNoteButtonClickedCallfunc which record to open when the button is
        // tapped.
        noteButton->setTag(chosen.noteTag);
        noteButton->addTouchEventListener([this](Ref* s, TouchEventType t) { onNoteButtonClicked(s, t); });
    }
    initTools(chosen);
    // A missing background costs the ailments but not the view: init() still succeeds and the
    // tools can be picked up.
    if (background == nullptr) {
        logError("InsideForm: %s has no %s", chosen.layout, chosen.background);
    } else {
        initMonsters(chosen, background);
    }
    return true;
}

// The treatment screen shows dimmed round the close-up. The close-up is opaque to within a few
// units of its rim, so the dim leaves out what it hides.
void InsideForm::addDim(Node* view) {
    constexpr const char* DIM = "black_bg.png";
    const Size win = Director::getInstance()->getWinSize();
    // The whole 640 x 960 screen, stretched as the backgrounds are. The dim's picture is one
    // colour, so a few pixels of it are enough.
    const Size cover(640 * SCALE_W, 960 * SCALE_H);
    const Rect area(win.width / 2 - cover.width / 2, win.height / 2 - cover.height / 2, cover.width,
                    cover.height);
    Vec2 centre = area.origin;
    float radius = 0.0f;
    if (view != nullptr) {
        const Size shown = view->getContentSize();
        centre =
            layout->convertToNodeSpace(view->convertToWorldSpace(Vec2(shown.width / 2, shown.height / 2)));
        radius = closeUpRadius(view) - RIM;
    }
    if (InsideCover* dim = InsideCover::create(DIM, area, centre, radius)) {
        layout->addChild(dim, -2);
    }
}

void InsideForm::initTools(const SetUp& chosen) {
    Widget* tray = seek(layout, "Panel_prop");
    if (tray == nullptr) {
        logError("InsideForm: %s has no Panel_prop", chosen.layout);
        return;
    }
    tray->setPosition(
        Vec2((Director::getInstance()->getWinSize().width - 640.0f) / 2, tray->getPositionY() * SCALE_H));
    if (chosen.lensShown) {
        tray->setVisible(true);
    }
    int tick = 1;
    for (const auto& [name, id] : chosen.tools) {
        auto* picture = dynamic_cast<ImageView*>(seek(tray, name));
        noteIcons[id] = seek(noteButton, "Image_" + std::to_string(tick++));
        if (noteIcons[id] != nullptr) {
            noteIcons[id]->setVisible(false);
        }
        if (picture == nullptr) {
            logError("InsideForm: %s has no tool picture %s", chosen.layout, name);
            continue;
        }
        picture->setTouchEnabled(true);
        picture->addTouchEventListener([this](Ref* s, TouchEventType t) { onItemTouchListener(s, t); });
        items[id].init(picture, static_cast<EGameItemType>(id));
        picture->setTag(id);
    }
}

void InsideForm::initMonsters(const SetUp& chosen, Widget* background) {
    MonsterList::MonsterTypeMap* ailments = player()->getMonsterList()->getMonsterType(chosen.scene);
    if (ailments == nullptr) {
        return;
    }
    const Vec2 offset = background->convertToNodeSpace(background->getPosition());
    for (auto& [type, monsters] : *ailments) {
        for (const auto& record : monsters) {
            MonsterWidget* monster = record ? MonsterWidget::create(*record) : nullptr;
            if (monster == nullptr) {
                continue;
            }
            background->addChild(monster, record->Zorder);
            monster->setPosition(record->Pos + offset);
            const int tool = static_cast<int>(record->Type);
            if (!validItem(tool)) {
                continue;
            }
            items[tool].addMonsterWidget(monster);
            ++monsterTotals[tool];
            if (tool == chosen.movingTool && record->Flag >= 0 && record->Flag < 4) {
                const Vec2* legs = TRIANGLES[record->Flag];
                monster->runAction(RepeatForever::create(Sequence::create(
                    MoveBy::create(TRIANGLE_LEG, legs[0]), MoveBy::create(TRIANGLE_LEG, legs[1]),
                    MoveBy::create(TRIANGLE_LEG, legs[2]))));
            } else if (tool == chosen.movingTool) {
                logError("InsideForm: ailment %d of tool %d has Flag %d, not 0-3; it stays still", record->ID,
                         tool, record->Flag);
            }
        }
    }
}

void InsideForm::initNextButton() {
    nextButton = seek(layout, "Button_next");
    if (nextButton == nullptr) {
        return;
    }
    nextButton->setTouchEnabled(true);
    nextButton->addTouchEventListener([this](Ref* s, TouchEventType t) { onNextButtonClicked(s, t); });
    scalePosition(nextButton);
    // It stays hidden until playCompleteAction shows it, and that method also takes "visible" to
    // mean that the finish has already been played.
    nextButton->setVisible(false);
    if (Armature* hint = player()->getAnimationArmature(ANI_NEXT_HINT)) {
        const Size size = nextButton->getContentSize();
        hint->setPosition(Vec2(size.width / 2, size.height / 2));
        nextButton->addChild(hint, 0);
        hint->getAnimation()->play(player()->getAnimationName(ANI_NEXT_HINT), -1, -1);
    }
}

void InsideForm::initProgressPanel() {
    progressPanel = seek(layout, "Panel_jindutiao");
    if (progressPanel != nullptr) {
        scalePosition(progressPanel);
        progressTip = dynamic_cast<ImageView*>(seek(progressPanel, "Image_tip"));
        progressLabel = dynamic_cast<Text*>(seek(progressPanel, "Label_word"));
        progressBar =
            dynamic_cast<LoadingBar*>(seek(seek(progressPanel, "Image_smallbg2"), "ProgressBar_jindu"));
        if (progressBar != nullptr) {
            progressBar->setPercent(0);
        }
        progressPanel->setVisible(false);
    }
    schedule(ENG_SCHEDULE_SELECTOR(InsideForm::RefreshLoadingBar), REFRESH_INTERVAL);
    if (ToolCue* cue = ToolCue::create(items, EGameItemType_Count)) {
        addChild(cue, 2);
    }
}

// ---- touches ----------------------------------------------------------------------------------------

void InsideForm::onItemTouchListener(Ref* sender, TouchEventType type) {
    const int t = static_cast<Node*>(sender)->getTag();
    if (!validItem(t) || items[t].getImage() == nullptr) {
        return;
    }
    if (!heldTool.admit(t, type)) {
        return;
    }
    const bool ended = type == TouchEventType::Ended || type == TouchEventType::Canceled;
    if (ended && targetPhase == TARGET_NONE && currentItem == &items[t]) {
        currentItem->ReleaseMove();  // the release point counts as the last move
    }
    if (targetPhase == TARGET_TRIGGER) {
        if (currentItem == nullptr || t != currentItem->getItemType()) {
            return;
        }
        if (type == TouchEventType::Began) {
            currentItem->TargetBegin();
        } else if (type == TouchEventType::Moved) {
            currentItem->TargetMove();
        } else {
            currentItem->TargetEnd();
        }
        return;
    }
    currentItem = &items[t];
    progressItem = t;
    if (type == TouchEventType::Began) {
        showTips();
        currentItem->TouchBegin();
        sound()->playSound(RES_SOUND_ID_ITEMUSE);
    } else if (type == TouchEventType::Moved) {
        currentItem->TouchMove();
    } else {
        hideTips();
        currentItem->TouchEnd();
    }
}

void InsideForm::onItemTargerTrigger(Ref*) {
    targetPhase = TARGET_TRIGGER;
}

void InsideForm::onItemTargerRelease(Ref*) {
    targetPhase = TARGET_NONE;
    // While the tool was anchored, the lifted finger went to TargetEnd and not through the branch
    // that hides the tips, so they are hidden here.
    hideTips();
}

void InsideForm::showItemUserTip(Ref*) {
    // The notification carries no tool, so the sender stores the id on the player before posting.
    const int t = player()->getTipItemID();
    if (validItem(t)) {
        items[t].showTips();
    }
}

void InsideForm::hideItemUserTip(Ref*) {
    const int t = player()->getTipItemID();
    if (validItem(t)) {
        items[t].hideTips();
        // With the id back at -1, a repeated hide request finds no valid tool and does nothing.
        player()->setTipItemID(-1);
    }
}

void InsideForm::showTips() {
    const Item* tool = currentItem ? currentItem->getItem() : nullptr;
    if (tool == nullptr) {
        return;
    }
    // "NA" in the tool's record means that it has no such picture.
    if (progressPanel != nullptr && progressTip != nullptr && tool->ProgressTips != "NA") {
        progressPanel->setVisible(true);
        progressTip->loadTexture(tool->ProgressTips);
    }
    if (tipsImage != nullptr && tool->Tips != "NA") {
        tipsImage->setVisible(true);
        tipsImage->loadTexture(tool->Tips);
        // Stopping first keeps a second call from adding another rocking action on top of the
        // running one.
        tipsImage->stopAllActions();
        rock(tipsImage, 0);
    }
}

void InsideForm::hideTips() {
    const Item* tool = currentItem ? currentItem->getItem() : nullptr;
    if (tool == nullptr) {
        return;
    }
    // The same conditions as in showTips, so a tool without tips leaves the panel and the tip
    // picture alone.
    if (progressPanel != nullptr && progressTip != nullptr && tool->ProgressTips != "NA") {
        progressPanel->setVisible(false);
    }
    if (tipsImage != nullptr && tool->Tips != "NA") {
        tipsImage->setVisible(false);
        tipsImage->stopAllActions();
    }
}

// ---- progress and record ---------------------------------------------------------------------------

void InsideForm::RefreshLoadingBar(float) {
    RefreshProgressBar_inside(nullptr);
}

// True when the player record marks all the row's tools as used; one unused tool is enough for
// false.
bool InsideForm::getCurrentlevelItemUse() const {
    if (view == nullptr) {
        return false;
    }
    for (const auto& tool : view->tools) {
        if (player()->getItemUse(tool.second) != EItemUseType_Used) {
            return false;
        }
    }
    return true;
}

void InsideForm::CheckifComplete() {
    if (!getCurrentlevelItemUse()) {
        return;
    }
    noteTarget = view->noteTag;
    // The timer comes here again and again after completion, so this flag lets the record open by
    // itself just once. The note button can still open it later.
    if (!autoNoteShown) {
        autoNoteShown = true;
        onNoteButtonClickedCallfunc(noteTarget);
    }
}

void InsideForm::RefreshProgressBar_inside(Ref*) {
    CheckifComplete();
    for (int id = 0; id < EGameItemType_Count; ++id) {
        Widget* icon = noteIcons[id];
        if (icon != nullptr && !icon->isVisible() && monsterTotals[id] > 0 &&
            player()->getItemUse(id) == EItemUseType_Used) {
            playNoteAction(dynamic_cast<Widget*>(icon->getParent()));
            icon->setVisible(true);
            ToolCue::markDone(items[id].getImage());
        }
    }
    const int total = monsterTotals[progressItem];
    if (total <= 0) {
        return;
    }
    const bool used = player()->getItemUse(progressItem) == EItemUseType_Used;
    const int left = used ? 0 : static_cast<int>(items[progressItem].getMonsters().size());
    const int done = total - left;
    const int percent = done * 100 / total;
    if (progressLabel != nullptr) {
        progressLabel->setString(std::to_string(done) + "/" + std::to_string(total));
    }
    if (progressBar == nullptr) {
        return;
    }
    progressBar->setPercent(static_cast<float>(percent));
    if (static_cast<float>(percent) != items[progressItem].getLastPercent()) {
        if (ParticleSystem* sparkle = ParticleSystem::create("Particles/effect_jindutiao.plist")) {
            const Size bar = progressBar->getContentSize();
            sparkle->setPosition(Vec2(bar.width * static_cast<float>(percent) / 100.0f, bar.height / 2));
            progressBar->addChild(sparkle, 10);
        }
        items[progressItem].setLastPercent(static_cast<float>(percent));
    }
}

void InsideForm::playNoteAction(Widget* button) {
    if (button == nullptr) {
        return;
    }
    rock(button, 10);
    // When two tools finish close together, the earlier sparkle is replaced instead of a second
    // one being added.
    button->removeChildByTag(TAG_NOTE_PARTICLE);
    if (ParticleSystem* sparkle = ParticleSystem::create("Particles/effect_binglibenben.plist")) {
        const Size size = button->getContentSize();
        sparkle->setPosition(Vec2(size.width / 2, size.height / 2));
        button->addChild(sparkle, 10, TAG_NOTE_PARTICLE);
    }
}

void InsideForm::onNoteButtonClicked(Ref* sender, TouchEventType type) {
    if (type == TouchEventType::Began) {
        ButtonAction(static_cast<Node*>(sender), nullptr);
    } else if (type == TouchEventType::Ended) {
        onNoteButtonClickedCallfunc(static_cast<Node*>(sender)->getTag());
    }
}

void InsideForm::onNoteButtonClickedCallfunc(int tag) {
    // Tags 30002, 30003 and 30004 become 4, 5 and 6 (30002 - 29998 = 4); other tags, 30001 among
    // them, open type 1.
    const int type = tag >= 30002 && tag <= 30004 ? tag - 29998 : 1;
    const Vec2 from = noteButton ? noteButton->getPosition() : Vec2::ZERO;
    Form* record = UIFactory::getInstance()->showBinglibenForm(type, from);
    if (record == nullptr) {
        // When no form is returned, the update is posted at once, so whoever waits for it is not
        // left waiting on a record that did not open.
        NotificationCenter::getInstance()->postNotification(NotifyName::updateNoteCompleteTag);
        return;
    }
    Scene* scene = Pomerle::getInstance()->getCurrentScene();
    if (scene == nullptr) {
        scene = Director::getInstance()->getRunningScene();
    }
    if (scene != nullptr) {
        scene->addChild(record);
    }
}

// ---- finishing and leaving ---------------------------------------------------------------------------

void InsideForm::playCompleteAction(Ref*) {
    // Once the button shows, further completion notifications do nothing, so the sound and the
    // effect are not repeated.
    if (nextButton == nullptr || nextButton->isVisible()) {
        return;
    }
    nextButton->setVisible(true);
    sound()->playSound(RES_SOUND_ID_MENU_COMPLETE);
    removeChildByTag(TAG_COMPLETE_EFFECT);
    if (ParticleSystem* effect = ParticleSystem::create("Particles/effect_quanbuwancheng.plist")) {
        effect->setPosition(Vec2(DESIGN_W / 2, 0));
        addChild(effect, 11, TAG_COMPLETE_EFFECT);
    }
}

void InsideForm::onNextButtonClicked(Ref* sender, TouchEventType type) {
    auto* button = static_cast<Widget*>(sender);
    if (!buttonReleased(button, type)) {
        return;
    }
    button->setTouchEnabled(false);
    // The form goes now; it stays alive to the end of the frame so the posts below are safe.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
    NotificationCenter* center = NotificationCenter::getInstance();
    center->postNotification(NotifyName::setScheduleforLoadingBar);
    center->postNotification(NotifyName::OnNextButtonClicked);
}
