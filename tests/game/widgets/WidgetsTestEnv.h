#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "../../support/Finger.h"
#include "../treatment/ContentTestEnv.h"
#include "Common/SoundMapping.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/MonsterList.h"
#include "GUI/Game/ItemHost.h"
#include "GUI/Game/ItemWidget.h"
#include "GUI/Game/MonsterWidget.h"
#include "GUI/NotifyName.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "core/NotificationCenter.h"
#include "ui/ImageView.h"

// A treatment screen reduced to what tools and ailments meet: a tray of tool pictures at the
// bottom, a patient node with the ailments, the small tray, and the touch routing by target
// phase that the real screen does (phase 0 routes to TouchBegin/Move/End of the touched tool,
// phase 1 to TargetBegin/Move/End of the anchored one, the others drop tool touches). It records
// every notification the widgets post and every expression the patient is asked for.
class TreatmentBench : public Form, public ItemHost {
public:
    static TreatmentBench* create() { return eng::createInitialized<TreatmentBench>(); }

    TreatmentBench() : Form(WINDOW_ID_GAME) {
        const std::pair<const char*, int> phases[] = {
            {NotifyName::ItemTargetNormal, 0},
            {NotifyName::ItemMoveUP, 0},
            {NotifyName::ItemTargetNormalXianweijing, 0},
            {NotifyName::ItemTargetTrigger, 1},
            {NotifyName::ItemTargetTriggerXianweijing, 1},
            {NotifyName::ShowSwitchForMachine, 2},
            {NotifyName::ItemTargetStop, 3},
            {NotifyName::ItemTargetMax, 4},
            {NotifyName::ItemTargetBandAid, 4},
            {NotifyName::SetBandAidImg, 4},
        };
        auto* centre = eng::NotificationCenter::getInstance();
        for (const auto& [name, value] : phases) {
            const std::string channel = name;
            const int phase = value;
            centre->addObserver(
                this, [this, channel, phase](eng::Ref*) { onPhase(channel, phase); }, channel);
        }
        for (const char* name :
             {NotifyName::showItemTips, NotifyName::hideItemTips, NotifyName::showItemTipsXianweijing,
              NotifyName::hideItemTipsXianweijing, NotifyName::hideXrayGuzhe,
              NotifyName::ShowBengdaiForJiandao, NotifyName::onNoteButtonCallback}) {
            const std::string channel = name;
            centre->addObserver(
                this, [this, channel](eng::Ref*) { onHint(channel); }, channel);
        }
    }

    ~TreatmentBench() override { eng::NotificationCenter::getInstance()->removeAllObservers(this); }

    bool init() override {
        if (!Form::init()) {
            return false;
        }
        trayPanel = eng::Node::create();
        addChild(trayPanel, 2);
        patient = eng::Node::create();
        patient->setPosition(eng::Vec2(320, 560));
        addChild(patient, 1);
        smallTray = eng::ImageView::create("ail_patch.png");
        smallTray->setPosition(eng::Vec2(520, 300));
        smallTray->setVisible(false);
        addChild(smallTray, 1);
        return true;
    }

    // --- ItemHost ---
    void onXiaotuopanAction(bool show) override {
        smallTray->setVisible(show);
        trayMoves.push_back(show);
    }
    eng::ImageView* getXiaotuopan() override { return smallTray; }
    void runRoleAnimation(ERoleExpression expression) override { expressions.push_back(expression); }
    eng::Node* getPatientNode() override { return patient; }

    // A tool's picture on the tray at `home` (world units), routed like the real screen's.
    ItemWidget& addTool(int id, const eng::Vec2& home = eng::Vec2(100, 120)) {
        eng::ImageView* picture = eng::ImageView::create();
        picture->setPosition(home);
        picture->setTag(id);
        picture->setTouchEnabled(true);
        picture->addTouchEventListener(
            [this](eng::Ref* sender, eng::TouchEventType type) { route(sender, type); });
        trayPanel->addChild(picture, 1);
        items[id].init(picture, static_cast<EGameItemType>(id));
        return items[id];
    }

    // An ailment on the patient at `pos` (patient space), given to the tool of its type.
    MonsterWidget* addMonster(const Monster& record, const eng::Vec2& pos) {
        MonsterWidget* widget = MonsterWidget::create(record);
        widget->setPosition(pos);
        patient->addChild(widget, record.Zorder);
        if (const int type = record.Type; type >= 0 && type < EGameItemType_Count) {
            items[type].addMonsterWidget(widget);
        }
        return widget;
    }

    bool posted(const std::string& name) const { return std::count(notes.begin(), notes.end(), name) > 0; }
    int postedCount(const std::string& name) const {
        return static_cast<int>(std::count(notes.begin(), notes.end(), name));
    }

    std::array<ItemWidget, EGameItemType_Count> items;
    eng::Node* trayPanel = nullptr;
    eng::Node* patient = nullptr;
    eng::ImageView* smallTray = nullptr;
    ItemWidget* current = nullptr;
    int phase = 0;
    bool touching = false;
    std::vector<std::string> notes;
    std::vector<bool> trayMoves;
    std::vector<ERoleExpression> expressions;

private:
    void onPhase(const std::string& channel, int value) {
        notes.push_back(channel);
        phase = value;
        if (current == nullptr) {
            return;
        }
        if (channel == NotifyName::ItemMoveUP) {
            current->moveUp();
        } else if (channel == NotifyName::ItemTargetBandAid) {
            current->moveChuangketie();
        } else if (channel == NotifyName::SetBandAidImg) {
            current->bandAidEnd();
        }
    }

    void onHint(const std::string& channel) {
        notes.push_back(channel);
        const int tip = EntityMgr::getInstance()->getPlayer()->getTipItemID();
        if (tip < 0 || tip >= EGameItemType_Count) {
            return;
        }
        if (channel == NotifyName::showItemTips || channel == NotifyName::showItemTipsXianweijing) {
            items[tip].showTips();
        } else if (channel == NotifyName::hideItemTips || channel == NotifyName::hideItemTipsXianweijing) {
            items[tip].hideTips();
        }
    }

    void route(eng::Ref* sender, eng::TouchEventType type) {
        const int id = static_cast<eng::Node*>(sender)->getTag();
        const bool ends = type == eng::TouchEventType::Ended || type == eng::TouchEventType::Canceled;
        if (phase == 1) {
            if (current == nullptr || id != current->getItemType()) {
                return;
            }
            if (type == eng::TouchEventType::Began) {
                touching = true;
                current->TargetBegin();
            } else if (type == eng::TouchEventType::Moved && touching) {
                current->TargetMove();
            } else if (ends) {
                touching = false;
                current->TargetEnd();
            }
        } else if (phase == 0) {
            current = &items[id];
            if (type == eng::TouchEventType::Began) {
                touching = true;
                current->TouchBegin();
            } else if (type == eng::TouchEventType::Moved && touching) {
                current->TouchMove();
            } else if (ends) {
                touching = false;
                current->ReleaseMove();
                if (phase == 0) {
                    current->TouchEnd();
                } else if (phase == 1) {
                    current->TargetEnd();
                }
            }
        }
    }
};

// The bench in the running scene, on the game's real content (tools, animations, pictures,
// sounds), with role 0 playing and no tool used.
class WidgetsTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        player()->initUseArr(EItemUseType_NotUsed);
        player()->setItemNum(EGameItemType_Count);
        bench = TreatmentBench::create();
        scene->addChild(bench);
        recorder->clear();
    }

    static Monster record(int type, int doneNum, int id = 1, const char* picture = "ail_spot.png",
                          int aniID = 0, int flag = 0) {
        Monster m;
        m.SceneID = EGameMonsterScene_XrayPatient;
        m.Type = static_cast<EGameMonsterType>(type);
        m.ID = id;
        m.Picture = picture;
        m.Visible = true;
        m.DoneNum = doneNum;
        m.Flag = flag;
        m.AniID = aniID;
        m.Zorder = 5;
        return m;
    }

    static Item* itemRecord(int id) { return player()->getItemList()->getItemByID(id); }

    // --- the finger, through the view's touch entry points (one frame each) ---
    static void touch(testsupport::Touch phase, const eng::Vec2& world) {
        testsupport::touch(phase, world);
        step();
    }
    void press(const eng::Vec2& at) {
        finger = at;
        touch(testsupport::Touch::Down, at);
    }
    void moveFinger(const eng::Vec2& to) {
        finger = to;
        touch(testsupport::Touch::Move, to);
    }
    void lift() { touch(testsupport::Touch::Up, finger); }

    static eng::Vec2 worldCentre(const eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    }
    static eng::Vec2 worldPoint(const eng::Node* node) { return node->convertToWorldSpace(eng::Vec2::ZERO); }

    // Picks the tool up and drags it so that its working area lies on the ailment (the tool's
    // ConfigPos is the offset of the picture's centre from the working area's), then moves once
    // more on the spot; the finger stays down.
    void dragOnto(ItemWidget& tool, const MonsterWidget* monster, const eng::Vec2& offset = eng::Vec2::ZERO) {
        dragTo(tool, worldPoint(monster) + tool.getItem()->ConfigPos + offset);
    }
    void dragTo(ItemWidget& tool, const eng::Vec2& end, int steps = 8) {
        const eng::Vec2 start = worldCentre(tool.getImage());
        press(start);
        for (int i = 1; i <= steps; ++i) {
            moveFinger(start + (end - start) * (static_cast<float>(i) / steps));
        }
        moveFinger(end);
    }
    // The finger, still down, glides on to `end`.
    void glide(const eng::Vec2& end, int steps = 4) {
        const eng::Vec2 start = finger;
        for (int i = 1; i <= steps; ++i) {
            moveFinger(start + (end - start) * (static_cast<float>(i) / steps));
        }
        moveFinger(end);
    }
    // Touches the (anchored) tool's picture where it is now.
    void tapTool(const ItemWidget& tool) {
        press(worldCentre(tool.getImage()));
        lift();
    }

    // Effects played since the last clear, by sound.
    int played(RES_SOUND_ID id) const {
        int n = 0;
        for (const auto& call : recorder->callsOf("playEffect")) {
            n += call.path.find(SoundMapping::getSoundPath(id)) != std::string::npos;
        }
        return n;
    }

    // The arrow hint of tools 6-8 and 12-14: the picture's sibling image.
    eng::ImageView* arrowOf(const ItemWidget& tool) const {
        for (eng::Node* child : bench->trayPanel->getChildren()) {
            auto* image = dynamic_cast<eng::ImageView*>(child);
            if (image != nullptr && image != tool.getImage()) {
                return image;
            }
        }
        return nullptr;
    }

    static std::string movementOf(const ItemWidget& tool) {
        return tool.getArmature() ? tool.getArmature()->getAnimation()->getCurrentMovementID()
                                  : std::string();
    }

    TreatmentBench* bench = nullptr;
    eng::Vec2 finger;
};
