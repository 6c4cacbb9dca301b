// Every patient through every department's whole treatment, from the first tool to the completion
// popup: the department's demo script (played there with screenshots for one patient) is played
// here for each of the six patients, through the real touch dispatch, without drawing.
#include "GameFlowTestEnv.h"

#include <sstream>

namespace {

struct Treatment {
    const char* name;
    const char* script;  // in demo/
    int keshi;
};

constexpr int FOUR_PIECE_ROLE = 5;

std::string scriptFor(const Treatment& t, int role) {
    std::ifstream in(std::string(POMERLE_SOURCE_DIR) + "/demo/" + t.script);
    std::ostringstream out;
    std::string line;
    const std::string start = "start 0 " + std::to_string(t.keshi);
    while (std::getline(in, line)) {
        if (line == start) {
            line = "start " + std::to_string(role) + " " + std::to_string(t.keshi);
        } else if (line.rfind("shot ", 0) == 0) {
            continue;  // nothing is drawn here
        } else if (role == FOUR_PIECE_ROLE && line.find("# the fifth piece") != std::string::npos) {
            continue;  // this patient's bone has four pieces
        }
        out << line << "\n";
    }
    return out.str();
}

class TreatmentFlow : public GameFlowTest, public ::testing::WithParamInterface<std::tuple<Treatment, int>> {};

TEST_P(TreatmentFlow, PlaysFromTheFirstToolToTheCompletionPopup) {
    const auto& [treatment, role] = GetParam();
    const std::string script = scriptFor(treatment, role);
    ASSERT_NE(script.find("start " + std::to_string(role)), std::string::npos) << treatment.script << " has no start line";
    ASSERT_TRUE(app->launch());
    EXPECT_TRUE(driver.execute(script, treatment.script)) << driver.getError();
}

const Treatment TREATMENTS[] = {
    {"Xray", "e2e-xray.script", 0}, {"Neike", "e2e-neike.script", 1}, {"Heci", "e2e-heci.script", 2}};

INSTANTIATE_TEST_SUITE_P(EveryPatient, TreatmentFlow,
                         ::testing::Combine(::testing::ValuesIn(TREATMENTS), ::testing::Range(0, 6)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_role" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
