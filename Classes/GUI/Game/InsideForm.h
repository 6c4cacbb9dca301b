#pragma once

#include "Entity/GameTypes.h"
#include "GUI/Form.h"
#include "GUI/Game/HeldTool.h"
#include "GUI/Game/ItemWidget.h"
#include "ui/Widget.h"

namespace eng {
class ImageView;
class LoadingBar;
class Text;
}  // namespace eng

// The zoomed-in view a machine's switch opens over the treatment screen: the cells (X-ray room),
// the lung or the heart (internal medicine), the brain (MRI). It has its own tray of tools, its own
// ailments (the germs move round their triangles), progress panel and record button; once every
// tool is used the record opens by itself, and its closing shows the next button, which leaves.
class InsideForm : public Form {
public:
    static constexpr int TARGET_NONE = 0;
    static constexpr int TARGET_TRIGGER = 1;
    // One view: its layout, background, note tag, ailment scene, moving tool and tools in tray order.
    struct SetUp;

    explicit InsideForm(EGameItemType insideType);
    ~InsideForm() override;

    // Fails (nothing is shown) for a department and machine that have no view, or a missing layout.
    bool init() override;

    bool Xray_Xibao_init();
    bool Neike_Lung_init();
    bool Neike_Heart_init();
    bool Heci_Brain_init();

    void onItemTouchListener(eng::Ref* sender, eng::TouchEventType type);
    void onNoteButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onNextButtonClicked(eng::Ref* sender, eng::TouchEventType type);

    void RefreshLoadingBar(float dt);
    void RefreshProgressBar_inside(eng::Ref* object);
    void CheckifComplete();
    bool getCurrentlevelItemUse() const;
    void onNoteButtonClickedCallfunc(int tag);
    void playNoteAction(eng::Widget* button);
    void showTips();
    void hideTips();
    void playCompleteAction(eng::Ref* sender);

    // Observers.
    void onItemTargerTrigger(eng::Ref* object);
    void onItemTargerRelease(eng::Ref* object);
    void showItemUserTip(eng::Ref* object);
    void hideItemUserTip(eng::Ref* object);

    int getTargetPhase() const { return targetPhase; }
    ItemWidget& getItem(int id) { return items[id]; }

private:
    bool initView(const SetUp& view);
    void initTools(const SetUp& view);
    void addDim(eng::Node* view);
    void initMonsters(const SetUp& view, eng::Widget* background);
    void initNextButton();
    void initProgressPanel();
    static bool validItem(int id) { return id >= 0 && id < EGameItemType_Count; }

    eng::Widget* layout = nullptr;  // non-owning, like every widget below: the form's own
    ItemWidget items[EGameItemType_Count];
    ItemWidget* currentItem = nullptr;
    int targetPhase = TARGET_NONE;
    eng::Widget* noteButton = nullptr;
    eng::ImageView* tipsImage = nullptr;
    eng::Widget* noteIcons[EGameItemType_Count] = {};
    eng::Widget* nextButton = nullptr;
    EGameItemType insideType;
    const SetUp* view = nullptr;
    eng::Widget* progressPanel = nullptr;
    eng::ImageView* progressTip = nullptr;
    eng::Text* progressLabel = nullptr;
    eng::LoadingBar* progressBar = nullptr;
    int monsterTotals[EGameItemType_Count] = {};
    int progressItem = 0;
    bool autoNoteShown = false;
    int noteTarget = -1;
    HeldTool heldTool;
};
