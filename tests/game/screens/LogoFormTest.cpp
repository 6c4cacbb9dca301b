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
    step();  // frame 3: idle
    EXPECT_EQ(EntityMgr::getInstance()->getPlayer(), nullptr);
    step();  // frame 4: the player
    EXPECT_NE(EntityMgr::getInstance()->getPlayer(), nullptr);

    advance(1.9f);
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_LOGO);
    advance(0.15f);
    step();
    EXPECT_EQ(Pomerle::getInstance()->getCurrentSceneID(), SCENE_HOME);
    EXPECT_NE(dynamic_cast<HomeScene*>(eng::Director::getInstance()->getRunningScene()), nullptr);
}

}  // namespace
