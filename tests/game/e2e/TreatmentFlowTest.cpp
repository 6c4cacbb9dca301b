// Every patient through every department's whole treatment, from the first tool to the completion
// popup: the department's demo script (played there with screenshots for one patient) is played
// here for each of the six patients, through the real touch dispatch, without drawing.
#include "GameFlowTestEnv.h"
#include "Journey.h"

namespace {

class TreatmentFlow : public GameFlowTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(TreatmentFlow, PlaysFromTheFirstToolToTheCompletionPopup) {
    const auto& [keshi, role] = GetParam();
    const char* file = journey::DEPARTMENTS[keshi].script;
    const std::string script =
        journey::treatmentScript(keshi, role, "start " + std::to_string(role) + " " + std::to_string(keshi));
    ASSERT_FALSE(script.empty()) << file << " is missing or has no start line";
    ASSERT_TRUE(app->launch());
    EXPECT_TRUE(driver.execute(script, file)) << driver.getError();
}

const char* const NAMES[EGameKeshiType_Count] = {"Xray", "Neike", "Heci"};

INSTANTIATE_TEST_SUITE_P(EveryPatient, TreatmentFlow,
                         ::testing::Combine(::testing::Range(0, int(EGameKeshiType_Count)),
                                            ::testing::Range(0, 6)),
                         [](const auto& info) {
                             return std::string(NAMES[std::get<0>(info.param)]) + "_role" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
