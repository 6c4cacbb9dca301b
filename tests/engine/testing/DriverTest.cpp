#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "core/ActionInstant.h"
#include "core/ActionInterval.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/FileUtils.h"
#include "core/GLView.h"
#include "core/NotificationCenter.h"
#include "core/Scene.h"
#include "core/Settings.h"
#include "jni/HostCallLog.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "testing/Driver.h"
#include "ui/ImageView.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"
#include "ui/Widget.h"

namespace eng {
namespace testing {
namespace {

using T = TouchEventType;

// A 1080 x 1920 frame showing a 540 x 960 design space (two pixels per unit), so a touch that skips
// the view's mapping lands in the wrong place. The scene holds "Panel/Button" (80 x 40 at
// (100, 200)), a hidden widget and a visible child of a hidden parent.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, so that the view and scene below go into a fresh director.
        Director::reset();
        HostCallLog::clear();
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The plain pointer is taken before the move, because the engine owns the backend
        // afterwards. It stays good until the engine is destroyed in TearDown.
        recorder = backend.get();
        AudioEngine::getInstance()->setBackend(std::move(backend));
        // The folder carries the test's name, so tests do not read each other's settings or files.
        dataDir = std::string(POMERLE_BINARY_DIR) + "/driver-test-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The old settings file goes first, then the folder is set, and then the Settings instance
        // is dropped. The next use makes a new one that finds no values from an earlier run.
        std::remove((dataDir + "/settings.json").c_str());
        FileUtils::getInstance()->setWritablePath(dataDir);
        Settings::destroyInstance();

        GLView* view = GLView::create(Size(1080, 1920));
        view->setDesignResolutionSize(540, 960, ResolutionPolicy::ExactFit);
        Director::getInstance()->setOpenGLView(view);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);

        Node* panel = Node::create();
        panel->setName("Panel");
        scene->addChild(panel);
        // The button writes to `events` and the two unreachable widgets to `otherEvents`, so a
        // touch that lands on the wrong widget can be told apart.
        button = makeWidget("Button", Vec2(100, 200), events);
        panel->addChild(button);
        Widget* hidden = makeWidget("Hidden", Vec2(300, 300), otherEvents);
        hidden->setVisible(false);
        scene->addChild(hidden);
        Node* hiddenParent = Node::create();
        hiddenParent->setName("HiddenParent");
        hiddenParent->setVisible(false);
        hiddenParent->addChild(makeWidget("Child", Vec2(300, 500), otherEvents));
        scene->addChild(hiddenParent);
    }

    void TearDown() override {
        Director::reset();
        Settings::destroyInstance();
        AudioEngine::destroyInstance();
        HostCallLog::clear();
    }

    // The anchor at zero makes `position` the bottom-left corner, so the centre is 40 right and 20
    // up from it: (140, 220) for the button at (100, 200). The callback holds `log` by reference,
    // so the vector has to outlive any touch the widget gets.
    static Widget* makeWidget(const std::string& name, const Vec2& position, std::vector<T>& log) {
        Widget* widget = Widget::create();
        widget->setName(name);
        widget->setAnchorPoint(Vec2::ZERO);
        widget->setContentSize(Size(80, 40));
        widget->setPosition(position);
        widget->setTouchEnabled(true);
        widget->addTouchEventListener([&log](Ref*, T type) { log.push_back(type); });
        return widget;
    }

    // Plain pointers to nodes that the running scene keeps alive; they are not to be used after
    // the director is reset.
    Scene* scene = nullptr;
    Widget* button = nullptr;
    std::vector<T> events;
    std::vector<T> otherEvents;
    RecordingAudioBackend* recorder = nullptr;
    std::string dataDir;
    Driver driver;
};

TEST_F(DriverTest, TapReachesTheWidgetsCallbackAtItsCentreThroughTheDispatcher) {
    ASSERT_TRUE(driver.execute("tap Panel/Button")) << driver.getError();
    EXPECT_EQ(events, (std::vector<T>{T::Began, T::Ended}));
    // The position arrives in design units. On the frame itself the same point is 280 pixels
    // across, so a missed conversion would be far outside the tolerance.
    EXPECT_NEAR(button->getTouchBeganPosition().x, 140.0f, 0.01f);
    EXPECT_NEAR(button->getTouchBeganPosition().y, 220.0f, 0.01f);
    EXPECT_EQ(driver.getFramesRun(), 2) << "the finger goes down on one frame and up on the next";

    // The dispatcher decides who gets the touch: a swallowing widget on top takes it.
    std::vector<T> coverEvents;
    // The cover spans 90 to 170 by 190 to 230 and so includes the button's centre at (140, 220);
    // order 10 puts it on top. The script still names the button, and the tap succeeds although
    // another widget receives it.
    scene->addChild(makeWidget("Cover", Vec2(90, 190), coverEvents), 10);
    events.clear();
    ASSERT_TRUE(driver.execute("tap Panel/Button")) << driver.getError();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(coverEvents, (std::vector<T>{T::Began, T::Ended}));
}

TEST_F(DriverTest, PressMoveReleaseAndDragFollowTheFinger) {
    // (400, 800) is far outside the button, so lifting the finger there ends in Canceled. The
    // moves still go to the button, where the touch began.
    ASSERT_TRUE(driver.execute("press Panel/Button\nmove 400 800\nrelease")) << driver.getError();
    EXPECT_EQ(events, (std::vector<T>{T::Began, T::Moved, T::Canceled})) << "lifted away from the button";
    EXPECT_NEAR(button->getTouchMovePosition().x, 400.0f, 0.01f);

    events.clear();
    // The driver counts frames over all its scripts, so the cost of one script is a difference.
    const int before = driver.getFramesRun();
    // At 60 frames a second 0.1 s is six moves; with one frame to press and one to lift that makes
    // eight. The end point (110, 210) is still inside the button, so this touch ends instead of
    // being cancelled.
    ASSERT_TRUE(driver.execute("drag Panel/Button to 110 210 0.1")) << driver.getError();
    ASSERT_EQ(events.size(), 8u) << "began, six moves over 0.1 s, ended";
    EXPECT_EQ(events.front(), T::Began);
    EXPECT_EQ(events.back(), T::Ended);
    EXPECT_NEAR(button->getTouchEndPosition().x, 110.0f, 0.01f);
    EXPECT_EQ(driver.getFramesRun() - before, 8);
}

TEST_F(DriverTest, HostExpectationsSeeNewCallsWhenTheLogIsFull) {
    // A long run fills the log; a call made after the tap is still told from the old ones.
    for (std::size_t i = 0; i < HostCallLog::kCapacity + 5; ++i) {
        HostCallLog::record(HostCall{"showBannerAD", "()V", {}, false});
    }
    button->addTouchEventListener([](Ref*, T type) {
        if (type == T::Ended)
            HostCallLog::record(HostCall{"sendEmail", "(Ljava/lang/String;)V", {"/tmp/a.png"}, false});
    });
    EXPECT_TRUE(
        driver.execute("tap Panel/Button\n"
                       "expect host sendEmail\n"
                       "expect no host showBannerAD\n"))
        << driver.getError();
}

TEST_F(DriverTest, ExpectationsHoldForWhatTheGameDid) {
    button->addTouchEventListener([this](Ref*, T type) {
        if (type != T::Ended)
            return;
        // The effect is played by its full path and the music by a relative one. The script may
        // name a sound by its file name or by the end of its path.
        AudioEngine::getInstance()->playEffect(
            FileUtils::getInstance()->fullPathForFilename("Sound/android/button.ogg"));
        AudioEngine::getInstance()->playBackgroundMusic("Sound/android/music-mian.ogg");
        HostCallLog::record(HostCall{"sendEmail", "(Ljava/lang/String;)V", {"/tmp/a b.png"}, false});
        // One setting of each type. The script writes them all as text: 5, false, 0.25 and Ada.
        Settings::getInstance()->setIntegerForKey("CURR_ROLE", 5);
        Settings::getInstance()->setBoolForKey("IS_SOUND_ON", false);
        Settings::getInstance()->setFloatForKey("VOLUME", 0.25f);
        Settings::getInstance()->setStringForKey("NAME", "Ada");
    });
    // A node can be named by its path or by its bare name, as with Button. Panel/Hidden counts as
    // gone because Hidden hangs under the scene and not under Panel. A host call with another
    // argument does not count as sendEmail /tmp/other.png, and an argument with a space needs
    // quotes.
    EXPECT_TRUE(
        driver.execute("tap Panel/Button\n"
                       "expect sound button.ogg\n"
                       "expect sound Sound/android/button.ogg\n"
                       "expect music music-mian.ogg\n"
                       "expect host sendEmail\n"
                       "expect host sendEmail \"/tmp/a b.png\"\n"
                       "expect setting CURR_ROLE 5\n"
                       "expect setting IS_SOUND_ON false\n"
                       "expect setting VOLUME 0.25\n"
                       "expect setting NAME Ada\n"
                       "expect visible Panel/Button\n"
                       "expect visible Button\n"
                       "expect hidden Hidden\n"
                       "expect hidden HiddenParent/Child\n"
                       "expect gone Panel/Hidden\n"
                       "expect no sound click.ogg\n"
                       "expect no host share\n"
                       "expect no host sendEmail /tmp/other.png\n"))
        << driver.getError();
}

TEST_F(DriverTest, AFailedStepNamesTheLineAndWhatIsWrong) {
    // Made before any script runs. A case that taps first must not find this sound or the call
    // below, while a case without input does find the call, "since the start".
    AudioEngine::getInstance()->playEffect("Sound/android/early.ogg");
    HostCallLog::record(HostCall{"share", "()V", {}, false});
    button->addTouchEventListener([](Ref*, T type) {
        if (type == T::Ended)
            AudioEngine::getInstance()->playEffect("Sound/android/button.ogg");
    });
    Settings::getInstance()->setBoolForKey("IS_SOUND_ON", true);
    // Errors begin with the script's name, here "t", and the number of the failing line. (600,
    // 100) is off the screen because the design space is 540 wide.
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"wait 1 frames\ntap Panel/Missing", "t:2: no node 'Panel/Missing' in the running scene"},
        {"tap Hidden", "t:1: cannot touch 'Hidden': it is hidden (!!Hidden touches the place where it is)"},
        {"tap HiddenParent/Child",
         "t:1: cannot touch 'HiddenParent/Child': its parent 'HiddenParent' is hidden (!!HiddenParent/Child "
         "touches the place where it is)"},
        {"tap 600 100", "t:1: the point (600, 100) is off the screen"},
        {"release", "t:1: release without a finger down (press first)"},
        {"move 1 1", "t:1: move without a finger down (press first)"},
        {"expect visible Hidden", "t:1: 'Hidden' should be visible, but it is hidden"},
        {"expect hidden Panel/Button", "t:1: 'Panel/Button' should be hidden, but it is visible"},
        {"expect hidden Nothing", "t:1: no node 'Nothing' in the running scene"},
        {"expect gone Panel", "t:1: 'Panel' is still in the running scene"},
        {"wait until visible Hidden 0.1", "t:1: 'Hidden' is not visible after 0.1 s: it is hidden"},
        {"expect setting CURR_ROLE 2", "t:1: setting 'CURR_ROLE' is not set (expected 2)"},
        {"expect setting IS_SOUND_ON false", "t:1: setting 'IS_SOUND_ON' is true, expected false"},
        {"tap Panel/Button\nexpect sound early.ogg",
         "t:2: no sound early.ogg played since line 1; played: Sound/android/button.ogg"},
        {"expect music music-mian.ogg", "t:1: the music should be music-mian.ogg, but none plays"},
        {"tap Panel/Button\nexpect host share",
         "t:2: the host was not asked for share since line 1 (no host calls)"},
        {"expect ended", "t:1: the game is still running"},
        {"tap Panel/Button\nexpect no sound button.ogg",
         "t:2: Sound/android/button.ogg played since line 1, and it should not have"},
        {"expect no host share",
         "t:1: the host was asked for share since the start, and it should not have been"},
        {"shot home", "t:1: no picture for 'home': nothing is drawn without the gl backend"},
    };
    for (const auto& c : cases) {
        // A new driver for each case, so that no finger, error or last-input line is left from the
        // case before.
        Driver fresh;
        EXPECT_FALSE(fresh.execute(c.script, "t")) << c.script;
        EXPECT_EQ(fresh.getError(), c.error) << c.script;
    }
}

TEST_F(DriverTest, SoundsAndHostCallsBeforeTheFirstInputCountFromTheStart) {
    // Music started here also satisfies "expect sound", not just "expect music".
    AudioEngine::getInstance()->playBackgroundMusic("Sound/android/music-mian.ogg");
    HostCallLog::record(HostCall{"hideBannerAD", "()V", {}, false});
    EXPECT_TRUE(driver.execute("expect sound music-mian.ogg\nexpect host hideBannerAD")) << driver.getError();
    EXPECT_FALSE(driver.execute("expect host showBannerAD", "t"));
    EXPECT_EQ(driver.getError(),
              "t:1: the host was not asked for showBannerAD since the start; calls: hideBannerAD");
}

TEST_F(DriverTest, WaitUntilStepsFramesUntilTheNodeAppears) {
    Node* late = Node::create();
    late->setName("Late");
    late->setVisible(false);
    scene->addChild(late);
    // Half a second is 30 frames at 60 a second; one frame either way is allowed for where the
    // action starts and ends.
    late->runAction(Sequence::create({DelayTime::create(0.5f), Show::create()}));
    ASSERT_TRUE(driver.execute("wait until visible Late 2")) << driver.getError();
    EXPECT_NEAR(driver.getFramesRun(), 30, 1);
    // This wait gives no time limit, and the node is visible already, so it returns at once.
    ASSERT_TRUE(driver.execute("wait until visible Late")) << driver.getError();
    EXPECT_NEAR(driver.getFramesRun(), 30, 1) << "no frame passes when it already holds";
}

TEST_F(DriverTest, BackPressesAndReleasesTheBackKey) {
    std::vector<std::string> keys;
    auto* listener = EventListenerKeyboard::create();
    // Another key would be recorded as "?", so the final comparison checks which key it was as
    // well as the order.
    listener->onKeyPressed = [&keys](KeyCode key, Event*) {
        keys.push_back(key == KeyCode::Back ? "down" : "?");
    };
    listener->onKeyReleased = [&keys](KeyCode key, Event*) {
        keys.push_back(key == KeyCode::Back ? "up" : "?");
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    ASSERT_TRUE(driver.execute("back")) << driver.getError();
    EXPECT_EQ(keys, (std::vector<std::string>{"down", "up"}));
}

TEST_F(DriverTest, AnEndedGameStopsTheScriptUnlessTheScriptExpectsIt) {
    int frames = 0;
    // Replaces the plain stepping of the director. Returning false tells the driver that the game
    // has ended, which happens here on the third frame.
    driver.setFrameFunction([&frames](float dt) {
        Director::getInstance()->mainLoop(dt);
        return ++frames < 3;
    });
    // 0.01 s is shorter than one frame, so the wait gives up while the game still has frames to
    // go.
    EXPECT_FALSE(driver.execute("wait until ended 0.01", "t"));
    EXPECT_EQ(driver.getError(), "t:1: the game is still running after 0.01 s");
    EXPECT_TRUE(driver.execute("wait until ended\nexpect ended\nwait until ended")) << driver.getError();
    // Once the game has ended, the later "expect ended" and the second wait hold without calling
    // the frame function again.
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(driver.hasEnded());
    EXPECT_FALSE(driver.execute("tap Panel/Button", "t"));
    EXPECT_EQ(driver.getError(), "t:1: the game has already ended (after frame 3)");
}

TEST_F(DriverTest, AddedExpectationsAreKnownToScriptsAndReportTheirOwnMessage) {
    // Hides the fixture's `scene` within this test. The callback captures it by reference, so it
    // reads the number at the time of the check.
    int scene = 2;
    // An empty string means the expectation holds; any other text becomes the error, after the
    // script's name and line.
    driver.addExpectation("scene", [&scene](const std::vector<std::string>& args) {
        if (args.size() != 1)
            return std::string("expect scene takes a scene number");
        return std::to_string(scene) == args[0] ? std::string() : "the scene is " + std::to_string(scene);
    });
    EXPECT_TRUE(driver.execute("expect scene 2")) << driver.getError();
    // The wait runs before the expectation fails, so the driver's count stands at one frame.
    EXPECT_FALSE(driver.execute("wait 1 frames\nexpect scene 3", "t"));
    EXPECT_EQ(driver.getError(), "t:2: the scene is 2");
    EXPECT_EQ(driver.getFramesRun(), 1);

    Driver plain;
    EXPECT_FALSE(plain.execute("wait 1 frames\nexpect scene 3", "t"));
    EXPECT_EQ(plain.getError(), "t:2: no expectation called 'scene'");
    EXPECT_EQ(plain.getFramesRun(), 0) << "a bad script does not start";
}

TEST_F(DriverTest, TargetsTakeOffsetsAndReachFadedOrHiddenNodesOnlyWhenAsked) {
    ASSERT_TRUE(driver.execute("tap Panel/Button@-30,10")) << driver.getError();
    EXPECT_NEAR(button->getTouchBeganPosition().x, 110.0f, 0.01f)
        << "the centre (140, 220) moved by the offset";
    EXPECT_NEAR(button->getTouchBeganPosition().y, 230.0f, 0.01f);

    // Faded out, the button still gets touches from the dispatcher: "!" says the script knows.
    button->setOpacity(0);
    events.clear();
    EXPECT_FALSE(driver.execute("tap Panel/Button", "t"));
    EXPECT_EQ(driver.getError(),
              "t:1: cannot touch 'Panel/Button': it is faded out (opacity 0) (!Panel/Button touches it all "
              "the same)");
    ASSERT_TRUE(driver.execute("tap !Panel/Button")) << driver.getError();
    EXPECT_EQ(events, (std::vector<T>{T::Began, T::Ended}));

    // A hidden node gets nothing: only "!!" touches the place where it is.
    EXPECT_FALSE(driver.execute("drag !Panel/Button to !Hidden", "t"));
    EXPECT_EQ(driver.getError(),
              "t:1: cannot touch 'Hidden': it is hidden (!!Hidden touches the place where it is)");
    ASSERT_TRUE(driver.execute("drag !Panel/Button to !!Hidden@0,-5")) << driver.getError();
    EXPECT_NEAR(button->getTouchEndPosition().x, 340.0f, 0.01f);
    EXPECT_NEAR(button->getTouchEndPosition().y, 315.0f, 0.01f);
    EXPECT_TRUE(otherEvents.empty());
}

TEST_F(DriverTest, FollowKeepsThePressedFingerOnAMovingNodeUntilItIsGone) {
    Node* germ = Node::create();
    germ->setName("Germ");
    germ->setPosition(Vec2(140, 220));
    scene->addChild(germ);
    germ->runAction(Sequence::create({MoveBy::create(1.0f, Vec2(60, 0)),
                                      CallFuncN::create([](Node* node) { node->removeFromParent(); })}));
    ASSERT_TRUE(driver.execute("press Panel/Button@0,0\nfollow Germ@0,5 0.5")) << driver.getError();
    EXPECT_NEAR(button->getTouchMovePosition().x, 170.0f, 1.0f) << "half way after half a second";
    EXPECT_NEAR(button->getTouchMovePosition().y, 225.0f, 0.01f);

    const int before = driver.getFramesRun();
    ASSERT_TRUE(driver.execute("follow Germ 5\nrelease")) << driver.getError();
    EXPECT_NEAR(driver.getFramesRun() - before, 32, 2) << "the follow ends when the germ is removed";
    EXPECT_NEAR(button->getTouchEndPosition().x, 200.0f, 1.0f);

    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"follow Panel/Button 1", "t:1: follow without a finger down (press first)"},
        {"press Panel/Button\nfollow Germ 1", "t:2: no node 'Germ' in the running scene"},
    };
    for (const auto& c : cases) {
        Driver fresh;
        EXPECT_FALSE(fresh.execute(c.script, "t")) << c.script;
        EXPECT_EQ(fresh.getError(), c.error) << c.script;
        fresh.execute("release");
    }
}

TEST_F(DriverTest, NotificationsPostedSinceTheLastInputAreSeenAndWaitedFor) {
    button->addTouchEventListener([](Ref*, T type) {
        if (type == T::Ended)
            NotificationCenter::getInstance()->postNotification("hideItemTips");
    });
    Node* late = Node::create();
    scene->addChild(late);
    late->runAction(Sequence::create(
        {DelayTime::create(0.5f),
         CallFunc::create([] { NotificationCenter::getInstance()->postNotification("MonsterComplete"); })}));
    ASSERT_TRUE(
        driver.execute("tap Panel/Button\n"
                       "expect notification hideItemTips\n"
                       "expect no notification MonsterComplete\n"
                       "wait until posted MonsterComplete 2\n"
                       "wait until posted MonsterComplete\n"))
        << driver.getError();
    EXPECT_NEAR(driver.getFramesRun(), 32, 2) << "no frame passes when it was already posted";

    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"tap Panel/Button\nexpect notification MonsterComplete",
         "t:2: 'MonsterComplete' was not posted since line 1; posted: hideItemTips"},
        {"tap Panel/Button\nexpect no notification hideItemTips",
         "t:2: 'hideItemTips' was posted since line 1, and it should not have been"},
        {"tap Panel/Button\nwait until posted MonsterComplete 0.1",
         "t:2: 'MonsterComplete' was not posted since line 1 within 0.1 s; posted: hideItemTips"},
    };
    for (const auto& c : cases) {
        Driver fresh;
        EXPECT_FALSE(fresh.execute(c.script, "t")) << c.script;
        EXPECT_EQ(fresh.getError(), c.error) << c.script;
    }
}

TEST_F(DriverTest, ExpectationsAboutANodeReadTextPercentTouchAndPicture) {
    Text* word = Text::create("3/4", 20);
    word->setName("Label_word");
    scene->addChild(word);
    LoadingBar* bar = LoadingBar::create();
    bar->setName("LoadingBar");
    bar->setPercent(40);
    scene->addChild(bar);
    const uint8_t pixels[16] = {};
    Texture2D* texture = Texture2D::createWithData(pixels, PixelFormat::RGBA8888, 2, 2);
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 1, 1)),
                                                    "left.png");
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(texture, Rect(1, 0, 1, 1)),
                                                    "right.png");
    ImageView* image = ImageView::create("left.png");
    image->setName("Image_card");
    scene->addChild(image);
    button->setEnabled(false);

    EXPECT_TRUE(
        driver.execute("expect text Label_word 3/4\n"
                       "expect percent LoadingBar 40\n"
                       "expect enabled Hidden\n"
                       "expect disabled Panel/Button\n"
                       "expect disabled Image_card\n"
                       "expect frame Image_card left.png\n"))
        << driver.getError();
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"expect text Label_word \"2 / 4\"", "t:1: 'Label_word' reads \"3/4\", expected \"2 / 4\""},
        {"expect text Panel \"\"", "t:1: 'Panel' holds no text (it is no Text, Label or Button)"},
        {"expect percent LoadingBar 100", "t:1: 'LoadingBar' is at 40%, expected 100%"},
        {"expect percent Label_word 100", "t:1: 'Label_word' is no loading bar"},
        {"expect enabled Panel/Button", "t:1: 'Panel/Button' should be enabled, but it is disabled"},
        {"expect enabled Image_card",
         "t:1: 'Image_card' should be enabled, but it does not take touches (touch is off)"},
        {"expect disabled Hidden", "t:1: 'Hidden' should be disabled, but it takes touches"},
        {"expect enabled Panel", "t:1: 'Panel' is no widget: it takes no touches of its own"},
        {"expect frame Image_card right.png", "t:1: 'Image_card' shows left.png, not right.png"},
        {"expect frame Image_card nothing.png",
         "t:1: there is no picture called 'nothing.png' (no sprite frame, no image file)"},
        {"expect frame Missing left.png", "t:1: no node 'Missing' in the running scene"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(driver.execute(c.script, "t")) << c.script;
        EXPECT_EQ(driver.getError(), c.error) << c.script;
    }
    SpriteFrameCache::destroyInstance();
}

TEST_F(DriverTest, FilesAreLookedForInTheDataFolder) {
    std::filesystem::remove_all(dataDir + "/Pictures");
    std::filesystem::create_directories(dataDir + "/Pictures/Pomerle");
    std::ofstream(dataDir + "/Pictures/Pomerle/photo-1.png") << "png";
    std::ofstream(dataDir + "/Pictures/Pomerle/photo-2.png") << "png";
    EXPECT_TRUE(
        driver.execute("expect file Pictures/Pomerle/photo-1.png\n"
                       "expect file Pictures/Pomerle/*.png 2\n"
                       "expect no file Pictures/Pomerle/*.jpg\n"))
        << driver.getError();
    const std::string folder = FileUtils::getInstance()->getWritablePath();
    const struct {
        const char* script;
        std::string error;
    } cases[] = {
        {"expect file Pictures/*.jpg", "t:1: no file matches 'Pictures/*.jpg' in the data folder " + folder},
        {"expect file Pictures/Pomerle/*.png 1",
         "t:1: 2 files match 'Pictures/Pomerle/*.png' in the data folder " + folder +
             ", expected 1: Pictures/Pomerle/photo-1.png, Pictures/Pomerle/photo-2.png"},
        {"expect no file Pictures/Pomerle/photo-?.png",
         "t:1: 'Pictures/Pomerle/photo-?.png' should not be in the data folder " + folder +
             ", but there is Pictures/Pomerle/photo-1.png, Pictures/Pomerle/photo-2.png"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(driver.execute(c.script, "t")) << c.script;
        EXPECT_EQ(driver.getError(), c.error) << c.script;
    }
}

TEST_F(DriverTest, AddedCommandsAreInputAndReportTheirOwnMessage) {
    std::vector<std::string> ran;
    driver.addCommand(
        "spawn",
        [&ran](const std::vector<std::string>& args) {
            if (args[0] == "0")
                return std::string("nothing to spawn");
            ran.push_back(args[0]);
            AudioEngine::getInstance()->playEffect("Sound/android/spawn.ogg");
            return std::string();
        },
        [](const std::vector<std::string>& args) {
            return args.size() == 1 ? std::string() : std::string("spawn takes a count");
        });
    AudioEngine::getInstance()->playEffect("Sound/android/early.ogg");
    ASSERT_TRUE(driver.execute("spawn 2\nexpect sound spawn.ogg\nexpect no sound early.ogg"))
        << driver.getError();
    EXPECT_EQ(ran, (std::vector<std::string>{"2"}));

    EXPECT_FALSE(driver.execute("wait 1 frames\nspawn 0", "t"));
    EXPECT_EQ(driver.getError(), "t:2: nothing to spawn");
    EXPECT_FALSE(driver.execute("wait 1 frames\nspawn", "t"));
    EXPECT_EQ(driver.getError(), "t:2: spawn takes a count");
    EXPECT_EQ(driver.getFramesRun(), 1) << "a bad script does not start";

    // Built-in words share the table with the caller's but keep their meaning.
    auto mine = [&ran](const std::vector<std::string>&) {
        ran.push_back("mine");
        return std::string();
    };
    driver.addCommand("back", mine);
    driver.addExpectation("ended", mine);
    EXPECT_TRUE(driver.execute("back")) << driver.getError();
    EXPECT_FALSE(driver.execute("expect ended"));
    EXPECT_EQ(ran, (std::vector<std::string>{"2"}));
}

}  // namespace
}  // namespace testing
}  // namespace eng
