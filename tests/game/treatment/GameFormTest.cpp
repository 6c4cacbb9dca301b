#include <functional>

#include "../../support/Finger.h"
#include "ContentTestEnv.h"
#include "Entity/Item.h"
#include "Entity/Role.h"
#include "GUI/DrawForm.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/InsideForm.h"
#include "GUI/Game/MonsterWidget.h"
#include "GUI/Game/PlayerControl.h"
#include "GUI/Game/ToolCue.h"
#include "GUI/NotifyName.h"
#include "anim/Armature.h"
#include "core/NotificationCenter.h"
#include "render/RenderTexture.h"
#include "render/Sprite.h"
#include "ui/ImageView.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"

namespace {

// The treatment screen on the game's real content, entered as the department's door does.
class GameFormTest : public ContentTest {
protected:
    // The base fixture goes first, as it loads the listed sheets and creates the player; the
    // background sheet is added on top of those.
    void SetUp() override {
        ContentTest::SetUp();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Ani/background1.plist");
    }

    // Role and department are set before the status change, because the screen is built from them.
    // The result is null when no treatment screen is open afterwards, so callers check it before
    // they use any widget. Each call replaces the stored form.
    GameForm* enter(int role, int keshi) {
        player()->setCurrRoleID(role);
        player()->setCurrKeshi(keshi);
        Pomerle::getInstance()->onStatusChanged(SCENE_GAME);
        step(2);
        form = dynamic_cast<GameForm*>(UIManager::getInstance()->findForm(WINDOW_ID_GAME));
        return form;
    }

    // Looks the path up from the form of the latest entry. Most callers use the result without a
    // null check, so a renamed widget in the layout stops the test at once.
    eng::Widget* widget(const std::string& path) const { return seekPath(form, path); }

    // A finger through the real touch dispatch.
    static eng::Vec2 centre(eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    }
    static void touch(testsupport::Touch phase, const eng::Vec2& at, int finger = 0) {
        testsupport::touch(phase, at, finger);
        step();
    }
    static void press(eng::Node* node) { touch(testsupport::Touch::Down, centre(node)); }
    static void moveBy(eng::Node* node, const eng::Vec2& from, const eng::Vec2& by) {
        touch(testsupport::Touch::Move, from + by);
    }
    static void release(const eng::Vec2& at) { touch(testsupport::Touch::Up, at); }

    // The sprite frame a picture shows.
    static std::string shows(eng::ImageView* image) {
        eng::Sprite* sprite = image ? image->getPictureSprite() : nullptr;
        return sprite ? eng::SpriteFrameCache::getInstance()->findName(sprite->getSpriteFrame())
                      : std::string();
    }

    // Where the finger brings a tool so that its working end lies on its first ailment: the
    // ailment's point plus the tool's ConfigPos.
    eng::Vec2 onAilment(int itemID) const {
        ItemWidget* tool = form->getItem(itemID);
        return tool->getMonsters().front()->convertToWorldSpace(eng::Vec2::ZERO) + tool->getItem()->ConfigPos;
    }

    static void post(const char* name) { eng::NotificationCenter::getInstance()->postNotification(name); }

    // The ailments of a tool are cured one by one, as its hits would.
    void cure(int itemID, int count) {
        // Each round takes the first ailment left on the tool's list, so a count of 2 removes two
        // different ones and a count of 0 removes nothing. The list is checked before its front is
        // read. A failed ASSERT leaves this helper only; the calling test goes on.
        for (int i = 0; i < count; ++i) {
            ItemWidget* item = form->getItem(itemID);
            ASSERT_FALSE(item->getMonsters().empty());
            item->removeHitMonster(item->getMonsters().front());
        }
    }

    // Null until the first entry. It is not cleared when the screen closes, so after leaving it
    // must not be used until the next entry has set it again.
    GameForm* form = nullptr;
};

// Enters the three departments in turn and compares the untouched screen with a table. Role 0 is
// used throughout, so the tool lists below are that role's.
TEST_F(GameFormTest, EachDepartmentBuildsItsLayoutTrayRecordButtonAndAilments) {
    struct Case {
        int keshi;
        int itemNum;
        int noteTag;
        bool noteShown, trayShown;
        std::vector<int> trayTools;  // the role's list, in slot order
        // Pairs of a tool's ID and the number of ailments it has to cure. The pair {0, 3} means
        // that three ailments wait for tool 0.
        std::vector<std::pair<int, int>> totals;
        const char* shownDevice;  // a device visible from the start, or none
    };
    // Read the first row as: department 0 has 13 items, its record button carries tag 20001,
    // button and tray are shown, and the six tray slots hold tools 6, 0, 2, 3, 5 and 4.
    const Case cases[] = {
        {0, 13, 20001, true, true, {6, 0, 2, 3, 5, 4}, {{0, 3}, {2, 3}, {1, 2}, {15, 1}, {24, 1}}, nullptr},
        {1, 11, 20003, true, true, {18, 19, 17, 7}, {{18, 1}, {17, 3}, {7, 1}, {23, 1}}, nullptr},
        {2, 8, 20004, false, false, {27, 28, 30}, {{27, 3}, {30, 1}, {29, 1}, {26, 1}}, "Image_brain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("department " + std::to_string(c.keshi));
        // An ASSERT ends the whole test, not just this case, since nothing below can run without a
        // form.
        ASSERT_NE(enter(0, c.keshi), nullptr);
        EXPECT_EQ(player()->getItemNum(), c.itemNum);
        EXPECT_EQ(widget("Image_note")->getTag(), c.noteTag);
        EXPECT_EQ(widget("Image_note")->isVisible(), c.noteShown);
        EXPECT_EQ(widget("Panel_prop")->isVisible(), c.trayShown);
        // The slots are named from 1 and the list counts from 0: in department 0, Image_1 must
        // carry tag 6 and Image_2 tag 0.
        for (std::size_t i = 0; i < c.trayTools.size(); ++i) {
            EXPECT_EQ(widget("Panel_prop/Image_" + std::to_string(i + 1))->getTag(), c.trayTools[i]);
        }
        for (auto [id, total] : c.totals) {
            EXPECT_EQ(form->getMonsterTotal(id), total) << "tool " << id;
        }
        if (c.shownDevice != nullptr) {
            EXPECT_TRUE(widget(c.shownDevice)->isVisible());
        }
        // A fresh screen starts on page 0 with no target, and the next button and the switch stay
        // hidden until something brings them up.
        EXPECT_EQ(form->getPage(), 0);
        EXPECT_EQ(form->getTargetPhase(), TARGET_NONE);
        EXPECT_FALSE(widget("Button_right")->isVisible());
        EXPECT_FALSE(widget("Image_switch")->isVisible());
        // Leaves the screen, so the next case builds its own and does not find this one.
        Pomerle::getInstance()->onStatusChanged(SCENE_SELECT_KESHI);
        step(2);
    }
}

// The room's picture stretches with the screen's height up to a 9:16 phone's; a taller phone adds
// wall above it and grows the patient. On a phone, a tall phone and a tablet the patient's centre
// stands on the room's floor line (264 of the picture's 960, stretched) at its height above it, at
// the patient's scale, on the treatment and the drawing screens.
TEST_F(GameFormTest, ThePatientStandsOnTheFloorOnEveryScreenShape) {
    struct Screen {
        const char* name;
        float stand;  // the patient's centre above the floor line at scale 1, design units
        std::function<Form*()> open;
    };
    const Screen screens[] = {
        {"treatment", 365.0f,
         [this] { return static_cast<Form*>(enter(EGameRoleType_Boy, EGameKeshiType_Xray)); }},
        {"drawing", 327.0f,
         [this] {
             DrawForm* draw = UIFactory::getInstance()->showDrawForm();
             if (draw != nullptr)
                 eng::Director::getInstance()->getRunningScene()->addChild(draw);
             return static_cast<Form*>(draw);
         }},
    };
    struct Shape {
        eng::Size frame;
        float floor;  // design units from the bottom
        float scale;  // of the patient
    };
    const Shape shapes[] = {
        {eng::Size(540, 960), 264.0f * 1138.0f / 960.0f, 1.0f},
        {eng::Size(1080, 2400), 264.0f * 1138.0f / 960.0f, 1.175f},  // the phone's room, more wall
        {eng::Size(1536, 2048), 264.0f, 0.9f},                       // a grown-up's hair stays on the screen
    };
    for (const Shape& shape : shapes) {
        const DesignResolution design = emulateScreen(shape.frame.width, shape.frame.height);
        for (const Screen& screen : screens) {
            SCOPED_TRACE(std::string(screen.name) + " at " +
                         std::to_string(static_cast<int>(shape.frame.width)) + "x" +
                         std::to_string(static_cast<int>(shape.frame.height)));
            Form* opened = screen.open();
            ASSERT_NE(opened, nullptr);
            eng::Node* patient = seekPath(opened, "PlayerControl");
            ASSERT_NE(patient, nullptr);
            EXPECT_NEAR(patient->convertToWorldSpace(eng::Vec2::ZERO).y - shape.floor,
                        screen.stand * shape.scale, 1.0f);
            EXPECT_NEAR(patient->convertToWorldSpace(eng::Vec2::ZERO).x, design.width / 2, 0.5f);
            EXPECT_NEAR(patient->getParent()->getScale(), shape.scale, 0.001f);
            opened->removeFromParentAndCleanup(true);
            step();
        }
    }
}

// The needle flies onto its dot and waits for a second touch: once it has landed a tapping hand
// and a ring stand over it, and go as it acts. A used tool stays dimmed with a tick on the tray.
TEST_F(GameFormTest, AnAnchoredToolAsksForASecondTouchAndAUsedOneLooksDone) {
    ASSERT_NE(enter(EGameRoleType_Boy, EGameKeshiType_Xray), nullptr);
    auto* needle = dynamic_cast<eng::ImageView*>(widget("Panel_prop/Image_1"));
    auto* cue = form->getChildByName<ToolCue*>("ToolCue");
    ASSERT_NE(needle, nullptr);
    ASSERT_NE(cue, nullptr);
    EXPECT_FALSE(cue->isVisible());

    const eng::Vec2 from = centre(needle);
    const eng::Vec2 dot =
        widget("Monster_6_1")->convertToWorldSpace(eng::Vec2::ZERO) + eng::Vec2(35.36f, 35.36f);
    press(needle);
    moveBy(needle, from, dot - from);
    moveBy(needle, from, dot - from);
    release(dot);
    ASSERT_EQ(form->getItem(6)->getState(), ITEM_STATE_ANCHORED);
    advance(0.2f);
    EXPECT_FALSE(cue->isVisible()) << "still flying";
    advance(0.6f);
    EXPECT_TRUE(cue->isVisible());
    EXPECT_LT(cue->convertToWorldSpace(eng::Vec2::ZERO).distance(centre(needle)), 1.0f);

    EXPECT_FALSE(ToolCue::isMarkedDone(needle));
    press(needle);
    release(centre(needle));
    advance(0.1f);
    EXPECT_FALSE(cue->isVisible()) << "the second touch came";
    player()->setItemUse(6, EItemUseType_Used);
    advance(0.25f);
    EXPECT_TRUE(ToolCue::isMarkedDone(needle));
    EXPECT_LT(needle->getColor().r, 255) << "dimmed";
    EXPECT_TRUE(widget("Image_note/Image_1")->isVisible()) << "the record's tick as before";
}

// The scanner helmet waits above the patient's head where the screen has room, beside it where it
// has not: never over a grown-up's face.
TEST_F(GameFormTest, TheScannerHelmetKeepsClearOfTheFace) {
    for (const eng::Size frame : {eng::Size(540, 960), eng::Size(1080, 2400), eng::Size(1536, 2048)}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(frame.width)) + "x" +
                     std::to_string(static_cast<int>(frame.height)));
        emulateScreen(frame.width, frame.height);
        ASSERT_NE(enter(EGameRoleType_Woman, EGameKeshiType_Heci), nullptr);
        eng::Node* helmet = widget("Image_brain");
        eng::Node* person = widget("Panel_person");
        const eng::Vec2 face = person->convertToWorldSpace(eng::Vec2(0, 230));
        const eng::Size size = helmet->getContentSize();
        const eng::Vec2 low = helmet->convertToWorldSpace(eng::Vec2::ZERO);
        const eng::Vec2 high = helmet->convertToWorldSpace(eng::Vec2(size.width, size.height));
        EXPECT_FALSE(face.x > low.x && face.x < high.x && face.y > low.y - 120 && face.y < high.y)
            << "helmet " << low.x << "," << low.y << " to " << high.x << "," << high.y;
        EXPECT_LE(high.y, eng::Director::getInstance()->getWinSize().height + 0.5f);
        Pomerle::getInstance()->onStatusChanged(SCENE_SELECT_KESHI);
        step(2);
    }
}

TEST_F(GameFormTest, TheFractureViewShowsEachRolesBonePicture) {
    struct Case {
        int role;
        const char* picture;
        bool flipped;
        float x;
    };
    const Case cases[] = {{0, "gebo.png", true, 0}, {1, "tuigu.png", true, -29}, {2, "gebo.png", false, 0},
                          {3, "gebo.png", true, 0}, {4, "tuigu.png", false, 12}, {5, "gebo.png", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("role " + std::to_string(c.role));
        ASSERT_NE(enter(c.role, 0), nullptr);
        auto* bone = dynamic_cast<eng::ImageView*>(widget("Image_bg/Panel_gutou/Image_bone"));
        ASSERT_NE(bone, nullptr);
        EXPECT_EQ(shows(bone), c.picture);
        EXPECT_EQ(bone->isFlippedX(), c.flipped);
        EXPECT_FLOAT_EQ(bone->getPositionX(), c.x);
        EXPECT_EQ(form->getMonsterTotal(1), 2) << "the bone chips sit on the bone picture";
        Pomerle::getInstance()->onStatusChanged(SCENE_SELECT_KESHI);
        step(2);
    }
}

TEST_F(GameFormTest, TheProgressPanelCountsTheToolInHand) {
    struct Case {
        int keshi, slot, itemID, cured;
        bool used;
        const char* text;
        int percent;
    };
    const Case cases[] = {
        {0, 2, 0, 0, false, "0/3", 0},   // tweezers, three splinters
        {0, 2, 0, 1, false, "1/3", 33},  // integer percent
        {0, 2, 0, 2, false, "2/3", 66},
        {0, 2, 0, 1, true, "3/3", 100},  // a used tool counts as done, whatever is left
        {1, 3, 17, 0, false, "0/3", 0},  // the cuff without a target: three squeezes to go
        {1, 1, 18, 0, true, "1/1", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_NE(enter(0, c.keshi), nullptr);
        cure(c.itemID, c.cured);
        if (c.used) {
            player()->setItemUse(c.itemID, EItemUseType_Used);
        }
        eng::Widget* tool = widget("Panel_prop/Image_" + std::to_string(c.slot));
        press(tool);
        EXPECT_TRUE(widget("Panel_jindutiao")->isVisible());
        advance(0.25f);
        EXPECT_EQ(static_cast<eng::Text*>(widget("Panel_jindutiao/Label_word"))->getString(), c.text);
        EXPECT_FLOAT_EQ(static_cast<eng::LoadingBar*>(widget("ProgressBar_jindu"))->getPercent(), c.percent);
        release(centre(tool));
        EXPECT_FALSE(widget("Panel_jindutiao")->isVisible());
        Pomerle::getInstance()->onStatusChanged(SCENE_SELECT_KESHI);
        step(2);
    }
}

TEST_F(GameFormTest, TheProgressSparkleComesOnlyWhenThePercentChanges) {
    ASSERT_NE(enter(0, 0), nullptr);
    eng::Widget* tweezers = widget("Panel_prop/Image_2");
    eng::Node* bar = widget("ProgressBar_jindu");
    press(tweezers);
    advance(0.25f);
    // The baseline is taken after the first count, so whatever that count added to the bar is
    // already included.
    const std::size_t first = bar->getChildrenCount();
    // Longer than the wait that was enough for the first count, so the count has run again with
    // the percent still at 0.
    advance(0.45f);
    EXPECT_EQ(bar->getChildrenCount(), first) << "the same percent adds no sparkle";
    release(centre(tweezers));
    // One of three cured moves the percent from 0 to 33. The finger is already up here, so the
    // tool last taken is still the one being counted.
    cure(0, 1);
    advance(0.25f);
    EXPECT_GT(bar->getChildrenCount(), first);
}

TEST_F(GameFormTest, AUsedToolTicksItsRecordButtonUnlessAMachineIsInHand) {
    ASSERT_NE(enter(0, 1), nullptr);
    eng::Widget* tick = widget("Image_note/Image_1");
    ASSERT_FALSE(tick->isVisible());
    eng::Widget* lung = widget("Image_xwj_lung");
    // The device belongs to a later page, so it is shown by hand to make it touchable without
    // paging there.
    lung->setVisible(true);
    // A press with its release is enough to make the machine the tool in hand; it remains so after
    // the finger is up.
    press(lung);
    release(centre(lung));
    // Tool 18 sits in the first slot of this department's tray, and its tick is Image_1 on the
    // record button.
    player()->setItemUse(18, EItemUseType_Used);
    // Twice the wait that brings the tick further down, so its absence here cannot come from
    // looking too early.
    advance(0.5f);
    EXPECT_FALSE(tick->isVisible()) << "with a machine in hand the ticks wait";
    eng::Widget* thermometer = widget("Panel_prop/Image_1");
    // Taking a tray tool puts it in the machine's place, and the tick held back until now may
    // appear.
    press(thermometer);
    release(centre(thermometer));
    advance(0.25f);
    EXPECT_TRUE(tick->isVisible());
}

TEST_F(GameFormTest, NotificationsSetTheTargetPhase) {
    struct Case {
        const char* name;
        ETargetPhase phase;
    };
    const Case cases[] = {
        {NotifyName::ItemTargetTrigger, TARGET_TRIGGER},
        {NotifyName::ItemTargetNormal, TARGET_NONE},
        {NotifyName::ShowSwitchForMachine, TARGET_MACHINE},
        {NotifyName::ItemMoveUP, TARGET_NONE},
        {NotifyName::ItemTargetStop, TARGET_STOP},
        {NotifyName::JiguangComplete, TARGET_NONE},
        {NotifyName::ItemTargetMax, TARGET_MAX},
        {NotifyName::ItemTargetNormal, TARGET_NONE},
        {NotifyName::SetBandAidImg, TARGET_MAX},
        {NotifyName::ItemTargetNormal, TARGET_NONE},
        {NotifyName::ItemTargetBandAid, TARGET_MAX},
    };
    ASSERT_NE(enter(0, 0), nullptr);
    for (const Case& c : cases) {
        post(c.name);
        EXPECT_EQ(form->getTargetPhase(), c.phase) << c.name;
    }
}

TEST_F(GameFormTest, ToolTouchesAreDroppedWhileAToolActsOrTheSwitchIsUp) {
    ASSERT_NE(enter(0, 1), nullptr);
    eng::Widget* thermometer = widget("Panel_prop/Image_1");
    for (const char* phase :
         {NotifyName::ShowSwitchForMachine, NotifyName::ItemTargetStop, NotifyName::ItemTargetMax}) {
        post(phase);
        press(thermometer);
        EXPECT_EQ(form->getItem(18)->getState(), ITEM_STATE_REST) << phase;
        EXPECT_FALSE(widget("Panel_jindutiao")->isVisible()) << phase;
        release(centre(thermometer));
    }
}

// A tool brought dead onto its ailment reaches it there: a drag whose last move ends on it, a
// finger held still on it, a finger that lifts on it without a move there.
TEST_F(GameFormTest, ANeedleBroughtOntoItsSpotAnchorsWithoutOneMoreMove) {
    struct Case {
        const char* how;
        bool moveThere;
        float hold;
    };
    for (const Case& c : {Case{"the last move ends on it", true, 0.0f}, Case{"held still on it", true, 0.5f},
                          Case{"lifted on it", false, 0.0f}}) {
        SCOPED_TRACE(c.how);
        ASSERT_NE(enter(0, 0), nullptr);
        ItemWidget* needle = form->getItem(6);
        const eng::Vec2 start = centre(needle->getImage()), spot = onAilment(6);
        press(needle->getImage());
        touch(testsupport::Touch::Move, start + (spot - start) * 0.5f);
        if (c.moveThere) {
            touch(testsupport::Touch::Move, spot);
        }
        advance(c.hold);
        release(spot);
        EXPECT_EQ(needle->getState(), ITEM_STATE_ANCHORED);
        EXPECT_EQ(form->getTargetPhase(), TARGET_TRIGGER);
        Pomerle::getInstance()->onStatusChanged(SCENE_SELECT_KESHI);
        step(2);
    }
}

// One finger holds tools: a second finger cannot take another tool (it would anchor and leave the
// first one held in mid-air), and the first tool goes home when its finger lifts.
TEST_F(GameFormTest, ASecondFingerTakesNoToolAndTheFirstToolGoesHome) {
    ASSERT_NE(enter(0, 0), nullptr);
    ItemWidget* sponge = form->getItem(2);
    ItemWidget* needle = form->getItem(6);
    const eng::Vec2 held = centre(sponge->getImage()) + eng::Vec2(0, 60);
    touch(testsupport::Touch::Down, centre(sponge->getImage()), 1);
    touch(testsupport::Touch::Move, held, 1);
    const eng::Vec2 spot = onAilment(6);
    touch(testsupport::Touch::Down, centre(needle->getImage()), 2);
    touch(testsupport::Touch::Move, spot, 2);
    touch(testsupport::Touch::Move, spot, 2);
    touch(testsupport::Touch::Up, spot, 2);
    EXPECT_EQ(needle->getState(), ITEM_STATE_REST);
    EXPECT_EQ(form->getTargetPhase(), TARGET_NONE);

    touch(testsupport::Touch::Up, held, 1);
    advance(0.6f);
    EXPECT_EQ(sponge->getState(), ITEM_STATE_REST);
    EXPECT_EQ(sponge->getImage()->getPosition(), sponge->getOriginalPos());
    EXPECT_EQ(sponge->getImage()->getOpacity(), 255);

    press(needle->getImage());  // with the first finger up, the needle can be taken
    touch(testsupport::Touch::Move, spot);
    release(spot);
    EXPECT_EQ(needle->getState(), ITEM_STATE_ANCHORED);
}

TEST_F(GameFormTest, ThePlastersClockHoldsTheToolsUntilItRingsOut) {
    ASSERT_NE(enter(0, 0), nullptr);
    eng::Widget* plaster = widget("Panel_prop1/Image_3");
    // The panel is shown by hand, since the X-ray step that brings it in is not played here.
    plaster->getParent()->setVisible(true);
    press(plaster);  // the plaster in hand
    // The stop must come while the plaster is in hand, as the clock belongs to that tool. The
    // clock is looked up only after this.
    post(NotifyName::ItemTargetStop);
    release(centre(plaster));
    eng::Node* clock = form->getChildByName("Clock");
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->isVisible());
    post(NotifyName::ItemTargetNormal);  // the plaster's own action ends before the clock
    // The same notification clears the phase in other cases, but a running clock holds it at stop;
    // without this the tools would be free too early.
    EXPECT_EQ(form->getTargetPhase(), TARGET_STOP);
    // Long enough for the clock to run out. Just the end is checked, so the exact length of the
    // clock is not fixed here.
    advance(6.0f);
    EXPECT_EQ(form->getTargetPhase(), TARGET_NONE);
    EXPECT_FALSE(clock->isVisible());
    EXPECT_TRUE(effectPlayed("naoling.ogg"));
}

TEST_F(GameFormTest, TheRecordOpensByItselfOnceOnTheFirstPage) {
    struct Case {
        int keshi, tools;
        bool opens;
    };
    // The second number is the length of the tray list. Department 0 must open its record with the
    // sixth used tool and department 1 with the fourth, while department 2 must not open it even
    // with all three.
    for (const Case& c : {Case{0, 6, true}, Case{1, 4, true}, Case{2, 3, false}}) {
        SCOPED_TRACE("department " + std::to_string(c.keshi));
        ASSERT_NE(enter(0, c.keshi), nullptr);
        // Each department reads its own list on the role, so the tools are marked from the list
        // that belongs to the case.
        const std::vector<int>& tray = c.keshi == 0   ? player()->getCurrRole()->ItemID
                                       : c.keshi == 1 ? player()->getCurrRole()->ItemID_Neike
                                                      : player()->getCurrRole()->ItemID_Heci;
        // Marks all tools but the last: with six tools, i runs from 0 to 4 and five are used. The
        // record must still be closed after that.
        for (int i = 0; i + 1 < c.tools; ++i) {
            player()->setItemUse(tray[i], EItemUseType_Used);
        }
        advance(0.25f);
        EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_BINGLIBEN), nullptr) << "one tool short";
        player()->setItemUse(tray[c.tools - 1], EItemUseType_Used);
        advance(0.25f);
        Form* record = UIManager::getInstance()->findForm(WINDOW_ID_BINGLIBEN);
        EXPECT_EQ(record != nullptr, c.opens);
        if (record != nullptr) {
            // All tools are still used once the record is gone, so the condition still holds, and
            // only the screen's memory of having opened it keeps it closed.
            record->removeFromParentAndCleanup(true);
            advance(0.5f);
            EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_BINGLIBEN), nullptr) << "only once";
        }
        Pomerle::getInstance()->onStatusChanged(SCENE_SELECT_KESHI);
        step(2);
    }
}

TEST_F(GameFormTest, AFinishedStepShowsTheNextButtonAndTheLastOneTheCompletionPopup) {
    ASSERT_NE(enter(0, 1), nullptr);
    post(NotifyName::MonsterYizuComplete);
    EXPECT_TRUE(widget("Button_right")->isVisible());
    EXPECT_TRUE(effectPlayed("menu_complete.ogg"));
    // The recorder keeps earlier calls, so without this the sound of the first notification would
    // be found again below.
    recorder->clear();
    post(NotifyName::MonsterComplete);  // the next button is up already: nothing more
    EXPECT_FALSE(effectPlayed("menu_complete.ogg"));
    // Longer than the three seconds or so that the popup takes below, so a popup that was wrongly
    // started would have replaced the screen by now.
    advance(3.5f);
    EXPECT_NE(UIManager::getInstance()->findForm(WINDOW_ID_GAME), nullptr);

    // With the button hidden again the same notification counts as the end of the last step.
    widget("Button_right")->setVisible(false);
    post(NotifyName::MonsterComplete);
    // The two waits bracket the delay: no popup after 2.9 seconds, and the popup in place of the
    // treatment screen after 3.1.
    advance(2.9f);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_COMPLETE), nullptr);
    advance(0.2f);
    EXPECT_NE(UIManager::getInstance()->findForm(WINDOW_ID_COMPLETE), nullptr);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_GAME), nullptr);
}

TEST_F(GameFormTest, TheCompletionPopupTakesAnOpenInsideViewWithTheScreen) {
    ASSERT_NE(enter(0, 1), nullptr);
    Form* inside = UIFactory::getInstance()->showInsideForm(37);
    ASSERT_NE(inside, nullptr);
    // The inside view is added to the scene and not to the treatment screen, so closing that
    // screen alone would not remove it.
    Pomerle::getInstance()->getCurrentScene()->addChild(inside);
    post(NotifyName::MonsterComplete);  // the heart view's record closed on the last step
    // Just past the popup's delay, which lies between 2.9 and 3.1 seconds.
    advance(3.1f);
    EXPECT_NE(UIManager::getInstance()->findForm(WINDOW_ID_COMPLETE), nullptr);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_INSIDE), nullptr);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_GAME), nullptr);
}

TEST_F(GameFormTest, TheNextButtonBringsInOneDevicePerPageThenTheCompletionPopup) {
    struct Case {
        int keshi;
        std::vector<const char*> devices;  // the device shown on pages 1, 2, 3
    };
    const Case cases[] = {
        {0, {"Image_xianweijing", "Image_gugepinjie", "Image_xguangyi"}},
        {1, {"Image_xwj_lung", "Image_Xueguanxiufu", "Image_xwj_heart"}},
        {2, {"Image_nervus", "Image_brain_jigsaw", "Image_light"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("department " + std::to_string(c.keshi));
        ASSERT_NE(enter(0, c.keshi), nullptr);
        for (int page = 1; page <= 3; ++page) {
            form->onNextFormCallback(nullptr);
            advance(0.6f);
            EXPECT_EQ(form->getPage(), page);
            for (int d = 0; d < 3; ++d) {
                EXPECT_EQ(widget(c.devices[d])->isVisible(), d == page - 1)
                    << c.devices[d] << " on page " << page;
            }
        }
        EXPECT_EQ(widget("Panel_prop")->isVisible(), c.keshi == 2)
            << "the MRI tray comes back on its last page";
        EXPECT_EQ(widget("Image_note")->isVisible(), c.keshi == 2);
        form->onNextFormCallback(nullptr);
        EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_GAME), nullptr);
        EXPECT_NE(UIManager::getInstance()->findForm(WINDOW_ID_COMPLETE), nullptr);
        UIManager::getInstance()->findForm(WINDOW_ID_COMPLETE)->removeFromParentAndCleanup(true);
        Pomerle::getInstance()->onStatusChanged(SCENE_SELECT_KESHI);
        step(2);
    }
}

TEST_F(GameFormTest, TheSwitchKnobStaysInItsSlotAndThrowsOncePerShowing) {
    ASSERT_NE(enter(0, 0), nullptr);
    eng::Widget* xray = widget("Image_xguangyi");
    xray->setVisible(true);
    press(xray);  // the X-ray camera is the tool in hand
    release(centre(xray));
    // Brings up the switch for the machine in hand, so the camera has to be taken before this.
    post(NotifyName::ShowSwitchForMachine);
    eng::Widget* knob = widget("Image_switch/Image_button");
    eng::Widget* end = widget("Image_switch/Image_pos");
    // Home is in the space of the knob's parent and is compared with its position, while the start
    // is a world point for the finger; the two must not be mixed.
    const eng::Vec2 home = knob->getPosition();
    const eng::Vec2 start = centre(knob);

    press(knob);
    moveBy(knob, start, eng::Vec2(-80, 30));
    EXPECT_EQ(knob->getPosition(), home) << "left of home it stays home, and it never leaves its row";
    // The way from home to the end less 20 units, so the knob stops 20 short and the switch must
    // not act yet.
    moveBy(knob, start, eng::Vec2(end->getPositionX() - home.x - 20, 0));
    EXPECT_TRUE(widget("Image_switch")->isVisible()) << "not yet at the end";
    // Far beyond the end. Reaching the end throws the switch during the move itself; the checks
    // below run before the finger is lifted.
    moveBy(knob, start, eng::Vec2(900, 0));
    EXPECT_FLOAT_EQ(knob->getPositionX(), end->getPositionX()) << "past the end it stays at the end";
    EXPECT_FALSE(widget("Image_switch")->isVisible());
    EXPECT_EQ(form->getTargetPhase(), TARGET_NONE);
    EXPECT_TRUE(widget("Image_bg")->isVisible()) << "the X-ray camera opens the fracture view";
    EXPECT_TRUE(widget("Panel_prop1")->isVisible());

    // Hidden by hand so that a second throw would show: it would bring the panel back.
    widget("Panel_prop1")->setVisible(false);
    moveBy(knob, start, eng::Vec2(901, 0));  // the finger is still down
    EXPECT_FALSE(widget("Panel_prop1")->isVisible()) << "a thrown switch acts once";
    release(start + eng::Vec2(901, 0));
    // The knob goes home after the release, not at the throw, and needs a moment to get there.
    advance(0.3f);
    EXPECT_EQ(knob->getPosition(), home);
}

TEST_F(GameFormTest, TheSnippedBandageLoosensWithEachSnip) {
    ASSERT_NE(enter(0, 2), nullptr);
    auto bandage = [&] {
        const std::vector<MonsterWidget*>& bandages = form->getItem(30)->getMonsters();
        return bandages.empty() ? std::string() : shows(bandages.front()->getPicture());
    };
    for (auto [cured, picture] : {std::pair<int, const char*>{1, "Ani_prop_shabu_up05.png"},
                                  {1, "Ani_prop_shabu_up06.png"},
                                  {1, "Ani_prop_shabu_up02.png"}}) {
        cure(27, cured);
        step();
        post(NotifyName::ShowBengdaiForJiandao);
        EXPECT_EQ(bandage(), picture);
    }
}

TEST_F(GameFormTest, BadTagsAndShortRoleListsAreSkipped) {
    Role* role = player()->getCurrRole();
    const std::vector<int> saved = role->ItemID;
    // The list is changed before entering, because the tray is filled from it while the screen is
    // built. Of the six slots, the first takes tool 6 and the second must keep its own tag, as 99
    // is refused.
    role->ItemID = {6, 99};  // shorter than the tray, and a tool that does not exist
    ASSERT_NE(enter(0, 0), nullptr);
    EXPECT_EQ(widget("Panel_prop/Image_1")->getTag(), 6);
    EXPECT_NE(widget("Panel_prop/Image_2")->getTag(), 99);
    // The tray has been built and checked, so the role gets its full list back.
    role->ItemID = saved;
    post(NotifyName::ItemTargetBandAid);  // no tool in hand
    EXPECT_EQ(form->getTargetPhase(), TARGET_MAX);
    eng::Widget* stray = widget("Panel_prop/Image_3");
    stray->setTag(77);
    // The phase must be cleared first. At the maximum phase tool touches are dropped anyway, and
    // the press on the bad tag would then prove nothing.
    post(NotifyName::ItemTargetNormal);
    press(stray);
    release(centre(stray));
    EXPECT_EQ(form->getTargetPhase(), TARGET_NONE);
}

TEST_F(GameFormTest, ThePhotoPictureIsTheWindowIn16Bits) {
    ASSERT_NE(enter(3, 1), nullptr);
    eng::RenderTexture* picture = form->getPictureRender();
    ASSERT_NE(picture, nullptr);
    // RGB565 stores a pixel in two bytes, so the whole picture takes 640 * 960 * 2 = 1,228,800
    // bytes, half of what four 8-bit channels would need.
    EXPECT_EQ(picture->getPixelFormat(), eng::PixelFormat::RGB565);
    EXPECT_EQ(picture->getPixelsWide(), 640);
    EXPECT_EQ(picture->getPixelsHigh(), 960);
    EXPECT_EQ(form->getPatient()->getParent(), form->getPersonPanel()) << "the patient is back in place";
}

}  // namespace
