#include <memory>

#include "Platform/KelJni.h"
#include "Scene/AppDelegate.h"
#include "Scene/GameScene.h"
#include "Scene/HomeScene.h"
#include "Scene/LogoScene.h"
#include "Scene/SelectKeshiScene.h"
#include "Scene/SelectRoleScene.h"
#include "SpineTestEnv.h"

namespace {

// The scales are the design size over the base layout: designW / 640 and designH / 960.
struct DesignCase {
    float frameW, frameH;
    float designW, designH, scaleW, scaleH;
};

TEST(DesignResolution, WidensOrHeightensTheLayoutSpace) {
    const DesignCase cases[] = {
        {640, 960, 640, 960, 1, 1},                    // exactly 2:3 is not wider than 2:3
        {1536, 2048, 720, 960, 1.125f, 1},             // 3:4 tablet
        {1080, 1920, 640, 1137.7778f, 1, 1.1851852f},  // 9:16 phone
        {1080, 2340, 640, 1386.6667f, 1, 1.4444444f},  // 9:19.5 phone
    };
    for (const DesignCase& c : cases) {
        const DesignResolution d = computeDesignResolution(c.frameW, c.frameH);
        EXPECT_FLOAT_EQ(d.width, c.designW) << c.frameW << "x" << c.frameH;
        EXPECT_FLOAT_EQ(d.height, c.designH) << c.frameW << "x" << c.frameH;
        EXPECT_FLOAT_EQ(d.scaleW, c.scaleW) << c.frameW << "x" << c.frameH;
        EXPECT_FLOAT_EQ(d.scaleH, c.scaleH) << c.frameW << "x" << c.frameH;
    }
}

class StartupTest : public SpineTest {};

TEST_F(StartupTest, LaunchFixesTheDesignSpaceAndRunsTheLogoScene) {
    // The view is installed before the launch, which takes its design space from this frame size.
    installView(1080, 1920);
    AppDelegate app;
    app.setBackend(eng::Application::Backend::None);
    ASSERT_TRUE(app.launch());

    EXPECT_FLOAT_EQ(DESIGN_W, 640);
    EXPECT_FLOAT_EQ(DESIGN_H, 1137.7778f);
    EXPECT_FLOAT_EQ(SCALE_H, 1.1851852f);
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().height, DESIGN_H);
    // An exact fit does not distort the picture here, because the design space has the frame's own
    // proportions: 640 / 1137.78 and 1080 / 1920 are both 0.5625.
    EXPECT_EQ(view->getResolutionPolicy(), eng::ResolutionPolicy::ExactFit);
    EXPECT_FLOAT_EQ(eng::Director::getInstance()->getAnimationInterval(), 1.0f / 60.0f);

    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_LOGO);
    EXPECT_NE(dynamic_cast<LogoScene*>(eng::Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_EQ(Pomerle::getInstance()->getCurrentScene(), eng::Director::getInstance()->getRunningScene());

    // The asset folders come after the paths already there, in this order.
    const std::vector<std::string> paths = eng::FileUtils::getInstance()->getSearchPaths();
    // Stops the test before end() - 3 could step in front of a shorter list.
    ASSERT_GE(paths.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(paths.end() - 3, paths.end()),
              (std::vector<std::string>{"UI", "Ani", "Config"}));
}

// Without a view of the host's, each launch opens a phone's window, the second in a process too
// (after the first has turned DESIGN_W and DESIGN_H into its design resolution).
TEST_F(StartupTest, ALaunchWithoutAViewOpensAPhonesWindowEveryTime) {
    for (int launch = 1; launch <= 2; ++launch) {
        // Resetting the director drops the view of the previous round, so each launch starts
        // without one.
        eng::Director::reset();
        auto app = std::make_unique<AppDelegate>();
        app->setBackend(eng::Application::Backend::None);
        ASSERT_TRUE(app->launch()) << "launch " << launch;
        const eng::Size frame = eng::Director::getInstance()->getOpenGLView()->getFrameSize();
        EXPECT_EQ(frame.width, 540) << "launch " << launch;
        EXPECT_EQ(frame.height, 960) << "launch " << launch;
        EXPECT_FLOAT_EQ(DESIGN_H, 1137.7778f) << "launch " << launch;
        AppDelegate::shutdown(app);
    }
}

TEST_F(StartupTest, BackgroundStopsAndForegroundRestartsTheLoop) {
    installView(640, 960);
    AppDelegate app;
    app.setBackend(eng::Application::Backend::None);
    ASSERT_TRUE(app.launch());
    app.enterBackground();
    EXPECT_FALSE(eng::Director::getInstance()->isAnimating());
    app.enterForeground();
    EXPECT_TRUE(eng::Director::getInstance()->isAnimating());
}

// A selection screen is made anew for the new shape; a treatment keeps its scene and layout space,
// whole and centred, until the next scene is laid out for the frame as it is then.
TEST_F(StartupTest, AResizeLaysOutSelectionAnewAndLetterboxesATreatment) {
    installView(540, 960);
    AppDelegate app;
    app.setBackend(eng::Application::Backend::None);
    ASSERT_TRUE(app.launch());
    EntityMgr::getInstance()->createPlayer();
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = director->getOpenGLView();

    Pomerle::getInstance()->onStatusChanged(SCENE_HOME);
    step();
    const eng::Scene* home = director->getRunningScene();
    app.resize(1536, 2048);
    step();
    EXPECT_FLOAT_EQ(DESIGN_W, 720);
    EXPECT_FLOAT_EQ(DESIGN_H, 960);
    EXPECT_FLOAT_EQ(SCALE_W, 1.125f);
    EXPECT_EQ(view->getResolutionPolicy(), eng::ResolutionPolicy::ExactFit);
    EXPECT_NE(dynamic_cast<HomeScene*>(director->getRunningScene()), nullptr);
    EXPECT_NE(director->getRunningScene(), home) << "the home screen is made again";
    EXPECT_EQ(Pomerle::getInstance()->getCurrentScene(), director->getRunningScene());

    Pomerle::getInstance()->onStatusChanged(SCENE_GAME);
    step(2);  // the treatment screen is built in a frame of its own
    const eng::Scene* treatment = director->getRunningScene();
    app.resize(1080, 2400);
    step();
    EXPECT_EQ(director->getRunningScene(), treatment);
    EXPECT_FLOAT_EQ(DESIGN_W, 720);
    EXPECT_EQ(view->getDesignResolutionSize(), eng::Size(720, 960));
    EXPECT_EQ(view->getResolutionPolicy(), eng::ResolutionPolicy::ShowAll);
    // 1.5 pixels a unit: the 720 x 960 space is 1080 x 1440 pixels, 480 above and below.
    EXPECT_TRUE(view->frameToDesign(0, 480).equals(eng::Vec2(0, 960), 1e-3f));
    EXPECT_TRUE(view->frameToDesign(1080, 1920).equals(eng::Vec2(720, 0), 1e-3f));

    Pomerle::getInstance()->onStatusChanged(SCENE_SELECT_KESHI);
    step();
    EXPECT_FLOAT_EQ(DESIGN_W, 640);
    EXPECT_FLOAT_EQ(DESIGN_H, 1422.2222f);
    EXPECT_EQ(view->getResolutionPolicy(), eng::ResolutionPolicy::ExactFit);
}

class SceneFlowTest : public SpineTest {
protected:
    // The frame after the controller starts makes its first scene the running one, which the tests
    // then replace or compare with.
    void SetUp() override {
        SpineTest::SetUp();
        installView(640, 960);
        EntityMgr::getInstance()->createPlayer();
        Pomerle::getInstance()->onStartGame();
        step();
    }

    static eng::Scene* running() { return eng::Director::getInstance()->getRunningScene(); }
};

TEST_F(SceneFlowTest, EachIdReplacesTheRunningSceneWithItsScene) {
    auto check = [&](ESceneID id, auto* typeTag) {
        Pomerle::getInstance()->onStatusChanged(id);
        step(id == SCENE_GAME ? 2 : 1);  // the treatment screen is built in a frame of its own
        using Expected = std::remove_pointer_t<decltype(typeTag)>;
        EXPECT_NE(dynamic_cast<Expected*>(running()), nullptr) << id;
        EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), id);
        EXPECT_EQ(Pomerle::getInstance()->getCurrentScene(), running());
    };
    check(SCENE_HOME, static_cast<HomeScene*>(nullptr));
    check(SCENE_SELECT_ROLE, static_cast<SelectRoleScene*>(nullptr));
    check(SCENE_SELECT_KESHI, static_cast<SelectKeshiScene*>(nullptr));
    check(SCENE_GAME, static_cast<GameScene*>(nullptr));
    check(SCENE_HOME, static_cast<HomeScene*>(nullptr));
}

// The controller stores the id even when no scene belongs to it, so the current id may not match
// the scene that is running.
TEST_F(SceneFlowTest, UnknownIdsAreRecordedAndChangeNothing) {
    eng::Scene* before = running();
    for (int id : {0, 6}) {
        Pomerle::getInstance()->onStatusChanged(ESceneID(id));
        step();
        EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), id);
        EXPECT_EQ(running(), before);
    }
}

// The recorder is cleared first, so the music found afterwards was started by the switch and not
// by the startup.
TEST_F(SceneFlowTest, TheGameSceneSwitchesTheMusicBothWays) {
    recorder->clear();
    Pomerle::getInstance()->onStatusChanged(SCENE_GAME);
    step();
    EXPECT_TRUE(recorder->isMusicPlaying());
    EXPECT_NE(recorder->currentMusic().find("music-play.ogg"), std::string::npos);

    Pomerle::getInstance()->onStatusChanged(SCENE_SELECT_KESHI);
    step(2);
    EXPECT_TRUE(recorder->isMusicPlaying());
    EXPECT_NE(recorder->currentMusic().find("music-mian.ogg"), std::string::npos);
}

class ShutdownTest : public SpineTest {};

// Only a current role of 5, the last one, sets the saved SEL_ROLE back to 0. With 2 or 0 as the
// current role, the saved 3 or 4 stays as it was.
TEST_F(ShutdownTest, EndingOnTheLastRoleResetsTheCarousel) {
    struct Case {
        int currRole, selRole, expectedSelRole;
    };
    for (const Case& c : {Case{5, 3, 0}, Case{2, 3, 3}, Case{0, 4, 4}}) {
        SaveManage::getInstance()->setIntSave(CURR_ROLE, c.currRole);
        SaveManage::getInstance()->setIntSave(SEL_ROLE, c.selRole);
        SaveManage::destroyInstance();  // the controller's teardown must make it again
        // Creates the controller so that there is one to tear down.
        Pomerle::getInstance();
        Pomerle::destroyInstance();
        EXPECT_EQ(SaveManage::getInstance()->getIntSave(SEL_ROLE, -1), c.expectedSelRole) << c.currRole;
        // Drops the save object so that the next case starts with a new one.
        SaveManage::destroyInstance();
    }
}

// The checks ask hasInstance() because getInstance() would create the very object whose absence is
// being tested.
TEST_F(ShutdownTest, TheControllerTakesEveryGameSingletonWithIt) {
    EntityMgr::getInstance()->createPlayer();
    SoundManage::getInstance();
    KelJni::getInstance();
    UIFactory::getInstance();
    UIManager::getInstance();
    Pomerle::getInstance();
    Pomerle::destroyInstance();
    EXPECT_FALSE(EntityMgr::hasInstance());
    EXPECT_FALSE(ConfigDataCenter::hasInstance());
    EXPECT_FALSE(SoundManage::hasInstance());
    EXPECT_FALSE(SaveManage::hasInstance());
    EXPECT_FALSE(KelJni::hasInstance());
    EXPECT_FALSE(UIFactory::hasInstance());
    EXPECT_FALSE(JsonReader::hasInstance());
    EXPECT_FALSE(UIManager::hasInstance());
}

}  // namespace
