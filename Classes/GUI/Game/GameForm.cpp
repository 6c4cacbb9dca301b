#include "GUI/Game/GameForm.h"

#include <string>

#include "Common/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/Monster.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "GUI/BandAidForm.h"
#include "GUI/Game/BinglibenForm.h"
#include "GUI/Game/CompleteForm.h"
#include "GUI/Game/InsideForm.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/Game/MonsterWidget.h"
#include "GUI/Game/PinjieForm.h"
#include "GUI/Game/PlayerControl.h"
#include "GUI/Game/ToolCue.h"
#include "GUI/Game/ToolTraits.h"
#include "GUI/NotifyName.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Platform/KelJni.h"
#include "Scene/AppDelegate.h"
#include "Scene/Pomerle.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "core/ActionInstant.h"
#include "core/ActionInterval.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Scene.h"
#include "core/Touch.h"
#include "particles/ParticleSystem.h"
#include "render/RenderTexture.h"
#include "ui/ImageView.h"
#include "ui/LayoutLoader.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"

using namespace eng;

namespace {

constexpr const char* HAND = "Ani_prop_hand.png";
constexpr const char* PROGRESS_PARTICLE = "Particles/effect_jindutiao.plist";
constexpr const char* NOTE_PARTICLE = "Particles/effect_binglibenben.plist";
constexpr const char* FINISH_PARTICLE = "Particles/effect_quanbuwancheng.plist";

constexpr int ANI_NEXT_RING = 323;
constexpr int ANI_CLOCK = 306;

// Each tag names the record page its note button opens; onNoteButtonClickedCallfunc() translates
// it.
constexpr int NOTE_TAG_XRAY = 20001;
constexpr int NOTE_TAG_XRAY_SECOND = 20002;
constexpr int NOTE_TAG_NEIKE = 20003;
constexpr int NOTE_TAG_HECI = 20004;
constexpr int TAG_NOTE_PARTICLE = 220001;
constexpr int TAG_FINISH_PARTICLE = 100017;

constexpr float PROGRESS_INTERVAL = 0.2f;
constexpr float DEVICE_MOVE = 0.5f;
// The top of a patient's hair above its canvas centre (a grown-up's, the taller), and the room a
// machine keeps from the screen's edges.
constexpr float HEAD_TOP = 345.0f;
constexpr float DEVICE_MARGIN = 12.0f;
constexpr float COMPLETE_DELAY = 3.0f;
constexpr float EYE_DRAG = 20.0f;

Size winSize() {
    return Director::getInstance()->getWinSize();
}

bool validItem(int id) {
    return id >= 0 && id < GameForm::ITEM_COUNT;
}

// The bone picture of the fracture view and the plaster's pose, by role.
struct RoleBone {
    const char* picture;
    bool flipped;
    float x;
    float plasterScale;
    float plasterRotation;
    bool plasterMirrored;
};

const RoleBone& bonePose(int role) {
    static const RoleBone poses[] = {
        {"gebo.png", true, 0.0f, 0.62f, 23.0f, false},  {"tuigu.png", true, -29.0f, 0.87f, 0.0f, true},
        {"gebo.png", false, 0.0f, 0.57f, -23.0f, true}, {"gebo.png", true, 0.0f, 0.62f, 23.0f, false},
        {"tuigu.png", false, 12.0f, 1.0f, 0.0f, false}, {"gebo.png", false, 0.0f, 0.57f, -23.0f, true},
    };
    return role >= 0 && role < static_cast<int>(std::size(poses)) ? poses[role] : poses[0];
}

// The progress panel's text: done and total.
std::string progressText(int done, int total) {
    return std::to_string(done) + "/" + std::to_string(total);
}

// Where a device taken out goes: off the right edge, or off the left edge at mid-height.
Vec2 offRight(Node* device) {
    return Vec2(winSize().width + device->getContentSize().width, 0);
}

Vec2 offLeft(Node* device) {
    return Vec2(-device->getContentSize().width, winSize().height / 2);
}

void hide(Node* node) {
    if (node != nullptr) {
        node->setVisible(false);
    }
}

void show(Node* node) {
    if (node != nullptr) {
        node->setVisible(true);
    }
}

}  // namespace

// --- the departments -------------------------------------------------------------------------

// Where a device stands when brought in.
enum DevicePlace : int {
    PLACE_LEFT_MIDDLE,    // its middle on the left edge, at mid-height
    PLACE_RIGHT_EDGE,     // its middle on the right edge, at mid-height
    PLACE_BOTTOM_RIGHT,   // in the bottom right corner, its middle on the bottom edge
    PLACE_ABOVE_PATIENT,  // over the patient, at the top
    PLACE_RIGHT_HIGH,     // at the right edge, four fifths up
};

// A machine of the department: its layout picture becomes the tool.
struct GameForm::Device {
    const char* name;
    EGameItemType tool;
    DevicePlace place;
    bool shownAtStart;
    const char* noteIcon;  // its tick on the record button; nullptr: it has none
};

// What the next button changes. The pictures of the tray and the record button go or come back,
// one device leaves (hidden, or sliding off to the right or the left) and another comes in, and
// one tool's hint starts bobbing while another's stops.
enum TrayChange : int { TRAY_KEEP, TRAY_HIDE, TRAY_SHOW };
enum DeviceExit : int { EXIT_HIDE, EXIT_RIGHT, EXIT_LEFT };

struct GameForm::Page {
    TrayChange tray;
    EGameItemType leaving;  // None: no device leaves
    DeviceExit exit;
    EGameItemType arriving;
    EGameItemType hintOn;  // None: no hint starts
    EGameItemType hintOff;
};

// When the department's full-screen advertisement is asked for: half a second after the screen
// is set up, or as it is set up (with a banner, in the MRI room).
enum DepartmentAds : int { ADS_POPUP_LATER, ADS_POPUP, ADS_POPUP_AND_BANNER };

struct GameForm::Department {
    EGameKeshiType keshi;
    const char* layout;
    int toolCount;                    // the player's tool count for its progress
    std::vector<int> Role::*trayIds;  // the patient's tray of this department
    int trayCount;
    int noteTag;  // the record button's tag, which chooses the record's page
    bool noteShown;
    bool trayShown;
    bool recordWhenTrayDone;  // the record opens by itself once every tray tool is used
    int laterNoteTag;         // the record opened after a machine's view or puzzle; 0: none
    EGameMonsterScene scene;
    // A tool whose progress counts its steps rather than its ailments.
    EGameItemType countedTool;
    int countedTotal;
    DepartmentAds ads;
    bool fractureView;              // the X-ray room's second tray, record button and fracture picture
    std::array<Device, 4> devices;  // name nullptr: no device
    std::array<Page, 3> pages;
};

namespace {

constexpr EGameItemType NONE = EGameItemType_None;
constexpr EGameItemType MICROSCOPE = EGameItemType_Microscope;
constexpr EGameItemType SPLICER = EGameItemType_Splicer;
constexpr EGameItemType MENDER = EGameItemType_Mender;

// The fracture view's tray.
const std::vector<int> FRACTURE_TRAY = {EGameItemType_TweezersBone, EGameItemType_BoneSetter,
                                        EGameItemType_Plaster};

// clang-format off
const GameForm::Department DEPARTMENTS[] = {
    {EGameKeshiType_Xray, "UI_Game.json", 13, &Role::ItemID, 6, NOTE_TAG_XRAY, true, true, true,
     NOTE_TAG_XRAY_SECOND, EGameMonsterScene_XrayPatient, NONE, 0, ADS_POPUP_LATER, true,
     {{{"Image_xianweijing", MICROSCOPE, PLACE_BOTTOM_RIGHT, false, nullptr},
       {"Image_gugepinjie", SPLICER, PLACE_LEFT_MIDDLE, false, nullptr},
       {"Image_xguangyi", EGameItemType_XrayMachine, PLACE_RIGHT_EDGE, false, nullptr},
       {}}},
     {{{TRAY_HIDE, NONE, EXIT_HIDE, MICROSCOPE, MICROSCOPE, NONE},
       {TRAY_KEEP, MICROSCOPE, EXIT_RIGHT, SPLICER, SPLICER, MICROSCOPE},
       {TRAY_KEEP, SPLICER, EXIT_LEFT, EGameItemType_XrayMachine, EGameItemType_XrayMachine, SPLICER}}}},
    {EGameKeshiType_Neike, "UI_Game_Neike.json", 11, &Role::ItemID_Neike, 4, NOTE_TAG_NEIKE, true, true, true,
     0, EGameMonsterScene_Neike, EGameItemType_Cuff, 3, ADS_POPUP, false,
     {{{"Image_xwj_lung", MICROSCOPE, PLACE_BOTTOM_RIGHT, false, nullptr},
       {"Image_Xueguanxiufu", MENDER, PLACE_LEFT_MIDDLE, false, nullptr},
       {"Image_xwj_heart", EGameItemType_MicroscopeHeart, PLACE_BOTTOM_RIGHT, false, nullptr},
       {}}},
     {{{TRAY_HIDE, NONE, EXIT_HIDE, MICROSCOPE, MICROSCOPE, NONE},
       {TRAY_KEEP, MICROSCOPE, EXIT_RIGHT, MENDER, MENDER, MICROSCOPE},
       {TRAY_KEEP, MENDER, EXIT_LEFT, EGameItemType_MicroscopeHeart, EGameItemType_MicroscopeHeart, MENDER}}}},
    {EGameKeshiType_Heci, "UI_Game_Heci.json", 8, &Role::ItemID_Heci, 3, NOTE_TAG_HECI, false, false, false,
     NOTE_TAG_HECI, EGameMonsterScene_Heci, NONE, 0, ADS_POPUP_AND_BANNER, false,
     {{{"Image_brain", EGameItemType_BrainScanner, PLACE_ABOVE_PATIENT, true, nullptr},
       {"Image_light", EGameItemType_Lamp, PLACE_RIGHT_HIGH, false, "Image_4"},
       {"Image_nervus", SPLICER, PLACE_LEFT_MIDDLE, false, nullptr},
       {"Image_brain_jigsaw", MENDER, PLACE_LEFT_MIDDLE, false, nullptr}}},
     {{{TRAY_KEEP, EGameItemType_BrainScanner, EXIT_HIDE, SPLICER, SPLICER, EGameItemType_BrainScanner},
       {TRAY_KEEP, SPLICER, EXIT_LEFT, MENDER, MENDER, SPLICER},
       {TRAY_SHOW, MENDER, EXIT_LEFT, EGameItemType_Lamp, NONE, EGameItemType_Lamp}}}},
};
// clang-format on

// The department of `keshi`; any other value plays the X-ray room.
const GameForm::Department& departmentOf(int keshi) {
    for (const GameForm::Department& d : DEPARTMENTS) {
        if (d.keshi == keshi) {
            return d;
        }
    }
    return DEPARTMENTS[0];
}

}  // namespace

GameForm::GameForm() : Form(WINDOW_ID_GAME) {
    struct Observer {
        const char* name;
        Handler handler;
    };
    const Observer observers[] = {
        {NotifyName::ItemTargetTrigger, &GameForm::onItemTargerTrigger},
        {NotifyName::ItemTargetNormal, &GameForm::onItemTargerRelease},
        {NotifyName::ItemTargetBandAid, &GameForm::onItemBandAid},
        {NotifyName::ItemTargetStop, &GameForm::onItemTargerStop},
        {NotifyName::ItemTargetMax, &GameForm::onItemTargerMax},
        {NotifyName::SetBandAidImg, &GameForm::bandAidCallback},
        {NotifyName::ItemMoveUP, &GameForm::moveUpCallback},
        {NotifyName::MonsterComplete, &GameForm::playCompleteAction},
        {NotifyName::MonsterYizuComplete, &GameForm::playYiZuCompleteAction},
        {NotifyName::JiguangComplete, &GameForm::jiguangComplete},
        {NotifyName::setScheduleforLoadingBar, &GameForm::setScheduleforLoadingBar},
        {NotifyName::ShowInside, &GameForm::showInsideForm},
        {NotifyName::ShowJieguyi, &GameForm::showPinjieForm},
        {NotifyName::showItemTips, &GameForm::showItemUserTip},
        {NotifyName::hideItemTips, &GameForm::hideItemUserTip},
        {NotifyName::OnNextButtonClicked, &GameForm::onNextFormCallback},
        {NotifyName::showXrayGuzhe, &GameForm::showXrayGuzhe},
        {NotifyName::hideXrayGuzhe, &GameForm::hideXrayGuzhe},
        {NotifyName::ShowBengdaiForJiandao, &GameForm::ShowBengdaiForJiandao},
        {NotifyName::ShowSwitchForMachine, &GameForm::ShowSwitchForMachine},
        {NotifyName::RefreshProgressBar, &GameForm::RefreshProgressBar},
        {NotifyName::onNoteButtonCallback, &GameForm::onNoteButtonCallback},
    };
    for (const Observer& o : observers) {
        NotificationCenter::getInstance()->addObserver(this, o.handler, o.name);
    }
    department = &departmentOf(EGameKeshiType_Xray);
}

GameForm::~GameForm() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    unschedule(ENG_SCHEDULE_SELECTOR(GameForm::RefreshLoadingBar));
}

bool GameForm::init() {
    if (!Form::init()) {
        return false;
    }
    setName("GameForm");
    Player* current = player();
    if (current == nullptr || current->getCurrRole() == nullptr) {
        logError("GameForm: no player or current role; the treatment cannot be set up");
        return false;
    }
    monsterTotals.fill(0);
    department = &departmentOf(keshi());
    current->setItemNum(department->toolCount);
    if (!setUpDepartment(*department)) {
        return false;
    }
    setUpNextButtons();
    setUpProgressPanel();
    setUpSwitch();
    if (ToolCue* cue = ToolCue::create(items.data(), ITEM_COUNT)) {
        addChild(cue, 2);
    }
    return true;
}

void GameForm::onEnter() {
    Form::onEnter();
}

int GameForm::keshi() const {
    return player() ? player()->getCurrKeshi() : EGameKeshiType_Xray;
}

int GameForm::getMonsterTotal(int itemID) const {
    return validItem(itemID) ? monsterTotals[itemID] : 0;
}

ItemWidget* GameForm::getItem(int itemID) {
    return validItem(itemID) ? &items[itemID] : nullptr;
}

const Item* GameForm::itemRecord(const ItemWidget* item) const {
    return item ? item->getItem() : nullptr;
}

// --- department set-ups ----------------------------------------------------------------------

bool GameForm::setUpDepartment(const Department& d) {
    if (d.ads != ADS_POPUP_LATER) {
        showPlayPopAD(0.5f, false);
    }
    if (!loadLayout(d.layout)) {
        return false;
    }
    if (d.ads == ADS_POPUP_AND_BANNER) {
        KelJni::getInstance()->showBannerAD();
    }
    setUpTips();
    setUpNoteButton(d.noteShown, d.noteTag);
    // Only the X-ray room's layout has the small tray of the tweezers.
    xiaotuopan = Widget::seekByName<ImageView>(layout, "Image_xiaotuopan");
    if (xiaotuopan != nullptr) {
        xiaotuopan->setPosition(Vec2(-xiaotuopan->getContentSize().width, winSize().height / 2));
        xiaotuopan->setVisible(true);
    }
    setUpTray();
    if (!d.trayShown) {
        hide(propPanel);
    }
    setUpTrayTools(propPanel, noteButton, player()->getCurrRole()->*d.trayIds, d.trayCount);
    if (!setUpPatient()) {
        return false;
    }
    setUpMenu();
    for (const Device& device : d.devices) {
        if (device.name != nullptr) {
            setUpDevice(device);
        }
    }
    setUpTouchPanel();
    if (d.fractureView) {
        setUpFractureTray();
        setUpXrayView();
    }
    addMonsters(d.scene, patient, personPanel->convertToNodeSpace(personPanel->getPosition()));
    MonsterList::MonsterTypeMap* ailments = player()->getMonsterList()->getMonsterType(d.scene);
    if (d.countedTool != EGameItemType_None && ailments != nullptr && !ailments->empty()) {
        // The cuff's progress counts the three squeezes of its one ailment.
        monsterTotals[d.countedTool] = d.countedTotal;
    }
    if (d.ads == ADS_POPUP_LATER) {
        scheduleOnce(ENG_SCHEDULE_SELECTOR(GameForm::showGamePopAd), 0.5f);
    }
    return true;
}

// The X-ray room's second tray and record button, for the fracture view.
void GameForm::setUpFractureTray() {
    noteButton1 = Widget::seekByName(layout, "Image_note1");
    if (noteButton1 != nullptr) {
        noteButton1->setVisible(false);
        scalePosition(noteButton1);
        noteButton1->setTouchEnabled(true);
        noteButton1->addTouchEventListener([this](Ref* s, TouchEventType t) { onNoteButtonClicked(s, t); });
        noteButton1->setTag(NOTE_TAG_XRAY_SECOND);
    }
    propPanel1 = Widget::seekByName(layout, "Panel_prop1");
    if (propPanel1 != nullptr) {
        propPanel1->setPosition(Vec2((winSize().width - 640.0f) / 2, propPanel1->getPositionY() * SCALE_H));
        propPanel1->setVisible(false);
        setUpTrayTools(propPanel1, noteButton1, FRACTURE_TRAY, static_cast<int>(FRACTURE_TRAY.size()));
    }
}

void GameForm::setUpXrayView() {
    xrayView = Widget::seekByName(layout, "Image_bg");
    if (xrayView == nullptr) {
        return;
    }
    scalePosition(xrayView);
    xrayView->setVisible(false);
    Widget* holder = Widget::seekByName(xrayView, "Panel_gutou");
    const RoleBone& pose = bonePose(player()->getCurrRoleID());
    items[EGameItemType_Plaster].setShigaoSize(pose.plasterScale * patientScale(), pose.plasterRotation,
                                               pose.plasterMirrored);
    ImageView* bone = holder ? ImageView::create(pose.picture) : nullptr;
    if (bone == nullptr) {
        logError("GameForm: no bone picture %s for the fracture view", pose.picture);
        return;
    }
    bone->setName("Image_bone");
    bone->setFlippedX(pose.flipped);
    bone->setAnchorPoint(Vec2(0, 0));
    bone->setPosition(Vec2(pose.x, 0));
    holder->addChild(bone);
    // The fracture's ailments measure from the view's centre, which the bone picture shares.
    addMonsters(EGameMonsterScene_XrayBone, bone, xrayView->convertToNodeSpace(xrayView->getPosition()));
}

bool GameForm::loadLayout(const char* file) {
    layout = LayoutLoader::load(file);
    if (layout == nullptr) {
        logError("GameForm: the layout %s cannot be loaded", file);
        return false;
    }
    addChild(layout, 1);
    setRootLayout(layout);
    addRoom(layout, -2);
    return true;
}

void GameForm::setUpTips() {
    tipsImage = Widget::seekByName<ImageView>(layout, "Image_tips");
    if (tipsImage != nullptr) {
        tipsImage->setVisible(false);
        scalePosition(tipsImage);
    }
}

// The tag is the only thing that tells the shared click handler which record page to open.
void GameForm::setUpNoteButton(bool visible, int tag) {
    noteButton = Widget::seekByName(layout, "Image_note");
    if (noteButton == nullptr) {
        return;
    }
    noteButton->setVisible(visible);
    noteButton->setTag(tag);
    scalePosition(noteButton);
    noteButton->setTouchEnabled(true);
    noteButton->addTouchEventListener([this](Ref* s, TouchEventType t) { onNoteButtonClicked(s, t); });
}

void GameForm::setUpTray() {
    propPanel = Widget::seekByName(layout, "Panel_prop");
    if (propPanel != nullptr) {
        propPanel->setPosition(Vec2((winSize().width - 640.0f) / 2, propPanel->getPositionY() * SCALE_H));
    }
}

// Slot i of the tray, named "Image_" + i, gets ids[i - 1], and the icon of the same name inside
// the note button becomes that tool's record icon. With a count of 6 and four ids, only Image_1 to
// Image_4 are bound. Icons start hidden and are revealed by RefreshProgressBar(). A null note just
// leaves the tray without icons.
void GameForm::setUpTrayTools(Widget* tray, Widget* note, const std::vector<int>& ids, int count) {
    if (tray == nullptr) {
        return;
    }
    // A role list shorter than the tray, or naming a tool that does not exist, leaves those
    // slots empty instead of reading past the list.
    const int n = std::min<int>(count, static_cast<int>(ids.size()));
    for (int i = 1; i <= n; ++i) {
        const int id = ids[i - 1];
        const std::string name = "Image_" + std::to_string(i);
        ImageView* picture = Widget::seekByName<ImageView>(tray, name);
        if (!validItem(id) || picture == nullptr) {
            logError("GameForm: tray slot %s has no tool (id %d)", name.c_str(), id);
            continue;
        }
        bindTool(picture, id);
        noteIcons[id] = note ? Widget::seekByName<ImageView>(note, name) : nullptr;
        if (noteIcons[id] != nullptr) {
            noteIcons[id]->setVisible(false);
        }
    }
}

// The tag is how onItemTouchListener() gets from a touched picture back to its slot in items.
// Binding a second picture to an id initialises the same slot again, so an id should be bound to
// one picture per department.
void GameForm::bindTool(ImageView* picture, int id) {
    picture->setTouchEnabled(true);
    picture->addTouchEventListener([this](Ref* s, TouchEventType t) { onItemTouchListener(s, t); });
    items[id].init(picture, EGameItemType(id));
    picture->setTag(id);
}

void GameForm::setUpDevice(const Device& row) {
    ImageView* device = Widget::seekByName<ImageView>(layout, row.name);
    if (device == nullptr) {
        logError("GameForm: the layout has no device %s", row.name);
        return;
    }
    device->setPosition(devicePlace(row.place, device));
    device->setVisible(row.shownAtStart);
    bindTool(device, row.tool);
    devices[row.tool] = device;
    if (row.noteIcon != nullptr && noteButton != nullptr) {
        noteIcons[row.tool] = Widget::seekByName<ImageView>(noteButton, row.noteIcon);
        hide(noteIcons[row.tool]);
    }
}

Vec2 GameForm::devicePlace(DevicePlace place, Node* device) const {
    const Size win = winSize();
    const Size size = device->getContentSize();
    switch (place) {
        case PLACE_RIGHT_EDGE:
            return Vec2(win.width, win.height / 2);
        case PLACE_BOTTOM_RIGHT:
            return Vec2(win.width - size.width / 2, 0);
        case PLACE_ABOVE_PATIENT: {
            // Above the patient's head when the screen has room for it there; on a shorter screen at
            // the top right, beside the head, so that it never hides the face with the hair above it.
            const float headTop =
                personPanel ? personPanel->getPositionY() + HEAD_TOP * personPanel->getScale() : 0;
            if (personPanel == nullptr || headTop + size.height <= win.height) {
                return Vec2(personPanel ? personPanel->getPositionX() : win.width / 2,
                            win.height - size.height / 2);
            }
            return Vec2(win.width - size.width / 2 - DEVICE_MARGIN,
                        win.height - size.height / 2 - DEVICE_MARGIN);
        }
        case PLACE_RIGHT_HIGH:
            return Vec2(win.width - size.width / 2, win.height * 0.8f);
        case PLACE_LEFT_MIDDLE:
            break;
    }
    return Vec2(0, win.height / 2);
}

const GameForm::Device* GameForm::deviceRow(int tool) const {
    for (const Device& row : department->devices) {
        if (row.name != nullptr && row.tool == tool) {
            return &row;
        }
    }
    return nullptr;
}

void GameForm::setUpTouchPanel() {
    Widget* touchPanel = Widget::seekByName(layout, "Panel_touch");
    if (touchPanel == nullptr) {
        logError("GameForm: the layout has no Panel_touch; the eyes will not follow the finger");
        return;
    }
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    // The touches must pass on, because the tools lie under the same finger that the eyes follow.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onScreenTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onScreenTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onScreenTouchEnded(touch, event); };
    // A cancelled touch is treated like a released one, so the eyes do not keep following a finger
    // that is gone.
    listener->onTouchCancelled = listener->onTouchEnded;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          touchPanel);
}

// The one part besides the layout that a department cannot do without: false here makes init()
// fail. The later ailments hang from the patient made here, so addMonsters() must run afterwards.
bool GameForm::setUpPatient() {
    personPanel = Widget::seekByName(layout, "Panel_person");
    if (personPanel == nullptr) {
        logError("GameForm: the layout has no Panel_person");
        return false;
    }
    standOnFloor(personPanel);
    patient = PlayerControl::create();
    if (patient == nullptr) {
        logError("GameForm: the patient cannot be made");
        return false;
    }
    personPanel->addChild(patient);
    return true;
}

void GameForm::setUpMenu() {
    menu = MenuControl::create();
    if (menu != nullptr) {
        addChild(menu, 3);
    }
}

// Creates a widget for each record of the scene and files it under the tool that treats it.
// monsterTotals grows here only, while a tool's own list can shrink during play, and that
// difference is the progress. A record whose type is not a valid tool id is still drawn but counts
// for nothing.
void GameForm::addMonsters(EGameMonsterScene scene, Node* parent, const Vec2& offset) {
    MonsterList::MonsterTypeMap* types = player()->getMonsterList()->getMonsterType(scene);
    if (types == nullptr || parent == nullptr) {
        return;
    }
    for (auto& [type, monsters] : *types) {
        for (auto& record : monsters) {
            MonsterWidget* monster = MonsterWidget::create(*record);
            if (monster == nullptr) {
                continue;
            }
            parent->addChild(monster, record->Zorder);
            monster->setPosition(record->Pos + offset);
            if (validItem(type)) {
                items[type].addMonsterWidget(monster);
                ++monsterTotals[type];
            }
        }
    }
}

void GameForm::setUpNextButtons() {
    nextButton = Widget::seekByName(layout, "Button_right");
    if (nextButton != nullptr) {
        nextButton->addTouchEventListener([this](Ref* s, TouchEventType t) { onNextButtonClicked(s, t); });
        scalePosition(nextButton);
        nextButton->setVisible(false);
        if (Armature* ring = player()->getAnimationArmature(ANI_NEXT_RING)) {
            const Size size = nextButton->getContentSize();
            ring->setPosition(Vec2(size.width / 2, size.height / 2));
            nextButton->addChild(ring, 0);
            ring->getAnimation()->play(player()->getAnimationName(ANI_NEXT_RING), -1, -1);
        }
    }
    returnButton = Widget::seekByName(layout, "Button_left");
    if (returnButton != nullptr) {
        returnButton->addTouchEventListener(
            [this](Ref* s, TouchEventType t) { onReturnButtonClicked(s, t); });
        scalePosition(returnButton);
        returnButton->setVisible(false);
    }
}

void GameForm::setUpProgressPanel() {
    progressPanel = Widget::seekByName(layout, "Panel_jindutiao");
    if (progressPanel != nullptr) {
        scalePosition(progressPanel);
        progressTip = Widget::seekByName<ImageView>(progressPanel, "Image_tip");
        progressLabel = Widget::seekByName<Text>(progressPanel, "Label_word");
        Widget* track = Widget::seekByName(progressPanel, "Image_smallbg2");
        progressBar = track ? Widget::seekByName<LoadingBar>(track, "ProgressBar_jindu") : nullptr;
        if (progressBar != nullptr) {
            progressBar->setPercent(0);
        }
    }
    // Started even without a progress panel, because the same timer also reveals the record icons
    // and lets CheckifComplete() open the record.
    schedule(ENG_SCHEDULE_SELECTOR(GameForm::RefreshLoadingBar), PROGRESS_INTERVAL);
    if (progressPanel != nullptr) {
        progressPanel->setVisible(false);
    }
}

void GameForm::setUpSwitch() {
    switchPanel = Widget::seekByName(layout, "Image_switch");
    if (switchPanel == nullptr) {
        logError("GameForm: the layout has no Image_switch; machines cannot be started");
        return;
    }
    scalePosition(switchPanel);
    switchPanel->setVisible(false);
    switchButton = Widget::seekByName(switchPanel, "Image_button");
    switchEnd = Widget::seekByName(switchPanel, "Image_pos");
    if (switchButton == nullptr || switchEnd == nullptr) {
        logError("GameForm: the switch lacks its knob or its end mark");
        // Cleared so that onSwitchTouchMove() gives up at its first test. The hand is not created
        // either, which keeps runHandAnimation() away from the end mark it would read.
        switchButton = nullptr;
        return;
    }
    switchButton->setVisible(true);
    // The knob's rest position is remembered once; dragging, springing back and the hand's path
    // are measured from it.
    switchHome = switchButton->getPosition();
    switchEnd->setVisible(false);
    switchHand = ImageView::create(HAND);
    if (switchHand != nullptr) {
        // The hand sits one hand height below the knob, so the two do not cover each other.
        switchHand->setPosition(Vec2(switchHome.x, switchHome.y - switchHand->getContentSize().height));
        switchHand->setVisible(false);
        switchPanel->addChild(switchHand, 4);
    }
    switchButton->setTouchEnabled(true);
    switchButton->addTouchEventListener([this](Ref* s, TouchEventType t) { onSwitchTouchListener(s, t); });
}

// --- page flows ------------------------------------------------------------------------------

void GameForm::onNextFormCallback(Ref*) {
    if (page < 0 || page >= static_cast<int>(department->pages.size())) {
        finishTreatment();
        return;
    }
    turnPage(department->pages[page]);
    endPage();
}

void GameForm::turnPage(const Page& next) {
    if (next.tray == TRAY_HIDE) {
        hide(propPanel);
        hide(noteButton);
    } else if (next.tray == TRAY_SHOW) {
        show(propPanel);
        show(noteButton);
    }
    if (ImageView* leaving = next.leaving != EGameItemType_None ? devices[next.leaving] : nullptr) {
        if (next.exit == EXIT_HIDE) {
            leaving->setVisible(false);
        } else {
            takeOut(leaving, next.exit == EXIT_RIGHT ? offRight(leaving) : offLeft(leaving));
        }
    }
    bringIn(next.arriving);
    if (next.hintOn != EGameItemType_None) {
        items[next.hintOn].showTips();
    }
    if (next.hintOff != EGameItemType_None) {
        items[next.hintOff].hideTips();
    }
}

void GameForm::bringIn(int tool) {
    const Device* row = deviceRow(tool);
    ImageView* device = row != nullptr ? devices[tool] : nullptr;
    if (device == nullptr) {
        return;
    }
    device->setVisible(true);
    device->runAction(MoveTo::create(DEVICE_MOVE, devicePlace(row->place, device)));
}

void GameForm::takeOut(Node* device, const Vec2& to) {
    device->runAction(MoveTo::create(DEVICE_MOVE, to));
    device->setVisible(false);
}

// The counter moves on only here, after the page's own changes. It tells the next press which step
// to take, and a value other than 0 keeps CheckifComplete() from opening the first record again.
void GameForm::endPage() {
    if (nextButton != nullptr) {
        nextButton->setVisible(false);
    }
    if (menu != nullptr) {
        menu->setVisible(true);
    }
    ++page;
}

void GameForm::finishTreatment() {
    // Removing this form ends its timers and listeners; keep it alive until the handler returns.
    retain();
    // An inside view still open over the screen goes with it, so that nothing keeps playing
    // under the completion popup.
    if (Form* inside = UIManager::getInstance()->findForm(WINDOW_ID_INSIDE)) {
        inside->removeFromParentAndCleanup(true);
    }
    // The popup is added to the running scene and not to this form, so it outlives the removal
    // below.
    Scene* running = Director::getInstance()->getRunningScene();
    if (Form* complete = UIFactory::getInstance()->showCompleteForm()) {
        if (running != nullptr) {
            running->addChild(complete);
        }
    }
    removeFromParentAndCleanup(true);
    // This may destroy the form. Nothing after it, here or in the callers, may touch a member.
    release();
}

// --- touches ---------------------------------------------------------------------------------

void GameForm::onItemTouchListener(Ref* sender, TouchEventType type) {
    const int t = static_cast<Node*>(sender)->getTag();
    if (!validItem(t) || !heldTool.admit(t, type)) {
        return;
    }
    const bool ended = type == TouchEventType::Ended || type == TouchEventType::Canceled;
    if (ended && targetPhase == TARGET_NONE && isTouching && currentItem == &items[t]) {
        // Where the finger lifts counts as the tool's last move: it may still reach an ailment
        // there, and then the end goes where the phase it enters routes it.
        currentItem->ReleaseMove();
    }
    if (targetPhase == TARGET_TRIGGER) {
        if (currentItem == nullptr || t != currentItem->getItemType()) {
            return;
        }
        if (type == TouchEventType::Began) {
            currentItem->TargetBegin();
            isTouching = true;
        } else if (type == TouchEventType::Moved) {
            if (isTouching) {
                currentItem->TargetMove();
            }
        } else if (ended) {
            isTouching = false;
            currentItem->TargetEnd();
            if (patient != nullptr) {
                patient->stopRoleAnimation();
            }
        }
        return;
    }
    if (targetPhase != TARGET_NONE) {
        return;
    }
    currentItem = &items[t];
    progressItem = t;
    if (type == TouchEventType::Began) {
        showTips();
        isTouching = true;
        currentItem->TouchBegin();
        const Item* record = itemRecord(currentItem);
        if (patient != nullptr && record != nullptr) {
            patient->playRoleAnimation(record->RoleAniType);
        }
        SoundManage::getInstance()->playSound(toolTraits(t).isMachine() ? RES_SOUND_ID_MECHINETOUCH
                                                                        : RES_SOUND_ID_ITEMUSE);
    } else if (type == TouchEventType::Moved) {
        if (isTouching) {
            currentItem->TouchMove();
        }
    } else if (ended) {
        hideTips();
        isTouching = false;
        currentItem->TouchEnd();
        if (patient != nullptr) {
            patient->stopRoleAnimation();
        }
    }
}

bool GameForm::onScreenTouchBegan(Touch*, Event*) {
    // Touching the screen anywhere closes an open menu. Returning true is still needed, as
    // otherwise the moves and the release of this touch would not be delivered.
    if (menu != nullptr && menu->isMenuOpen) {
        menu->MenuClose(0.5f);
        menu->isMenuOpen = false;
    }
    return true;
}

void GameForm::onScreenTouchMoved(Touch* touch, Event*) {
    // Measured from where the touch began, not from the last move. A drag of (12, 16) is exactly
    // 20 long and moves the eyes; (10, 10), about 14, does not.
    const Vec2 drag = touch->getLocation() - touch->getStartLocation();
    if (patient != nullptr && drag.length() >= EYE_DRAG) {
        patient->moveRoleEye(drag);
    }
}

void GameForm::onScreenTouchEnded(Touch*, Event*) {
    if (patient != nullptr) {
        // The zero drag is sent directly, since it would not get past the length test in
        // onScreenTouchMoved().
        patient->moveRoleEye(Vec2(0, 0));
    }
}

void GameForm::runRoleAnimation(ERoleExpression expression) {
    if (patient != nullptr) {
        patient->runRoleAnimation(expression);
    }
}

Node* GameForm::getPatientNode() {
    return patient;
}

// --- hints -----------------------------------------------------------------------------------

void GameForm::showTips() {
    const Item* record = itemRecord(currentItem);
    if (record == nullptr) {
        return;
    }
    // "NA" in a record means that the tool has no such picture. The panel is then left as it is,
    // and hideTips() makes the same test so that both treat a tool alike.
    if (progressPanel != nullptr && progressTip != nullptr && record->ProgressTips != "NA") {
        progressPanel->setVisible(true);
        progressTip->loadTexture(record->ProgressTips);
    }
    if (tipsImage != nullptr && record->Tips != "NA") {
        tipsImage->setVisible(true);
        tipsImage->loadTexture(record->Tips);
        tipsImage->setPosition(Vec2(record->TipsPos.x * SCALE_W, record->TipsPos.y * SCALE_H));
        // Swings between 3 and -3 degrees, one round in 0.2 s, until hideTips() stops it. Without
        // that stop each new showing would add another endless action.
        tipsImage->runAction(RepeatForever::create(
            Sequence::create(RotateTo::create(0.1f, 3.0f), RotateTo::create(0.1f, -3.0f))));
    }
    hide(menu);
    hide(returnButton);
}

// Works on currentItem, so it has to run while that still points to the tool whose tips are
// showing. The menu comes back whether or not there is a record, but the return button stays
// hidden.
void GameForm::hideTips() {
    const Item* record = itemRecord(currentItem);
    if (record != nullptr) {
        if (progressPanel != nullptr && record->ProgressTips != "NA") {
            progressPanel->setVisible(false);
        }
        if (tipsImage != nullptr && record->Tips != "NA") {
            tipsImage->setVisible(false);
            tipsImage->stopAllActions();
        }
    }
    show(menu);
}

void GameForm::showItemUserTip(Ref*) {
    const int t = player()->getTipItemID();
    if (validItem(t)) {
        items[t].showTips();
    }
}

void GameForm::hideItemUserTip(Ref*) {
    const int t = player()->getTipItemID();
    if (validItem(t)) {
        items[t].hideTips();
        // Clears the stored id, so that the player no longer names a tool whose tip has been put
        // away.
        player()->setTipItemID(EGameItemType_None);
    }
}

// --- progress and the medical record ---------------------------------------------------------

void GameForm::RefreshLoadingBar(float) {
    RefreshProgressBar(nullptr);
}

void GameForm::RefreshProgressBar(Ref*) {
    CheckifComplete();
    if (toolTraits(progressItem).isMachine()) {
        return;
    }
    Player* current = player();
    for (int id = 0; id < ITEM_COUNT; ++id) {
        ImageView* icon = noteIcons[id];
        if (icon != nullptr && !icon->isVisible() && monsterTotals[id] > 0 &&
            current->getItemUse(id) == EItemUseType_Used) {
            playNoteAction(icon->getParent());
            icon->setVisible(true);
            ToolCue::markDone(items[id].getImage());
        }
    }
    ItemWidget& item = items[progressItem];
    int left = 0;
    if (current->getItemUse(progressItem) != EItemUseType_Used) {
        left = progressItem == EGameItemType_Cuff ? item.GetMonsterDoneNum()
                                                  : static_cast<int>(item.getMonsters().size());
    }
    const int total = monsterTotals[progressItem];
    if (total <= 0) {
        return;
    }
    const int done = total - left;
    const int percent = done * 100 / total;
    if (progressLabel != nullptr) {
        progressLabel->setString(progressText(done, total));
    }
    if (progressBar == nullptr) {
        return;
    }
    progressBar->setPercent(static_cast<float>(percent));
    if (static_cast<float>(percent) != item.getLastPercent()) {
        if (ParticleSystem* sparkle = ParticleSystem::create(PROGRESS_PARTICLE)) {
            const Size bar = progressBar->getContentSize();
            sparkle->setAutoRemoveOnFinish(true);
            sparkle->setPosition(Vec2(bar.width * percent / 100.0f, bar.height / 2));
            progressBar->addChild(sparkle, 10);
        }
        item.setLastPercent(static_cast<float>(percent));
    }
}

void GameForm::playNoteAction(Node* button) {
    if (button == nullptr) {
        return;
    }
    button->runAction(
        Repeat::create(Sequence::create(RotateTo::create(0.1f, 3.0f), RotateTo::create(0.1f, -3.0f)), 6));
    button->removeChildByTag(TAG_NOTE_PARTICLE);
    if (ParticleSystem* sparkle = ParticleSystem::create(NOTE_PARTICLE)) {
        const Size size = button->getContentSize();
        sparkle->setAutoRemoveOnFinish(true);
        sparkle->setPosition(Vec2(size.width / 2, size.height / 2));
        sparkle->setTag(TAG_NOTE_PARTICLE);
        button->addChild(sparkle);
    }
}

void GameForm::CheckifComplete() {
    if (page != 0 || autoNoteShown) {
        return;
    }
    int used = 0;
    for (int id = 0; id < ITEM_COUNT; ++id) {
        used += player()->getItemUse(id) == EItemUseType_Used ? 1 : 0;
    }
    if (department->recordWhenTrayDone && used >= department->trayCount) {
        onNoteButtonClickedCallfunc(department->noteTag);
        autoNoteShown = true;
    }
}

void GameForm::onNoteButtonClicked(Ref* sender, TouchEventType type) {
    auto* button = static_cast<Node*>(sender);
    if (buttonReleased(button, type)) {
        onNoteButtonClickedCallfunc(button->getTag());
    }
}

void GameForm::onNoteButtonClickedCallfunc(int tag) {
    Vec2 from = noteButton ? noteButton->getPosition() : Vec2();
    EGameBingliben type = EGameBingliben_Xray;
    switch (tag) {
        case NOTE_TAG_HECI:
            type = EGameBingliben_Heci;
            break;
        case NOTE_TAG_NEIKE:
            type = EGameBingliben_Neike;
            break;
        case NOTE_TAG_XRAY_SECOND:
            type = EGameBingliben_XrayBone;
            from = noteButton1 ? noteButton1->getPosition() : from;
            break;
        default:
            break;
    }
    showBingliben(type, from);
}

void GameForm::showBingliben(int type, const Vec2& from) {
    if (Form* record = UIFactory::getInstance()->showBinglibenForm(type, from)) {
        if (Scene* scene = Pomerle::getInstance()->getCurrentScene()) {
            scene->addChild(record);
        }
    } else {
        // When no new form is returned, this makes a record that is already open fade in the ticks
        // it does not show yet.
        NotificationCenter::getInstance()->postNotification(NotifyName::updateNoteCompleteTag);
    }
}

void GameForm::onNoteButtonCallback(Ref*) {
    if (department->laterNoteTag != 0) {
        onNoteButtonClickedCallfunc(department->laterNoteTag);
    }
}

// --- machine switch --------------------------------------------------------------------------

void GameForm::ShowSwitchForMachine(Ref*) {
    // From now on touches on the tools are ignored; onSwitchTouchMove() ends this phase when the
    // switch is thrown.
    targetPhase = TARGET_MACHINE;
    show(switchPanel);
    runHandAnimation(true);
}

void GameForm::runHandAnimation(bool on) {
    if (switchHand == nullptr) {
        return;
    }
    // Stops an earlier run first, because the endless action would otherwise be added a second
    // time and the two would pull the hand about.
    switchHand->stopAllActions();
    if (!on) {
        switchHand->setVisible(false);
        return;
    }
    // The path keeps the hand one height below the knob's line: it waits half a second, slides for
    // half a second and jumps back to the start. switchEnd needs no test, as the hand exists only
    // if the end mark was found.
    const float lift = switchHand->getContentSize().height;
    const Vec2 start(switchHome.x, switchHome.y - lift);
    const Vec2 end(switchEnd->getPositionX(), switchEnd->getPositionY() - lift);
    switchHand->setPosition(start);
    switchHand->setVisible(true);
    switchHand->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.5f, end), Place::create(start))));
}

void GameForm::onSwitchTouchListener(Ref*, TouchEventType type) {
    switch (type) {
        case TouchEventType::Began:
            SoundManage::getInstance()->playSound(RES_SOUND_ID_SWITCHBUTTON, true, true);
            break;
        case TouchEventType::Moved:
            onSwitchTouchMove();
            break;
        default:
            SoundManage::getInstance()->stopSound();
            switchButton->stopAllActions();
            switchButton->runAction(MoveTo::create(0.2f, switchHome));
            break;
    }
}

void GameForm::onSwitchTouchMove() {
    // The finger stays down after the switch is thrown; only the first throw of a showing acts.
    if (switchButton == nullptr || switchPanel == nullptr || !switchPanel->isVisible()) {
        return;
    }
    auto* knob = static_cast<Widget*>(switchButton);
    const float x = switchHome.x + (knob->getTouchMovePosition().x - knob->getTouchBeganPosition().x);
    knob->setPosition(
        Vec2(std::clamp(x, switchHome.x, std::max(switchHome.x, switchEnd->getPositionX())), switchHome.y));
    if (!switchThrown()) {
        return;
    }
    switch (toolTraits(currentItem ? currentItem->getItemType() : EGameItemType_None).opens) {
        case SWITCH_INSIDE_VIEW:
            showInsideForm(nullptr);
            break;
        case SWITCH_FRACTURE_VIEW:
            showXrayGuzhe(nullptr);
            break;
        default:
            showPinjieForm(nullptr);
            break;
    }
    targetPhase = TARGET_NONE;
    hide(switchPanel);
    runHandAnimation(false);
    if (currentItem != nullptr) {
        currentItem->TouchEnd();
    }
    if (patient != nullptr) {
        patient->stopRoleAnimation();
    }
}

bool GameForm::switchThrown() const {
    const Vec2 corner = switchButton->convertToWorldSpace(Vec2(0, 0));
    const Size end = switchEnd->getContentSize();
    const Vec2 endLow = switchEnd->convertToWorldSpace(Vec2(0, 0));
    const Vec2 endHigh = switchEnd->convertToWorldSpace(Vec2(end.width, end.height));
    const Rect endRect(std::min(endLow.x, endHigh.x), std::min(endLow.y, endHigh.y),
                       std::abs(endHigh.x - endLow.x), std::abs(endHigh.y - endLow.y));
    return Rect(corner.x, corner.y, 5, 5).intersectsRect(endRect);
}

void GameForm::showInsideForm(Ref*) {
    // The view of the machine in hand, or the microscope's.
    const int tool = currentDeviceOpening(SWITCH_INSIDE_VIEW);
    const int id = tool != EGameItemType_None ? tool : EGameItemType_Microscope;
    // The view starts the progress timer again when it is left.
    unschedule(ENG_SCHEDULE_SELECTOR(GameForm::RefreshLoadingBar));
    Form* inside = UIFactory::getInstance()->showInsideForm(id);
    Scene* scene = Pomerle::getInstance()->getCurrentScene();
    if (inside != nullptr && scene != nullptr) {
        scene->addChild(inside);
    } else {
        // No view opened, so none will restart the timer: keep the progress going.
        setScheduleforLoadingBar(nullptr);
    }
}

void GameForm::showPinjieForm(Ref*) {
    // The puzzle of the machine in hand, which leaves the screen; or the splicer's.
    const int tool = currentDeviceOpening(SWITCH_PUZZLE);
    const int id = tool != EGameItemType_None ? tool : EGameItemType_Splicer;
    if (tool != EGameItemType_None) {
        hide(devices[tool]);
    }
    if (Form* puzzle = UIFactory::getInstance()->showPinjieForm(id)) {
        if (Scene* scene = Pomerle::getInstance()->getCurrentScene()) {
            scene->addChild(puzzle);
        }
    }
}

int GameForm::currentDeviceOpening(ToolSwitch opens) const {
    const int tool =
        currentItem != nullptr ? static_cast<int>(currentItem->getItemType()) : EGameItemType_None;
    return deviceRow(tool) != nullptr && toolTraits(tool).opens == opens ? tool : EGameItemType_None;
}

void GameForm::setScheduleforLoadingBar(Ref*) {
    // Brings back the timer that showInsideForm() stopped; also reached by notification.
    schedule(ENG_SCHEDULE_SELECTOR(GameForm::RefreshLoadingBar), PROGRESS_INTERVAL);
}

// --- the X-ray fracture view -----------------------------------------------------------------

void GameForm::showXrayGuzhe(Ref*) {
    hide(devices[EGameItemType_XrayMachine]);
    show(propPanel1);
    show(noteButton1);
    show(xrayView);
    hide(returnButton);
    hide(nextButton);
}

void GameForm::hideXrayGuzhe(Ref*) {
    if (xrayView != nullptr) {
        // Moves the view out by its own width beyond the right edge: on a window 640 wide a view
        // 500 wide ends at x 1140. Its tray and note button stay.
        const float w = xrayView->getContentSize().width;
        xrayView->runAction(MoveTo::create(2.0f, Vec2(winSize().width + w, xrayView->getPositionY())));
    }
}

// --- clock -----------------------------------------------------------------------------------

void GameForm::showTimeAni() {
    if (clock == nullptr) {
        clock = player()->getAnimationArmature(ANI_CLOCK);
        if (clock == nullptr) {
            return;
        }
        const Size visible = Director::getInstance()->getVisibleSize();
        clock->setName("Clock");
        clock->setPosition(Vec2(visible.width * 0.3f, visible.height * 0.7f));
        addChild(clock, 10);
        clock->getAnimation()->setMovementEventCallFunc(
            [this](Armature* a, MovementEventType type, const std::string& name) {
                onClockMovement(a, type, name);
            });
        clock->getAnimation()->setFrameEventCallFunc(
            [this](Bone* b, const std::string& e, int o, int c) { onClockFrameEvent(b, e, o, c); });
    }
    clock->setVisible(true);
    clock->getAnimation()->play(player()->getAnimationName(ANI_CLOCK), -1, -1);
    SoundManage::getInstance()->playSound(RES_SOUND_ID_TIME, true, true);
}

void GameForm::onClockFrameEvent(Bone*, const std::string& event, int, int) {
    // The animation itself says when time is up, through a frame event named "time"; the running
    // sound has to stop before the ringing starts.
    if (event == "time") {
        SoundManage::getInstance()->stopSound();
        SoundManage::getInstance()->playSound(RES_SOUND_ID_NAOLING);
    }
}

void GameForm::onClockMovement(Armature*, MovementEventType type, const std::string&) {
    // Other movement events are ignored, so the tools stay locked until the animation has run to
    // its end.
    if (type != MovementEventType::Complete || currentItem == nullptr) {
        return;
    }
    // This is where a wait begun by onItemTargerStop(), onItemTargerMax() or bandAidCallback()
    // ends: the tools can be picked up again, and hiding the clock makes clockRunning() false.
    targetPhase = TARGET_NONE;
    hideTips();
    clock->getAnimation()->stop();
    clock->setVisible(false);
}

bool GameForm::clockRunning() const {
    return clock != nullptr && clock->isVisible();
}

// --- notifications from the tools, the ailments and the popups -------------------------------

void GameForm::onItemTargerTrigger(Ref*) {
    targetPhase = TARGET_TRIGGER;
}

void GameForm::onItemTargerRelease(Ref*) {
    // While the clock runs the tools wait for it: its end gives them back to the child.
    if (!clockRunning()) {
        targetPhase = TARGET_NONE;
    }
    hideTips();
    if (patient != nullptr) {
        patient->stopRoleAnimation();
    }
}

void GameForm::onItemBandAid(Ref*) {
    if (currentItem != nullptr) {
        currentItem->moveChuangketie();
    }
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    // Locks the tools while the chooser is open. The SetBandAidImg notification continues in
    // bandAidCallback(), which relies on currentItem still being the same tool.
    targetPhase = TARGET_MAX;
    if (Form* chooser = UIFactory::getInstance()->showBandAidForm()) {
        if (Scene* scene = Pomerle::getInstance()->getCurrentScene()) {
            scene->addChild(chooser);
        }
    }
}

void GameForm::onItemTargerStop(Ref*) {
    targetPhase = TARGET_STOP;
    if (currentItem != nullptr && currentItem->getItemType() == EGameItemType_Plaster) {
        showTimeAni();
    }
}

void GameForm::onItemTargerMax(Ref*) {
    targetPhase = TARGET_MAX;
    if (currentItem != nullptr && currentItem->getItemType() == EGameItemType_Plaster) {
        showTimeAni();
    }
}

void GameForm::bandAidCallback(Ref*) {
    // Stays locked after the choice as well: the clock started at the end of this method is what
    // releases the tools.
    targetPhase = TARGET_MAX;
    if (currentItem == nullptr) {
        return;
    }
    currentItem->bandAidEnd();
    if (patient != nullptr) {
        patient->stopRoleAnimation();
    }
    SoundManage::getInstance()->playSound(RES_SOUND_ID_CHUANGKETIE);
    showTimeAni();
}

void GameForm::moveUpCallback(Ref*) {
    // Released before moveUp(), so that a phase the tool sets while moving up is not overwritten
    // here.
    targetPhase = TARGET_NONE;
    if (currentItem != nullptr) {
        currentItem->moveUp();
        hideTips();
    }
}

void GameForm::jiguangComplete(Ref*) {
    targetPhase = TARGET_NONE;
}

void GameForm::ShowBengdaiForJiandao(Ref*) {
    const std::size_t left = items[EGameItemType_Scissors].getMonsters().size();
    const char* picture = left == 1   ? "Ani_prop_shabu_up06.png"
                          : left == 2 ? "Ani_prop_shabu_up05.png"
                                      : "Ani_prop_shabu_up02.png";
    for (MonsterWidget* bandage : items[EGameItemType_Bandage].getMonsters()) {
        if (ImageView* image = bandage->getPicture()) {
            image->loadTexture(picture);
            image->setVisible(true);
        }
    }
}

// --- completion ------------------------------------------------------------------------------

void GameForm::playFinishEffects() {
    // Expects a next button; both callers test for it first.
    nextButton->setVisible(true);
    SoundManage::getInstance()->playSound(RES_SOUND_ID_MENU_COMPLETE);
    // Replaces confetti from an earlier page instead of adding to it.
    removeChildByTag(TAG_FINISH_PARTICLE);
    if (ParticleSystem* confetti = ParticleSystem::create(FINISH_PARTICLE)) {
        confetti->setTag(TAG_FINISH_PARTICLE);
        confetti->setPosition(Vec2(DESIGN_W / 2, 0));
        addChild(confetti, 11);
    }
}

void GameForm::playCompleteAction(Ref*) {
    // A visible next button means that completion has already been announced, so a repeated
    // notification neither replays the effects nor restarts the countdown.
    if (nextButton == nullptr || nextButton->isVisible()) {
        return;
    }
    playFinishEffects();
    // Ends the treatment by itself after three seconds. Pressing next on the last page finishes
    // sooner, and the timer then goes with the form.
    schedule(ENG_SCHEDULE_SELECTOR(GameForm::showCompleteForm), COMPLETE_DELAY);
}

void GameForm::playYiZuCompleteAction(Ref*) {
    if (nextButton == nullptr || nextButton->isVisible()) {
        return;
    }
    // Unlike playCompleteAction() this starts no countdown: the child has to press next, because
    // machines still follow.
    playFinishEffects();
}

void GameForm::showCompleteForm(float) {
    // The timer repeats, so it is removed before finishTreatment(), after which the form may no
    // longer exist.
    unschedule(ENG_SCHEDULE_SELECTOR(GameForm::showCompleteForm));
    finishTreatment();
}

void GameForm::onNextButtonClicked(Ref* sender, TouchEventType type) {
    if (buttonReleased(static_cast<Node*>(sender), type)) {
        showPlayPopAD(0.5f, false);
        onNextFormCallback(nullptr);
    }
}

// The return button is hidden for the whole treatment: there is no page back.
void GameForm::onReturnButtonClicked(Ref*, TouchEventType) {}

void GameForm::showGamePopAd(float) {
    KelJni::getInstance()->showPopAD();
}

// --- small tray and photo --------------------------------------------------------------------

void GameForm::onXiaotuopanAction(bool show) {
    if (xiaotuopan == nullptr) {
        return;
    }
    const float w = xiaotuopan->getContentSize().width;
    const float h = winSize().height;
    xiaotuopan->stopAllActions();
    xiaotuopan->runAction(show ? MoveTo::create(0.2f, Vec2(w / 2, h / 2))
                               : MoveTo::create(0.1f, Vec2(-2 * w, h / 2)));
}

RenderTexture* GameForm::getPictureRender() {
    const Size win = winSize();
    RenderTexture* picture =
        RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height), PixelFormat::RGB565);
    if (picture == nullptr || layout == nullptr) {
        return picture;
    }
    picture->setPosition(Vec2(win.width / 2, win.height / 2));
    picture->begin();
    picture->render(layout);
    if (patient != nullptr && player()->getCurrRoleID() == EGameRoleType_Negro) {
        // The patient drawn once more, where it stands on the screen.
        const Vec2 local = patient->getPosition();
        patient->setPosition(personPanel->convertToWorldSpace(local));
        picture->render(patient);
        patient->setPosition(local);
    }
    picture->end();
    return picture;
}
