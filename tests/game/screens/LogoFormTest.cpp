#include "GUI/Game/GraphicsBoard.h"
#include "GUI/LogoForm.h"
#include "Scene/HomeScene.h"
#include "Scene/LogoScene.h"
#include "ScreensTestEnv.h"

namespace {

class LogoFormTest : public ScreensTest {};

TEST_F(LogoFormTest, LoadsTwoSheetsAFrameThenMakesThePlayerAndGoesHomeTwoSecondsLater) {
    Pomerle::getInstance()->onStatusChanged(SCENE_LOGO);
    auto* form = dynamic_cast<LogoForm*>(UIManager::getInstance()->findForm(WINDOW_ID_LOGO));
    ASSERT_NE(form, nullptr);
    // The element without a "File" is left out with one log line.
    EXPECT_EQ(form->getSheetList(),
              (std::vector<std::string>{"Ani/sheet_a.plist", "Ani/sheet_b.plist", "Ani/sheet_c.plist"}));
    EXPECT_EQ(countLogs("gather.json"), 1);

    // The progress dots fill in step with the sheets, the last one with the last sheet.
    EXPECT_EQ(form->getFilledDots(), 0);
    const int loaded[] = {2, 3};
    const int filled[] = {3, 5};
    for (int frame = 1; frame <= 2; ++frame) {
        step();
        EXPECT_EQ(form->getNextSheet(), loaded[frame - 1]);
        EXPECT_EQ(form->getFilledDots(), filled[frame - 1]);
    }
    // Idle frames, one a step of the driver's preparation, then the player.
    int idle = 0;
    while (EntityMgr::getInstance()->getPlayer() == nullptr && idle < 30) {
        step();
        ++idle;
    }
    int steps = 0;
    while (GraphicsBoard::prepareDriver(steps)) {
        ++steps;
    }
    EXPECT_EQ(idle, steps + 1);

    advance(1.9f);
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_LOGO);
    advance(0.15f);
    step();
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_HOME);
    EXPECT_NE(dynamic_cast<HomeScene*>(eng::Director::getInstance()->getRunningScene()), nullptr);
}

}  // namespace
