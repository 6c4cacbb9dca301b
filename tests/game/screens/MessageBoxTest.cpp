#include "GUI/BaseControl.h"
#include "GUI/MessageBox.h"
#include "ScreensTestEnv.h"
#include "ui/Text.h"

namespace {

std::vector<MBCLICK_TYPE> clicks;
void recordClick(MBCLICK_TYPE click, void*) {
    clicks.push_back(click);
}

class MessageBoxTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        clicks.clear();
        // Only the plain function is set here; the asker tests build a member handler of their own
        // instead.
        handler.plainHandler = &recordClick;
    }

    AlertHandler handler;
};

TEST_F(MessageBoxTest, TextsAreLookedUpByIdWithPlaceholdersReplaced) {
    EXPECT_EQ(getMessageStringID("Item2"), "Leave the hospital?");
    EXPECT_EQ(getMessageStringID("Item9"), "");
    PlaceholderMap stars{{"#n", FontStyle{"3"}}};
    EXPECT_EQ(getMessageString("#n stars", stars), "3 stars");
    PlaceholderMap none;
    EXPECT_EQ(getMessageString("#n stars", none), "#n stars");
    // Keys apply in ascending order, each on the previous result.
    PlaceholderMap chain{{"#a", FontStyle{"#b"}}, {"#b", FontStyle{"x"}}};
    // "#a" first becomes "#b", and the later key "#b" then turns that into "x". In the opposite
    // order the result would stay "#b".
    EXPECT_EQ(getMessageString("#a", chain), "x");
}

TEST_F(MessageBoxTest, YesNoReportsNoAtOnceAndYesOnlyAfterClosing) {
    showMessageBoxID("Item2", handler, MT_YESNO);
    step();
    ASSERT_NE(openBox(), nullptr);
    EXPECT_EQ(openBox()->getLocalZOrder(), 200);
    EXPECT_EQ(openBox()->getName(), "Dialog_YesNo");
    auto* label = dynamic_cast<eng::Text*>(boxWidget("Label_text"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Leave the hospital?");

    advance(0.3f);  // popped in
    tap(boxWidget("Button_yes"));
    advance(0.3f);
    // 0.3 s into the closing nothing has been reported. After 0.15 s more, 0.45 s in total, the
    // answer is there and the box is gone.
    EXPECT_TRUE(clicks.empty());
    advance(0.15f);
    EXPECT_EQ(clicks, std::vector<MBCLICK_TYPE>{MBCLICK_YES});
    EXPECT_EQ(openBox(), nullptr);

    showMessageBoxID("Item2", handler, MT_YESNO);
    advance(0.3f);
    tap(boxWidget("Button_no"));
    // The no is already in the list straight after the tap, while the box still exists and needs
    // its 0.45 s to disappear. A handler for no therefore runs with the box still up.
    EXPECT_EQ(clicks, (std::vector<MBCLICK_TYPE>{MBCLICK_YES, MBCLICK_NO}));
    ASSERT_NE(openBox(), nullptr);
    advance(0.45f);
    EXPECT_EQ(openBox(), nullptr);
}

TEST_F(MessageBoxTest, YesOnlyBoxReportsAtOnceHidesItsNoButtonAndCloses) {
    showMessageBoxID("Item1", handler, MT_YES);
    advance(0.3f);
    ASSERT_NE(boxWidget("Button_no"), nullptr);
    // The no button exists in this type too and is merely hidden, so finding it by name does not
    // mean it can be pressed.
    EXPECT_FALSE(boxWidget("Button_no")->isVisible());
    // The yes button sits in the middle of the panel.
    EXPECT_FLOAT_EQ(boxWidget("Button_yes")->getPositionX(), 260);
    tap(boxWidget("Button_yes"));
    EXPECT_EQ(clicks, std::vector<MBCLICK_TYPE>{MBCLICK_YES});
    advance(0.45f);
    EXPECT_EQ(openBox(), nullptr);
}

TEST_F(MessageBoxTest, AClosingBoxIgnoresFurtherPresses) {
    // A child taps again while the box shrinks away: the handler hears the first press only.
    struct Case {
        // One row gives the box type, the two buttons pressed in turn and the single answer the
        // handler may receive.
        MT_TYPE type;
        const char* first;
        const char* second;
        MBCLICK_TYPE heard;
    };
    for (const Case& c : {Case{MT_YES, "Button_yes", "Button_yes", MBCLICK_YES},
                          Case{MT_YESNO, "Button_yes", "Button_yes", MBCLICK_YES},
                          Case{MT_YESNO, "Button_no", "Button_yes", MBCLICK_NO},
                          Case{MT_YESNO, "Button_no", "Button_no", MBCLICK_NO}}) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        clicks.clear();
        showMessageBoxID("Item2", handler, c.type);
        advance(0.3f);
        tap(boxWidget(c.first));
        // No time passes between the two taps beyond what tap() itself uses, so the box is still
        // there to receive the second one.
        tap(boxWidget(c.second));
        advance(0.5f);
        // Comparing the whole list catches a doubled answer as well as a wrong one. In the third
        // row, no followed by yes must leave just the no.
        EXPECT_EQ(clicks, std::vector<MBCLICK_TYPE>{c.heard});
        EXPECT_EQ(openBox(), nullptr);
    }
}

// A form, or a control inside a form, that asks a question and passes on the answers it hears.
template <typename Base>
class Asker : public Base {
public:
    using Base::Base;
    // Writes to the same list as the plain handler, so both kinds of handler are checked in the
    // same way.
    void onAnswer(MBCLICK_TYPE click, void*) { clicks.push_back(click); }
};

class AskingForm : public Asker<Form> {
public:
    AskingForm() : Asker<Form>(WINDOW_ID_PHOTO) {}
};

class AskingControl : public Asker<BaseControl> {};

class AskerTest : public MessageBoxTest {
protected:
    // The asker is removed (and released) while its box is up, then yes is pressed.
    template <typename T>
    void askThenRemove() {
        auto* asker = eng::createInitialized<T>();
        ASSERT_NE(asker, nullptr);
        scene->addChild(asker);
        // The handler is bound to the asker object itself, so the box has to keep that object
        // usable until the answer has been delivered.
        showMessageBoxID("Item2", AlertHandler::member<T>(asker, &T::onAnswer), MT_YESNO);
        advance(0.3f);
        // Removal comes before the press, and the yes is reported only after closing. The asker is
        // thus out of the scene for both the tap and the whole delay.
        asker->removeFromParentAndCleanup(true);
        tap(boxWidget("Button_yes"));
        advance(0.5f);
    }
};

TEST_F(AskerTest, TheAskerHearsTheAnswerEvenIfItWasRemovedMeanwhile) {
    askThenRemove<AskingForm>();
    EXPECT_EQ(openBox(), nullptr);
    EXPECT_EQ(clicks, std::vector<MBCLICK_TYPE>{MBCLICK_YES});
    askThenRemove<AskingControl>();
    EXPECT_EQ(openBox(), nullptr);
    // The list is not cleared between the two rounds, so the control's answer is expected behind
    // the form's.
    EXPECT_EQ(clicks, (std::vector<MBCLICK_TYPE>{MBCLICK_YES, MBCLICK_YES}));
}

TEST_F(MessageBoxTest, ABoxWithNoHandlerClosesQuietly) {
    showMessageBoxID("Item1");
    advance(0.3f);
    tap(boxWidget("Button_yes"));
    advance(0.45f);
    EXPECT_EQ(openBox(), nullptr);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(MessageBoxTest, BoxesAskTheHostAboutAdvertisements) {
    showMessageBoxID("Item2", handler, MT_YESNO);
    step();
    EXPECT_EQ(eng::HostCallLog::count("hideBannerAD"), 1u);

    EntityMgr::getInstance()->createPlayer()->setIsPopAd(true);
    // Used as a baseline because earlier steps may already have caused interstitial calls; the
    // test only asks for one more.
    const std::size_t interstitialsBefore = eng::HostCallLog::count("showInterstitialAd");
    // Takes the box away without a press, so the hide call must come from its destruction and not
    // from the closing path.
    openBox()->removeFromParentAndCleanup(true);
    step();
    // Destroying a box always hides the native advertisement, even when none was shown.
    EXPECT_EQ(eng::HostCallLog::count("hideNativeAd"), 1u);

    KelJni::getInstance()->Tick(KelJni::INTERSTITIAL_CAP);  // make the next interstitial due
    showMessageBoxID("Item1", handler, MT_YES);
    step();
    EXPECT_EQ(eng::HostCallLog::count("showInterstitialAd"), interstitialsBefore + 1);
    // Still 1 from the first box: with the pop-up flag set and an interstitial due, the second box
    // does not hide the banner again.
    EXPECT_EQ(eng::HostCallLog::count("hideBannerAD"), 1u);
}

TEST_F(MessageBoxTest, ASecondRequestShowsASecondBoxThatTakesOverTheIdentity) {
    showMessageBoxID("Item1");
    Form* first = openBox();
    showMessageBoxID("Item2", handler, MT_YESNO);
    // openBox() now yields the newer box, so code that looks up the box after a second request no
    // longer reaches the first.
    Form* second = openBox();
    EXPECT_NE(first, second);
    EXPECT_NE(second, nullptr);
}

TEST_F(MessageBoxTest, AHostReportingManyFailedVideosShowsOneBox) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    const std::size_t before = scene->getChildrenCount();
    // All reports arrive within one frame, before any step could remove or finish a box.
    for (int i = 0; i < 999; ++i) {
        KelJni::getInstance()->onVideoComplete(1, "coins");
    }
    step();
    EXPECT_EQ(scene->getChildrenCount(), before + 1);
    // Reporting the same result through the other entry point must not add a box either while one
    // is up.
    KelJni::getInstance()->videoResultCall("coins", 1);
    EXPECT_EQ(scene->getChildrenCount(), before + 1);
}

}  // namespace
