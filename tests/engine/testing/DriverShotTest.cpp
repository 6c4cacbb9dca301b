/*
 * Runs a driver script against a real offscreen GL view and checks the picture it saves and the
 * pixels it reads. One frame is stepped, and the shot and pixel expectations then work from that
 * frame without stepping another, which the frame count confirms.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/AutoreleasePool.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "platform/SDLGLView.h"
#include "render/GLRenderBackend.h"
#include "render/Image.h"
#include "render/LayerColor.h"
#include "testing/Driver.h"

namespace eng {
namespace testing {
namespace {

TEST(DriverShot, WritesTheSceneAsTheLastFrameLeftItWithoutMovingTime) {
    Director::reset();
    SDLGLView* view = SDLGLView::create("shot", Size(64, 32));
    ASSERT_NE(view, nullptr) << "needs SDL's offscreen video driver";
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    // The backend comes from the view, and both are in place before the scene runs.
    director->setRenderBackend(view->getRenderBackend());
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 32, 32));
    director->runWithScene(scene);

    const std::string dir = std::string(POMERLE_BINARY_DIR) + "/driver-shots";
    // A picture left by an earlier run would let the test pass without a new one being written.
    std::remove((dir + "/sub/left-red.png").c_str());
    Driver driver;
    driver.setShotsDirectory(dir);
    ASSERT_TRUE(driver.execute("wait 1 frames\nshot sub/left-red")) << driver.getError();
    EXPECT_EQ(director->getTotalFrames(), 1u);
    ASSERT_EQ(driver.getShots(), (std::vector<std::string>{dir + "/sub/left-red.png"}));

    Image picture;
    ASSERT_TRUE(picture.initWithPngFile(driver.getShots()[0]));
    EXPECT_EQ(picture.width(), 64);
    EXPECT_EQ(picture.height(), 32);
    // The red layer is 32 wide, so x 8 lies on it and x 56 on the opaque black beside it.
    EXPECT_EQ(picture.pixel(8, 16), 0xFF0000FFu);
    EXPECT_EQ(picture.pixel(56, 16), 0x000000FFu);

    // A pixel of the last frame, in design units from the bottom left, within a tolerance.
    EXPECT_TRUE(driver.execute("expect pixel 8 16 255 0 0\nexpect pixel 56 30 3 0 0 3")) << driver.getError();
    // The default tolerance is 2, so 250 against 255 fails, while the script above allowed 3
    // against 0 by asking for 3. On a view 64 wide the last column is 63, which puts x 64 off the
    // screen.
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"expect pixel 56 16 255 0 0", "t:1: the pixel at (56, 16) is 0 0 0, expected 255 0 0 (tolerance 2)"},
        {"expect pixel 8 16 250 0 0", "t:1: the pixel at (8, 16) is 255 0 0, expected 250 0 0 (tolerance 2)"},
        {"expect pixel 64 16 0 0 0", "t:1: the pixel at (64, 16) is off the screen"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(driver.execute(c.script, "t")) << c.script;
        EXPECT_EQ(driver.getError(), c.error);
    }
    EXPECT_EQ(director->getTotalFrames(), 1u) << "looking at a pixel moves no time";

    Director::reset();
    // Drained after the reset, once the director has let go of the scene.
    AutoreleasePool::current().drain();
}

}  // namespace
}  // namespace testing
}  // namespace eng
