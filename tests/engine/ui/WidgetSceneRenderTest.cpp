#include "../render/RenderTestSupport.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/ArmatureDataManager.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/Scene.h"
#include "particles/ParticleSystem.h"
#include "render/SpriteFrameCache.h"
#include "ui/Button.h"
#include "ui/LayoutLoader.h"
#include "ui/LoadingBar.h"

namespace eng {
namespace {

using test::near;
using test::Rgba;
using test::rgbaAt;

class WidgetSceneRender : public test::GLTest {
protected:
    void TearDown() override {
        ArmatureDataManager::destroyInstance();
        SpriteFrameCache::destroyInstance();
        FileUtils::destroyInstance();
        GLTest::TearDown();
    }
};

// The whole widget set with an armature and particles, as a screen puts them together, drawn to a
// picture (written next to the build for a look). Rows of the picture count from the top.
TEST_F(WidgetSceneRender, ALayoutWithAnArmatureAndParticlesDraws) {
    FileUtils::getInstance()->addSearchPath(POMERLE_FIXTURES_DIR "/ui");
    FileUtils::getInstance()->addSearchPath(POMERLE_FIXTURES_DIR "/anim");
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);

    Widget* root = LayoutLoader::load("UI_Test.json");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("Puppet.json"));
    Armature* puppet = Armature::create("Puppet");
    ASSERT_NE(puppet, nullptr);
    puppet->setPosition(480, 180);
    puppet->setScale(2);
    scene->addChild(puppet, 5);
    puppet->getAnimation()->play("wave");
    ParticleSystem* stars = ParticleSystem::create(POMERLE_FIXTURES_DIR "/particles/stars.plist");
    ASSERT_NE(stars, nullptr);
    stars->setSeed(7);
    stars->setPosition(150, 160);
    scene->addChild(stars, 6);

    auto* button = Widget::seekByName<Button>(root, "Button_start");
    button->setPositionX(button->getPositionX() - 150);  // as a screen moves its widgets
    for (int i = 0; i < 15; ++i) {
        Director::getInstance()->mainLoop(1.0f / 60.0f);
    }

    Image shot = renderToImage(scene, 640, 960);
    shot.saveToPng(test::outputPath("widget_scene.png"), false);

    EXPECT_TRUE(near(rgbaAt(shot, 20, 20), {250, 240, 220, 255}));          // panel background
    EXPECT_TRUE(near(rgbaAt(shot, 170, 430), {0x3a, 0x7b, 0xd5, 255}, 4));  // button, normal look
    EXPECT_TRUE(near(rgbaAt(shot, 320, 200), {0xf5, 0xb6, 0x42, 255}, 4));  // the star's centre
    // Bar at x 220..420, y 300..324 (rows 636..660): 60 % filled with green, the rest the panel's grey.
    const Rgba filled = rgbaAt(shot, 300, 648);
    EXPECT_GT(filled.g, filled.r + 40);
    EXPECT_TRUE(near(rgbaAt(shot, 400, 648), {0x86, 0x81, 0x78, 255}, 6));
    // The puppet's body (64 x 64 scaled by 2, its box 96 wide) is around (448, 180).
    EXPECT_TRUE(near(rgbaAt(shot, 440, 780), {0xe8, 0xa8, 0x7c, 255}, 4));
    EXPECT_GT(stars->getParticleCount(), 0u);
}

TEST_F(WidgetSceneRender, ALoadingBarShowsItsShareFromEitherEdge) {
    FileUtils::getInstance()->addSearchPath(POMERLE_FIXTURES_DIR "/ui");
    // bar.png runs from dark green on the left to light green on the right.
    LoadingBar* bar = LoadingBar::create("bar.png", 25);
    ASSERT_NE(bar, nullptr);
    bar->setAnchorPoint(Vec2(0, 0));

    Image fromLeft = renderToImage(bar, 200, 24);
    EXPECT_GT(rgbaAt(fromLeft, 10, 12).a, 200);
    EXPECT_LT(rgbaAt(fromLeft, 10, 12).g, 0xb0);  // the dark end
    EXPECT_EQ(rgbaAt(fromLeft, 60, 12).a, 0);
    EXPECT_EQ(rgbaAt(fromLeft, 190, 12).a, 0);

    bar->setDirection(LoadingBar::Direction::Right);
    Image fromRight = renderToImage(bar, 200, 24);
    EXPECT_EQ(rgbaAt(fromRight, 10, 12).a, 0);
    EXPECT_EQ(rgbaAt(fromRight, 140, 12).a, 0);
    EXPECT_GT(rgbaAt(fromRight, 190, 12).a, 200);
    EXPECT_GT(rgbaAt(fromRight, 190, 12).g, 0xd0);  // the light end, not a squeezed copy of the left
}

TEST_F(WidgetSceneRender, ALoadingBarCropsATurnedSheetFrameAlongItsUprightWidth) {
    // turned.png is a 4 x 8 picture stored a quarter turn clockwise in its sheet: red top-left,
    // green top-right, blue bottom-left, white bottom-right once upright.
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(test::fixture("sheet.plist")));
    LoadingBar* bar = LoadingBar::create("turned.png", 50);
    ASSERT_NE(bar, nullptr);
    bar->setAnchorPoint(Vec2(0, 0));
    EXPECT_EQ(bar->getContentSize(), Size(4, 8));

    Image left = renderToImage(bar, 4, 8);
    EXPECT_TRUE(near(rgbaAt(left, 0, 1), {255, 0, 0, 255}));
    EXPECT_TRUE(near(rgbaAt(left, 1, 6), {0, 0, 255, 255}));
    EXPECT_EQ(rgbaAt(left, 3, 1).a, 0);

    bar->setDirection(LoadingBar::Direction::Right);
    Image right = renderToImage(bar, 4, 8);
    EXPECT_EQ(rgbaAt(right, 0, 1).a, 0);
    EXPECT_TRUE(near(rgbaAt(right, 3, 1), {0, 255, 0, 255}));
    EXPECT_TRUE(near(rgbaAt(right, 2, 6), {255, 255, 255, 255}));
}

}  // namespace
}  // namespace eng
