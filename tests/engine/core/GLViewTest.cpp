/*
 * Checks the mapping between frame pixels, which have their origin at the top left with y down,
 * and design coordinates, with y up from the bottom. The first two tests need only a view and try
 * the resolution policies with numbers. The last one uses the core fixture to follow host touches
 * from the view's queue through a frame to a listener.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CoreFixture.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/Touch.h"

namespace eng::test {
namespace {

TEST(GLView, FramePixelsToDesignCoordinates) {
    struct Case {
        const char* name;
        Size frame;
        Size design;
        ResolutionPolicy policy;
        Vec2 pixel;  // top-left origin, y down
        Vec2 expected;
    };
    // Exact fit scales each axis on its own. In the stretched case x has 1000 / 500 = 2 and y has
    // 1000 / 250 = 4, so pixel (500, 250) gives 500 / 2 = 250 and (1000 - 250) / 4 = 187.5.
    const std::vector<Case> cases = {
        {"exact fit, top-left",
         {1080, 1920},
         {640, 1137.7778f},
         ResolutionPolicy::ExactFit,
         {0, 0},
         {0, 1137.7778f}},
        {"exact fit, bottom-right",
         {1080, 1920},
         {640, 1137.7778f},
         ResolutionPolicy::ExactFit,
         {1080, 1920},
         {640, 0}},
        {"exact fit, stretched",
         {1000, 1000},
         {500, 250},
         ResolutionPolicy::ExactFit,
         {500, 250},
         {250, 187.5f}},
        // 1000 x 1000 frame showing 500 x 250 whole: scale 2, bars of 250 px above and below.
        {"show all, letterboxed", {1000, 1000}, {500, 250}, ResolutionPolicy::ShowAll, {0, 250}, {0, 250}},
        // Filling: scale 4, the design width overflows the frame by 500 px on each side.
        {"no border, cropped", {1000, 1000}, {500, 250}, ResolutionPolicy::NoBorder, {0, 1000}, {125, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLView* view = GLView::create(c.frame);
        view->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        EXPECT_TRUE(view->frameToDesign(c.pixel.x, c.pixel.y).equals(c.expected, 1e-3f));
        // The same pair is checked backwards, so the two conversions must be inverses of each
        // other under each policy.
        EXPECT_TRUE(view->designToFrame(c.expected).equals(c.pixel, 1e-3f));
    }
}

TEST(GLView, VisibleAreaPerPolicy) {
    GLView* view = GLView::create(Size(1536, 2048));
    view->setDesignResolutionSize(720, 960, ResolutionPolicy::ExactFit);
    EXPECT_EQ(view->getVisibleSize(), Size(720, 960));
    EXPECT_EQ(view->getVisibleOrigin(), Vec2::ZERO);
    EXPECT_FLOAT_EQ(view->getScaleX(), 1536.0f / 720.0f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 2048.0f / 960.0f);

    view->setFrameSize(1000, 1000);
    // The larger of the scales 2 and 4 wins, so the viewport is 2000 x 1000 and starts at x =
    // -500. Of the design area 1000 / 4 = 250 units remain visible each way, starting at 500 / 4 =
    // 125.
    view->setDesignResolutionSize(500, 250, ResolutionPolicy::NoBorder);
    EXPECT_TRUE(view->getVisibleSize().equals(Size(250, 250)));
    EXPECT_TRUE(view->getVisibleOrigin().equals(Vec2(125, 0)));
    EXPECT_TRUE(view->getViewportRect().equals(Rect(-500, 0, 2000, 1000)));
}

using GLViewInput = CoreTest;

TEST_F(GLViewInput, HostTouchesAreQueuedUntilTheNextFrameInDesignCoordinates) {
    GLView* view = director->getOpenGLView();
    view->setFrameSize(320, 480);  // half the 640 x 960 design size
    view->setDesignResolutionSize(640, 960, ResolutionPolicy::ExactFit);
    std::vector<Vec2> began;
    std::vector<Vec2> ended;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        began.push_back(t->getLocation());
        return true;
    };
    l->onTouchEnded = [&](Touch* t, Event*) { ended.push_back(t->getLocation()); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);

    // At scale 0.5, pixel (10, 20) becomes x = 10 / 0.5 = 20 and y = (480 - 20) / 0.5 = 920. The
    // end at (160, 240) is the centre, (320, 480).
    view->handleTouchBegin(0, 10, 20);
    view->handleTouchEnd(0, 160, 240);
    // Nothing is delivered from within the host's calls. The next frame hands over both events,
    // even though the touch began and ended between two frames.
    EXPECT_TRUE(began.empty());
    EXPECT_EQ(view->getQueuedInputCount(), 2u);
    step();
    ASSERT_EQ(began.size(), 1u);
    EXPECT_TRUE(began[0].equals(Vec2(20, 920)));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_TRUE(ended[0].equals(Vec2(320, 480)));
    EXPECT_EQ(view->getQueuedInputCount(), 0u);
}

}  // namespace
}  // namespace eng::test
