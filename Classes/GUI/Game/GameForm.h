#pragma once

#include <array>
#include <string>
#include <vector>

#include "Entity/GameTypes.h"
#include "GUI/Form.h"
#include "GUI/Game/HeldTool.h"
#include "GUI/Game/ItemHost.h"
#include "GUI/Game/ItemWidget.h"
#include "core/Vec2.h"
#include "ui/Widget.h"

namespace eng {
class Armature;
class Bone;
class Event;
class ImageView;
class LoadingBar;
class Text;
class Touch;
enum class MovementEventType;
}  // namespace eng

class MenuControl;
class PlayerControl;
enum DevicePlace : int;

// What a touch on a tool's picture does.
enum ETargetPhase : int {
    TARGET_NONE = 0,     // it goes to the touched tool
    TARGET_TRIGGER = 1,  // only the anchored tool's own picture reacts
    TARGET_MACHINE = 2,  // ignored: the machine switch takes over
    TARGET_STOP = 3,     // ignored while a tool acts on its own
    TARGET_MAX = 4,      // ignored while a tool acts on its own or the band-aid chooser is open
};

// The treatment screen of one department (X-ray room, internal medicine or MRI), played in four
// pages: the tools of the tray on the patient, then one machine per page brought in by the next
// button, each opening a zoomed-in view, a puzzle or the X-ray fracture view through its switch.
// The screen routes the tools' touches, shows what the tool in hand has still to do, ticks the
// medical-record buttons, opens the record when a step is done and ends with the completion popup.
class GameForm : public Form, public ItemHost {
public:
    static constexpr int ITEM_COUNT = EGameItemType_Count;

    GameForm();
    ~GameForm() override;

    bool init() override;
    void onEnter() override;

    // The tools: the small tray and the patient.
    void onXiaotuopanAction(bool show) override;
    eng::ImageView* getXiaotuopan() override { return xiaotuopan; }
    void runRoleAnimation(ERoleExpression expression) override;
    eng::Node* getPatientNode() override;

    // The screen as the photo takes it (RGB565).
    eng::RenderTexture* getPictureRender() override;

    // The next page of the department, from the next button or a finished inside view or puzzle.
    void onNextFormCallback(eng::Ref* sender);

    // Read by tests and scripts.
    ETargetPhase getTargetPhase() const { return targetPhase; }
    int getPage() const { return page; }
    int getMonsterTotal(int itemID) const;
    ItemWidget* getItem(int itemID);
    PlayerControl* getPatient() const { return patient; }
    MenuControl* getMenu() const { return menu; }
    eng::Node* getPersonPanel() const { return personPanel; }

    // One row of the department table (GameForm.cpp): its layout, tray, record, ailments,
    // machines and the pages the next button turns.
    struct Department;
    struct Device;
    struct Page;

private:
    using Handler = void (GameForm::*)(eng::Ref*);

    bool setUpDepartment(const Department& d);
    void turnPage(const Page& next);

    // Steps the departments share; the layout parts that must exist make them return false.
    bool loadLayout(const char* file);
    void setUpTips();
    void setUpNoteButton(bool visible, int tag);
    void setUpTray();
    void setUpTrayTools(eng::Widget* tray, eng::Widget* note, const std::vector<int>& ids, int count);
    void setUpTouchPanel();
    bool setUpPatient();
    void setUpMenu();
    void addMonsters(EGameMonsterScene scene, eng::Node* parent, const eng::Vec2& offset);
    // A layout picture becomes tool `id`: its touches are routed, its tag is the id.
    void bindTool(eng::ImageView* picture, int id);
    void setUpDevice(const Device& row);
    void setUpFractureTray();
    void setUpXrayView();
    void setUpNextButtons();
    void setUpProgressPanel();
    void setUpSwitch();

    eng::Vec2 devicePlace(DevicePlace place, eng::Node* device) const;
    // The department's row of the machine `tool`, or nullptr.
    const Device* deviceRow(int tool) const;
    // The machine in hand when it is this department's and its switch opens `opens`; else None.
    int currentDeviceOpening(ToolSwitch opens) const;
    void bringIn(int tool);
    void takeOut(eng::Node* device, const eng::Vec2& to);
    void endPage();

    // Tool touches and screen touches.
    void onItemTouchListener(eng::Ref* sender, eng::TouchEventType type);
    bool onScreenTouchBegan(eng::Touch* touch, eng::Event* event);
    void onScreenTouchMoved(eng::Touch* touch, eng::Event* event);
    void onScreenTouchEnded(eng::Touch* touch, eng::Event* event);

    // The hint of the tool in hand.
    void showTips();
    void hideTips();

    // Progress of the tool in hand and the record's ticks.
    void RefreshLoadingBar(float dt);
    void playNoteAction(eng::Node* button);
    void CheckifComplete();
    void onNoteButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onNoteButtonClickedCallfunc(int tag);
    void showBingliben(int type, const eng::Vec2& from);

    // The machine switch.
    void runHandAnimation(bool on);
    void onSwitchTouchListener(eng::Ref* sender, eng::TouchEventType type);
    void onSwitchTouchMove();
    bool switchThrown() const;

    // The clock of the plaster and the band-aid.
    void showTimeAni();
    void onClockMovement(eng::Armature* armature, eng::MovementEventType type, const std::string& name);
    void onClockFrameEvent(eng::Bone* bone, const std::string& event, int originFrame, int currentFrame);
    bool clockRunning() const;

    void onNextButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onReturnButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void showCompleteForm(float dt);
    void showGamePopAd(float dt);
    // The completion popup on the running scene, then this screen goes.
    void finishTreatment();
    void playFinishEffects();

    // Observers.
    void onItemTargerTrigger(eng::Ref*);
    void onItemTargerRelease(eng::Ref*);
    void onItemBandAid(eng::Ref*);
    void onItemTargerStop(eng::Ref*);
    void onItemTargerMax(eng::Ref*);
    void bandAidCallback(eng::Ref*);
    void moveUpCallback(eng::Ref*);
    void playCompleteAction(eng::Ref*);
    void playYiZuCompleteAction(eng::Ref*);
    void jiguangComplete(eng::Ref*);
    void setScheduleforLoadingBar(eng::Ref*);
    void showInsideForm(eng::Ref*);
    void showPinjieForm(eng::Ref*);
    void showItemUserTip(eng::Ref*);
    void hideItemUserTip(eng::Ref*);
    void showXrayGuzhe(eng::Ref*);
    void hideXrayGuzhe(eng::Ref*);
    void ShowBengdaiForJiandao(eng::Ref*);
    void ShowSwitchForMachine(eng::Ref*);
    void RefreshProgressBar(eng::Ref*);
    void onNoteButtonCallback(eng::Ref*);

    int keshi() const;
    const Item* itemRecord(const ItemWidget* item) const;

    std::array<ItemWidget, ITEM_COUNT> items;
    std::array<eng::ImageView*, ITEM_COUNT> noteIcons{};  // non-owning, like every node below
    std::array<int, ITEM_COUNT> monsterTotals{};
    int progressItem = 0;
    ItemWidget* currentItem = nullptr;
    ETargetPhase targetPhase = TARGET_NONE;
    bool isTouching = false;
    HeldTool heldTool;
    int page = 0;
    bool autoNoteShown = false;

    eng::Widget* layout = nullptr;
    MenuControl* menu = nullptr;
    PlayerControl* patient = nullptr;
    eng::Widget* personPanel = nullptr;
    eng::Widget* propPanel = nullptr;
    eng::Widget* noteButton = nullptr;
    eng::ImageView* tipsImage = nullptr;
    eng::ImageView* xiaotuopan = nullptr;
    eng::Widget* nextButton = nullptr;
    eng::Widget* returnButton = nullptr;
    eng::Widget* progressPanel = nullptr;
    eng::ImageView* progressTip = nullptr;
    eng::Text* progressLabel = nullptr;
    eng::LoadingBar* progressBar = nullptr;
    eng::Widget* switchPanel = nullptr;
    eng::Widget* switchButton = nullptr;
    eng::Widget* switchEnd = nullptr;
    eng::ImageView* switchHand = nullptr;
    eng::Vec2 switchHome;
    eng::Armature* clock = nullptr;

    const Department* department = nullptr;
    std::array<eng::ImageView*, ITEM_COUNT> devices{};  // the machines' pictures, by tool id
    // X-ray room.
    eng::Widget* propPanel1 = nullptr;
    eng::Widget* noteButton1 = nullptr;
    eng::Widget* xrayView = nullptr;
};
