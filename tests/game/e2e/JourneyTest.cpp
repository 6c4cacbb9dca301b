// The whole play-through from a fresh install, by taps only (Journey.h): six patients, three
// departments each, every ceremony on the way, and at the end every patient open with every star.
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GameFlowTestEnv.h"
#include "Journey.h"

namespace {

struct Shape {
    int width, height;
};

// On the default phone window, a tall phone, an older phone and a tablet.
class Journey : public GameFlowTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(Journey, EveryPatientThroughEveryDepartmentFromLaunchByTaps) {
    for (int keshi = 0; keshi < EGameKeshiType_Count; ++keshi) {
        ASSERT_FALSE(journey::treatmentScript(keshi, 0, "").empty())
            << "demo/" << journey::DEPARTMENTS[keshi].script << " is missing or has no start line: the "
            << journey::DEPARTMENTS[keshi].name << " does not play to its completion popup by taps yet";
    }
    ASSERT_TRUE(launchOn(GetParam().width, GetParam().height));
    for (const journey::Step& step : journey::steps()) {
        ASSERT_TRUE(driver.execute(step.script, step.name)) << step.name << " failed:\n" << driver.getError();
        if (step.keshi >= 0 && step.name.find("drawing screen") != std::string::npos) {
            // Stored as completed: this department and every one before it, none after.
            for (int role = 0; role <= step.role; ++role) {
                for (int keshi = 0; keshi < EGameKeshiType_Count; ++keshi) {
                    const bool done = role < step.role || keshi <= step.keshi;
                    EXPECT_EQ(eng::Settings::getInstance()->getBoolForKey(
                                  SaveMapping::getKeshiKey(role, keshi), false),
                              done)
                        << "after " << step.name << ": " << SaveMapping::getKeshiKey(role, keshi);
                }
            }
        }
    }
    EXPECT_EQ(EntityMgr::getInstance()->getPlayer()->getUnlockRoleID(), -1);
}

INSTANTIATE_TEST_SUITE_P(OnScreen, Journey,
                         ::testing::Values(Shape{540, 960}, Shape{1080, 2400}, Shape{720, 1280},
                                           Shape{1536, 2048}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
