#include "../../support/Finger.h"
#include "ContentTestEnv.h"
#include "Entity/MonsterList.h"
#include "GUI/Game/InsideForm.h"
#include "GUI/Game/MonsterWidget.h"
#include "GUI/NotifyName.h"
#include "core/NotificationCenter.h"
#include "testing/Driver.h"
#include "ui/ImageView.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"

namespace {

using eng::Vec2;

// The inside views on the game's real content, played through the real touch dispatch.
class InsideFormTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // The backgrounds the loading screen loads by name.
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Ani/background1.plist");
    }

    void TearDown() override {
        // The observers hold a pointer to this fixture, so they have to go before it does.
        eng::NotificationCenter::getInstance()->removeAllObservers(this);
        ContentTest::TearDown();
    }

    // The department is set first, and the ailments and the used states are then reset, so tools
    // used in an earlier view do not count in this one. A machine without a view in the department
    // gives null.
    InsideForm* open(int keshi, int machine) {
        player()->setCurrKeshi(keshi);
        player()->getMonsterList()->initMonsterList();
        player()->initUseArr(EItemUseType_NotUsed);
        return place(UIFactory::getInstance()->showInsideForm(machine));
    }

    // Finds the open view anew each time, so the result is null once the view has closed, where a
    // kept pointer would be stale.
    static InsideForm* liveForm() {
        return dynamic_cast<InsideForm*>(UIManager::getInstance()->findForm(WINDOW_ID_INSIDE));
    }

    // Plays driver commands (paths start at the form); fails the test on the first failing one.
    void play(const std::string& commands) { EXPECT_TRUE(driver.execute(commands)) << driver.getError(); }

    // The first call for a name registers the observer and returns 0, so call it before the posts
    // that are to be counted. Later calls return the number of posts since then.
    int posts(const char* name) {
        if (counted.count(name) == 0) {
            counted[name] = 0;
            eng::NotificationCenter::getInstance()->addObserver(
                static_cast<const void*>(this), [this, name](eng::Ref*) { ++counted[name]; }, name);
        }
        return counted[name];
    }

    eng::testing::Driver driver;
    std::map<std::string, int> counted;
};

TEST_F(InsideFormTest, EachDepartmentAndMachineOpensItsViewWithItsToolsAndAilments) {
    struct Case {
        int keshi, machine;
        const char* background;
        std::vector<int> tools;
        bool lens;
    };
    // The department matters as much as the machine: machine 24 opens one view in department 0 and
    // another, with other tools and a lens, in department 1.
    const Case cases[] = {{0, 24, "Image_xibaodise", {12, 9, 10, 31}, false},
                          {1, 24, "Image_dise", {13, 33, 20, 34, 35}, true},
                          {1, 37, "Image_dise", {8, 32}, true},
                          {2, 26, "Image_dise", {14, 36, 11, 21}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background + std::to_string(c.machine));
        InsideForm* form = open(c.keshi, c.machine);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->getName(), "InsideForm");
        EXPECT_EQ(eng::Widget::seekByName(form, "Image_toushijing")->isVisible(), c.lens);
        EXPECT_FALSE(eng::Widget::seekByName(form, "Button_next")->isVisible());
        for (int tool : c.tools) {
            EXPECT_NE(form->getItem(tool).getImage(), nullptr) << tool;
            EXPECT_FALSE(form->getItem(tool).getMonsters().empty()) << tool;
        }
        // The view is closed before the next case, since the next search must find its own form.
        form->removeFromParentAndCleanup(true);
        step();
    }
    // Pairs without a view must return null and also leave no form open.
    for (const auto& [keshi, machine] : {std::pair{0, 37}, {2, 24}, {1, 26}}) {
        EXPECT_EQ(open(keshi, machine), nullptr);
        EXPECT_EQ(liveForm(), nullptr);
    }
}

TEST_F(InsideFormTest, TheSyringeAnchorsOnTheHeartAndItsSecondTouchCuresIt) {
    InsideForm* form = open(1, 37);
    ASSERT_NE(form, nullptr);
    // A tool checks its reach where it stands before it follows the finger: the finger rests on
    // the ailment for one more move.
    play(
        "press InsideForm/Panel_prop/Image_zhusheqi\nmove InsideForm/Monster_8_1@35.36,35.36\n"
        "move InsideForm/Monster_8_1@35.36,35.36\nrelease\nwait 1");
    EXPECT_EQ(form->getTargetPhase(), InsideForm::TARGET_TRIGGER);
    EXPECT_EQ(form->getItem(8).getState(), ITEM_STATE_ANCHORED);
    play("tap !InsideForm/Panel_prop/Image_zhusheqi\nwait until gone InsideForm/Monster_8_1 5");
    EXPECT_EQ(player()->getItemUse(8), EItemUseType_Used);
}

TEST_F(InsideFormTest, TheProgressPanelCountsTheToolInHand) {
    InsideForm* form = open(0, 24);
    ASSERT_NE(form, nullptr);
    ItemWidget& laser = form->getItem(10);
    ASSERT_EQ(laser.getMonsters().size(), 3u);
    play("press InsideForm/Panel_prop/Image_jiguangqiang");
    EXPECT_TRUE(eng::Widget::seekByName(form, "Panel_jindutiao")->isVisible());
    // The cures happen while the tool is held, so the panel has to follow them: two of three is
    // 200 / 3, cut to 66 percent.
    laser.removeHitMonster(laser.getMonsters().front());
    laser.removeHitMonster(laser.getMonsters().front());
    advance(0.25f);
    EXPECT_EQ(eng::Widget::seekByName<eng::Text>(form, "Label_word")->getString(), "2/3");
    EXPECT_FLOAT_EQ(eng::Widget::seekByName<eng::LoadingBar>(form, "ProgressBar_jindu")->getPercent(), 66.0f);
    play("release");
    EXPECT_FALSE(eng::Widget::seekByName(form, "Panel_jindutiao")->isVisible());
}

TEST_F(InsideFormTest, TheRecordOpensByItselfOnceWhenEveryToolIsUsedAndTheNoteButtonOpensItAgain) {
    InsideForm* form = open(1, 24);
    ASSERT_NE(form, nullptr);
    for (int tool : {13, 33, 20, 34}) {
        player()->setItemUse(tool, EItemUseType_Used);
    }
    advance(0.5f);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_BINGLIBEN), nullptr);
    player()->setItemUse(35, EItemUseType_Used);
    advance(0.21f);
    Form* record = UIManager::getInstance()->findForm(WINDOW_ID_BINGLIBEN);
    ASSERT_NE(record, nullptr);
    // Every tool's tick shows on the note button.
    for (int n = 1; n <= 5; ++n) {
        EXPECT_TRUE(
            eng::Widget::seekByName(eng::Widget::seekByName(form, "Image_note"), "Image_" + std::to_string(n))
                ->isVisible());
    }
    record->removeFromParentAndCleanup(true);
    advance(1.0f);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_BINGLIBEN), nullptr);
    const int refreshes = posts(NotifyName::updateNoteCompleteTag);
    play("tap InsideForm/Image_note");
    EXPECT_NE(UIManager::getInstance()->findForm(WINDOW_ID_BINGLIBEN), nullptr);
    form->onNoteButtonClickedCallfunc(30002);  // open already: it is refreshed instead
    EXPECT_EQ(posts(NotifyName::updateNoteCompleteTag), refreshes + 1);
}

TEST_F(InsideFormTest, GermsCircleTheirTriangleAndComeBackEveryTwoAndAHalfSeconds) {
    InsideForm* form = open(0, 24);
    ASSERT_NE(form, nullptr);
    eng::Node* germ = eng::testing::Driver::find("InsideForm/Monster_9_2");  // Flag 1
    ASSERT_NE(germ, nullptr);
    const Vec2 start = germ->getPosition();
    advance(0.4f);
    // 35 units to the left in 0.4 seconds is half the first leg, which makes that leg 70 units
    // long and 0.8 seconds in time.
    EXPECT_NEAR(germ->getPositionX(), start.x - 35, 1.5f);  // half way along its first leg, to the left
    // Now 2.4 seconds have passed in all, and the germ is back at its start to within half a unit.
    advance(2.0f);
    EXPECT_NEAR(germ->getPositionX(), start.x, 0.5f);
    EXPECT_NEAR(germ->getPositionY(), start.y, 0.5f);
    // The heart has no moving ailments.
    form->removeFromParentAndCleanup(true);
    step();
    InsideForm* heart = open(1, 37);
    eng::Node* sleepy = eng::testing::Driver::find("InsideForm/Monster_8_1");
    const Vec2 still = sleepy->getPosition();
    advance(1.0f);
    EXPECT_EQ(sleepy->getPosition(), still);
    EXPECT_NE(heart, nullptr);
}

TEST_F(InsideFormTest, FinishingShowsTheNextButtonOnceAndLeavingRestartsTheTreatmentScreen) {
    InsideForm* form = open(2, 26);
    ASSERT_NE(form, nullptr);
    std::vector<std::string> order;
    for (const char* name : {NotifyName::setScheduleforLoadingBar, NotifyName::OnNextButtonClicked}) {
        eng::NotificationCenter::getInstance()->addObserver(
            static_cast<const void*>(this), [&order, name](eng::Ref*) { order.push_back(name); }, name);
    }
    eng::NotificationCenter::getInstance()->postNotification(NotifyName::playCompleteAction_Inside);
    eng::Widget* next = eng::Widget::seekByName(form, "Button_next");
    EXPECT_TRUE(next->isVisible());
    eng::NotificationCenter::getInstance()->postNotification(NotifyName::playCompleteAction_Inside);
    EXPECT_EQ(recorder->callsOf("playEffect").size(), 1u);  // the finishing sound, once
    play("tap InsideForm/Button_next");
    EXPECT_EQ(liveForm(), nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{NotifyName::setScheduleforLoadingBar,
                                               NotifyName::OnNextButtonClicked}));
}

TEST_F(InsideFormTest, ASecondFingerOnAnotherToolWaitsUntilTheFirstLetsGo) {
    InsideForm* form = open(0, 24);
    ASSERT_NE(form, nullptr);
    eng::Node* spray = form->getItem(9).getImage();
    eng::Node* pump = form->getItem(12).getImage();
    const Vec2 pumpHome = pump->getPosition();
    using testsupport::Touch;
    auto finger = [](Touch phase, int id, const Vec2& p) {
        testsupport::touch(phase, p, id);
        step();
    };
    const Vec2 sprayAt = eng::testing::Driver::touchPoint(spray),
               pumpAt = eng::testing::Driver::touchPoint(pump);
    finger(Touch::Down, 0, sprayAt);
    finger(Touch::Down, 1, pumpAt);
    finger(Touch::Move, 1, pumpAt + Vec2(0, 200));
    EXPECT_EQ(form->getItem(12).getState(), ITEM_STATE_REST);
    EXPECT_EQ(pump->getPosition(), pumpHome);
    finger(Touch::Up, 1, pumpAt + Vec2(0, 200));
    finger(Touch::Move, 0, sprayAt + Vec2(0, 150));
    EXPECT_EQ(form->getItem(9).getState(), ITEM_STATE_HELD);
    finger(Touch::Up, 0, sprayAt + Vec2(0, 150));
    finger(Touch::Down, 1, pumpAt);  // free again
    EXPECT_EQ(form->getItem(12).getState(), ITEM_STATE_HELD);
    finger(Touch::Up, 1, pumpAt);
}

}  // namespace
