// The real game on the real build/Resources, played through the automation driver from launch to
// role selection: the path every child takes first.
#include <string>
#include <vector>

#include "GameFlowTestEnv.h"
#include "core/Log.h"
#include "core/Node.h"
#include "render/ImagePrefetch.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace {

using HomeFlow = GameFlowTest;

TEST_F(HomeFlow, LaunchLoadsThenHomeShowsItsButtonsAndStartReachesRoleSelection) {
    ASSERT_TRUE(app->launch());
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_LOGO);

    // The last argument names the script in error messages, which start with that name and the
    // line number. The 15 is a limit in seconds, not a fixed pause: the frame count checked below
    // stays under 240, about 4 s at 60 frames a second.
    ASSERT_TRUE(
        driver.execute("wait 1 frames\n"
                       "expect host hideBannerAD\n"
                       "expect scene 1\n"
                       "wait until visible Button_start 15\n"
                       "expect scene 2\n"
                       "expect host showBannerAD\n"
                       "expect sound biaotichuxian.ogg\n"
                       "expect music music-mian.ogg\n"
                       "expect visible Button_music_on\n"
                       "expect hidden Button_music_off\n"
                       "expect visible Button_share\n"
                       "expect visible Button_rate\n"
                       "expect visible Button_forparents\n"
                       "expect hidden Button_more\n"
                       "expect hidden Button_dev\n",
                       "home"))
        << driver.getError();
    // Two seconds after the last sheet: nothing of the loader is left to wait for.
    EXPECT_LT(driver.getFramesRun(), 60 * 4);

    // Exactly one of the two music buttons shows at a time, and each tap must also reach the
    // stored setting. After the tap on start the button is hidden at once while the scene is still
    // 2. Hidden is therefore not enough to wait for: the script waits until the button is gone,
    // and only then expects scene 3.
    ASSERT_TRUE(
        driver.execute("tap Button_music_on\n"
                       "expect setting IS_SOUND_ON false\n"
                       "expect visible Button_music_off\n"
                       "expect hidden Button_music_on\n"
                       "tap Button_music_off\n"
                       "expect setting IS_SOUND_ON true\n"
                       "expect music music-mian.ogg\n"
                       "tap Button_start\n"
                       "expect sound button.ogg\n"
                       "expect hidden Button_start\n"
                       "expect scene 2\n"
                       "wait until gone Button_start 10\n"
                       "expect scene 3\n",
                       "start"))
        << driver.getError();
}

TEST_F(HomeFlow, OnTheGlBackendTheLoadingScreenWaitsForNoPictureItDoesNotShow) {
    std::vector<std::string> warnings;
    eng::setLogSink([&warnings](eng::LogLevel level, const std::string& line) {
        if (level >= eng::LogLevel::Warning)
            warnings.push_back(line);
    });
    app->setBackend(eng::Application::Backend::GL);
    ASSERT_TRUE(app->launch());
    // Its own page was decoded while the window opened, under the name the sheet gives it.
    EXPECT_EQ(eng::ImagePrefetch::pendingCount(), 0);
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    eng::Texture2D* own = cache->getTextureForKey("Ani/background.png");
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->isPending());
    // The home screen's background shows nowhere here: the first frame is drawn before it is decoded.
    eng::Texture2D* home = cache->getTextureForKey("Ani/background1.png");
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->isPending());
    app->step(1.0f / 60.0f);
    EXPECT_TRUE(home->isPending());
    eng::setLogSink(nullptr);
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

TEST_F(HomeFlow, OnTheGlBackendAPopupWhosePicturesWereGivenBackShowsOnceTheyAreAllIn) {
    app->setBackend(eng::Application::Backend::GL);
    ASSERT_TRUE(app->launch());
    ASSERT_TRUE(driver.execute("wait until visible HomeForm/Button_start 15", "home")) << driver.getError();
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    cache->setResidentBudget(1);  // every page not drawn in the last two frames gives its storage back
    for (int i = 0; i < 3; ++i) app->step(1.0f / 60.0f);
    // What a draw would have to decode there and then, on the main thread.
    std::vector<std::string> drawnPending;
    eng::Texture2D::setLoadObserver([&drawnPending](const eng::Texture2D::LoadReport& load) {
        if (!load.prefetched)
            drawnPending.push_back(load.path);
    });

    ASSERT_TRUE(driver.execute("open CompleteForm", "open")) << driver.getError();
    eng::Node* form = eng::testing::Driver::find("CompleteForm");
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible()) << "hidden while its pictures load";
    EXPECT_GT(cache->getBandLoadCount(), 0u);
    int frames = 0;
    while (!form->isVisible() && frames < 120) {
        app->step(1.0f / 60.0f);
        ++frames;
    }
    app->step(1.0f / 60.0f);  // drawn
    eng::Texture2D::setLoadObserver(nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_GT(frames, 3) << "the decodes' lead, then the bands";
    EXPECT_EQ(cache->getBandLoadCount(), 0u);
    EXPECT_EQ(drawnPending, std::vector<std::string>{}) << "shown with every picture in";
}

// The drawing screen covers what lies below it; a form below still waiting for its pictures when it
// opens must not be shown under it once they are in.
TEST_F(HomeFlow, OnTheGlBackendAFormStillLoadingStaysHiddenUnderTheDrawingScreen) {
    app->setBackend(eng::Application::Backend::GL);
    ASSERT_TRUE(app->launch());
    ASSERT_TRUE(
        driver.execute("wait until visible HomeForm/Button_start 15\n"
                       "start 0 0\n"
                       "open DrawForm\n"
                       "wait until visible DrawForm 2\n"
                       "wait 0.5",
                       "draw over a loading treatment"))
        << driver.getError();
    eng::Node* treatment = eng::testing::Driver::find("GameForm");
    ASSERT_NE(treatment, nullptr);
    EXPECT_FALSE(treatment->isVisible()) << "covered by the drawing screen";
    eng::testing::Driver::find("DrawForm")->removeFromParentAndCleanup(true);
    EXPECT_TRUE(treatment->isVisible()) << "back once the drawing screen went";
}

TEST_F(HomeFlow, StartPressedTwiceStartsOnce) {
    ASSERT_TRUE(app->launch());
    ASSERT_TRUE(
        driver.execute("wait until visible Button_start 15\n"
                       "press Button_start\n"
                       "release\n"
                       "wait 0.1\n",
                       "home"))
        << driver.getError();
    // The button is hidden and takes no touch: a second tap at its place reaches nothing.
    const std::size_t clicks = recorder->callsOf("playEffect").size();
    // The button is hidden by now but still in the tree, so it can be found and asked for its
    // place.
    eng::Node* start = eng::testing::Driver::find("Button_start");
    ASSERT_NE(start, nullptr);
    const eng::Vec2 where = eng::testing::Driver::touchPoint(start);
    // Tapping by coordinates sends the touch to that spot whatever is there, as a second tap of a
    // finger would.
    ASSERT_TRUE(driver.execute("tap " + std::to_string(where.x) + " " + std::to_string(where.y), "again"))
        << driver.getError();
    EXPECT_EQ(recorder->callsOf("playEffect").size(), clicks) << "no second start sound";
    // The first press must still carry the game on to role selection; the extra tap neither stops
    // nor restarts it.
    ASSERT_TRUE(driver.execute("wait until gone Button_start 10\nexpect scene 3", "end"))
        << driver.getError();
}

TEST_F(HomeFlow, StartEntersATreatmentOnceTheGameHasLoadedAndThePlayerHoldsTheChoice) {
    ASSERT_TRUE(app->launch());
    ASSERT_TRUE(
        driver.execute("start 2 1\n"
                       "expect scene 5\n"
                       "expect player role 2\n"
                       "expect player department 1\n"
                       "expect player unused 18\n"
                       "expect music music-play.ogg\n",
                       "start"))
        << driver.getError();
    EXPECT_GT(driver.getFramesRun(), 60) << "start waited for the loading screen";
    // A second start from the treatment goes the way a child would, and a fresh screen comes.
    ASSERT_TRUE(driver.execute(
        "start 2 1\nwait 2 frames\nexpect scene 5\nexpect player role 2\nexpect visible GameForm", "again"))
        << driver.getError();

    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"expect player role 0", "t:1: the player's role is 2, not 0"},
        {"expect player used 18", "t:1: tool 18 is not used, expected used"},
        {"expect scene 2", "t:1: the game is in scene 5, not 2"},
        {"wait 1 frames\nstart 6 1", "t:2: start takes a role (0 to 5) and a department (0 to 2)"},
        {"start 0 1 2", "t:1: start takes a role (0 to 5) and a department (0 to 2)"},
        {"expect scene x", "t:1: expect scene takes a scene number, 1 to 5"},
        {"expect player used 38", "t:1: expect player used takes a tool ID, 0 to 37"},
        {"expect player mood 1",
         "t:1: expect player takes adornment, bandaid, colour, department, pattern, role, "
         "used or unused, then a number"},
        {"wait 1 frames\nexpect movement PlayerControl Ani_hurt",
         "t:2: 'PlayerControl' plays 'Ani_normal', not 'Ani_hurt'"},
        {"expect movement GameForm/Image_note Ani_normal", "t:1: no armature at 'GameForm/Image_note'"},
        {"expect movement PlayerControl", "t:1: expect movement takes a node path and a movement name"},
        {"expect bone PlayerControl Layer_eyeball_left 1 0",
         "t:1: bone 'Layer_eyeball_left' is at 0.000000, 0.000000, not 1, 0"},
        {"expect bone PlayerControl Layer_nose 0 0", "t:1: 'PlayerControl' has no bone 'Layer_nose'"},
        {"expect bone PlayerControl Layer_eyeball_left one 0",
         "t:1: expect bone takes a node path, a bone name and its offset X Y"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(driver.execute(c.script, "t")) << c.script;
        EXPECT_EQ(driver.getError(), c.error) << c.script;
    }
}

TEST_F(HomeFlow, OpenShowsAFormByItsClassNameOnTheCurrentScene) {
    ASSERT_TRUE(app->launch());
    ASSERT_TRUE(driver.execute("wait until visible HomeForm/Button_start 15", "home")) << driver.getError();
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"wait 1 frames\nopen HomeForm",
         "t:2: UIFactory did not open HomeForm: one is open already, or it could not be built (see the log)"},
        // The list of known forms grows with the game: only its start is fixed.
        {"open DrawingForm", "t:1: open knows no form 'DrawingForm' (it knows "},
        {"open", "t:1: open takes the class name of a form"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(driver.execute(c.script, "t")) << c.script;
        EXPECT_EQ(driver.getError().substr(0, std::string(c.error).size()), c.error) << c.script;
    }
    // Role selection has no form of the home screen: open adds one to it.
    ASSERT_TRUE(
        driver.execute("tap HomeForm/Button_start\n"
                       "wait until gone HomeForm 10\n"
                       "expect scene 3\n"
                       "open HomeForm\n"
                       "wait until visible HomeForm/Button_start 5\n",
                       "open"))
        << driver.getError();
}

}  // namespace
