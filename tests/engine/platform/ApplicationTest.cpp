#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "core/AutoreleasePool.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/GLView.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/Touch.h"
#include "platform/Application.h"
#include "platform/SDLGLView.h"
#include "render/GLRenderBackend.h"
#include "render/Image.h"

namespace eng {
namespace {

// Launches the way the game's delegate does: context attributes first, then a
// 540 x 960 view with a design resolution.
class TestApp : public Application {
public:
    void initGLContextAttrs() override {
        GLContextAttrs attrs;
        attrs.depthBits = 16;
        setGLContextAttrs(attrs);
        ++attrsCalls;
    }
    bool applicationDidFinishLaunching() override {
        GLView* view = createView("Pomerle", Rect(0, 0, 540, 960), 0.5f);
        if (!view)
            return false;
        view->setDesignResolutionSize(640, 1137.7778f, ResolutionPolicy::ExactFit);
        Director::getInstance()->runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override { Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { Director::getInstance()->startAnimation(); }
    int attrsCalls = 0;
};

class ApplicationRun : public ::testing::TestWithParam<Application::Backend> {
protected:
    void TearDown() override {
        Director::reset();
        AutoreleasePool::current().drain();
        // The attributes belong to the class, not to the TestApp object, so they would carry over
        // into the next test.
        Application::setGLContextAttrs(GLContextAttrs{});
    }
};

TEST_P(ApplicationRun, LaunchesStepsAndPausesOnEitherBackend) {
    TestApp app;
    // Chosen before launch, because launching creates the view.
    app.setBackend(GetParam());
    EXPECT_EQ(Application::getInstance(), &app);
    ASSERT_TRUE(app.launch());
    EXPECT_EQ(app.attrsCalls, 1);
    EXPECT_EQ(Application::getGLContextAttrs().depthBits, 16);

    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getFrameSize(), Size(540, 960));
    EXPECT_EQ(view->getFrameZoomFactor(), 0.5f);
    EXPECT_TRUE(director->getWinSize().equals(Size(640, 1137.7778f)));
    const bool gl = GetParam() == Application::Backend::GL;
    // Without GL the view has its sizes and zoom as usual, but no context, and the director has no
    // render backend.
    EXPECT_EQ(view->isOpenGLReady(), gl);
    EXPECT_EQ(director->getRenderBackend() != nullptr, gl);

    EXPECT_TRUE(app.step(1.0f / 60.0f));
    EXPECT_EQ(director->getTotalFrames(), 1u);
    app.enterBackground();
    // In the background a step still succeeds, so the application goes on running, but the frame
    // count stays at 1 until the return to the foreground.
    EXPECT_TRUE(app.step(1.0f / 60.0f));
    EXPECT_EQ(director->getTotalFrames(), 1u);
    app.enterForeground();
    EXPECT_TRUE(app.step(1.0f / 60.0f));
    EXPECT_EQ(director->getTotalFrames(), 2u);
    director->end();
    // After end() a step returns false, which tells the caller to stop stepping.
    EXPECT_FALSE(app.step(1.0f / 60.0f));
}

INSTANTIATE_TEST_SUITE_P(Backends, ApplicationRun,
                         ::testing::Values(Application::Backend::GL, Application::Backend::None),
                         [](const auto& info) {
                             return info.param == Application::Backend::GL ? "gl" : "none";
                         });

class SDLView : public ::testing::Test {
protected:
    void TearDown() override {
        Director::reset();
        AutoreleasePool::current().drain();
    }
};

// Keeps a 100 x 200 design space whole in whatever frame it gets, as a treatment in progress does.
class LetterboxApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        GLView* view = createView("resize", Rect(0, 0, 200, 400), 0.5f);
        if (!view)
            return false;
        view->setDesignResolutionSize(100, 200, ResolutionPolicy::ExactFit);
        Director::getInstance()->runWithScene(Scene::create());
        return true;
    }
    void applicationScreenSizeChanged(int width, int height) override {
        sizes.emplace_back(width, height);
        Director::getInstance()->getOpenGLView()->setDesignResolutionSize(100, 200,
                                                                          ResolutionPolicy::ShowAll);
    }
    std::vector<std::pair<int, int>> sizes;
};

TEST_F(SDLView, AResizedWindowMovesTheFramePictureAndTouchesTogether) {
    LetterboxApp app;
    app.setBackend(Application::Backend::GL);
    ASSERT_TRUE(app.launch());
    Director* director = Director::getInstance();
    auto* view = dynamic_cast<SDLGLView*>(director->getOpenGLView());
    ASSERT_NE(view, nullptr);
    view->getRenderBackend()->setKeepLastFrame(true);

    // Frame 400 x 400 at zoom 0.5: a 200 x 200 window, the 100 x 200 design space scaled by 2,
    // with bars of 100 frame pixels left and right.
    view->resizeWindow(400, 400);
    EXPECT_EQ(app.sizes, (std::vector<std::pair<int, int>>{{400, 400}}));
    EXPECT_EQ(view->getFrameSize(), Size(400, 400));
    int pixelsWide = 0;
    int pixelsHigh = 0;
    SDL_GL_GetDrawableSize(view->getWindow(), &pixelsWide, &pixelsHigh);
    EXPECT_EQ(pixelsWide, 200);
    EXPECT_EQ(pixelsHigh, 200);
    view->resizeWindow(400, 400);
    EXPECT_EQ(app.sizes.size(), 1u) << "the same size again is no change";

    std::vector<Vec2> touches;
    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&](Touch* t, Event*) {
        touches.push_back(t->getLocation());
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(touch, 1);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 50;  // frame (100, 0): the top-left corner of the picture
    e.button.y = 0;
    SDL_PushEvent(&e);
    EXPECT_TRUE(app.step(1.0f / 60.0f));
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_TRUE(touches[0].equals(Vec2(0, 200), 1e-3f));

    // The whole new surface is drawn on and read back.
    const Image& frame = view->getRenderBackend()->getLastFrame();
    EXPECT_EQ(frame.width(), 200);
    EXPECT_EQ(frame.height(), 200);
}

TEST_F(SDLView, MouseBecomesTouchInFramePixelsAndEscapeTheBackKey) {
    SDLGLView* view = SDLGLView::create("input", Size(200, 400), 0.5f);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isHeadless());
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    auto push = [](const SDL_Event& e) {
        SDL_Event copy = e;
        SDL_PushEvent(&copy);
    };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 50;  // window pixels: the frame is twice as large at zoom 0.5
    e.button.y = 100;
    push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 60;
    e.motion.y = 110;
    push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 60;
    e.button.y = 110;
    push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;  // no button held: not a touch
    push(e);
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    push(e);
    view->pollEvents();
    ASSERT_EQ(view->getQueuedInputCount(), 4u);

    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    director->runWithScene(Scene::create());
    std::vector<Vec2> touches;
    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&](Touch* t, Event*) {
        touches.push_back(t->getLocation());
        return true;
    };
    touch->onTouchMoved = [&](Touch* t, Event*) { touches.push_back(t->getLocation()); };
    touch->onTouchEnded = [&](Touch* t, Event*) { touches.push_back(t->getLocation()); };
    std::vector<KeyCode> keys;
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyPressed = [&](KeyCode key, Event*) { keys.push_back(key); };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(touch, 1);
    director->getEventDispatcher()->addEventListenerWithFixedPriority(keyboard, 1);
    director->mainLoop(1.0f / 60.0f);
    // Window (50, 100) at zoom 0.5 is frame (100, 200): design (100, 200) with y up.
    EXPECT_EQ(touches, (std::vector<Vec2>{Vec2(100, 200), Vec2(120, 180), Vec2(120, 180)}));
    EXPECT_EQ(keys, std::vector<KeyCode>{KeyCode::Back});
}

TEST_F(SDLView, AnImpossibleWindowLogsOnceAndGivesNone) {
    std::vector<std::string> lines;
    setLogSink([&](LogLevel level, const std::string& line) {
        if (level >= LogLevel::Error)
            lines.push_back(line);
    });
    EXPECT_EQ(SDLGLView::create("bad", Size(0, 100)), nullptr);
    setLogSink(nullptr);
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace eng
