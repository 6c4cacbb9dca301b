// The puzzles, the inside views and the whole departments on every screen shape the game meets:
// a phone, an older phone, a tall phone and a tablet. Their demo scripts (played by `make test`
// with screenshots at the default window) are played here through the real touch dispatch,
// without drawing, on each shape; a layout that scales differently on one shape (a snap, a reach,
// a touch area) shows as a script that stops.
#include <sstream>

#include "GameFlowTestEnv.h"

namespace {

struct Shape {
    int width, height;
};

const Shape SHAPES[] = {{540, 960}, {720, 1280}, {1080, 2400}, {1536, 2048}};

const char* const SCRIPTS[] = {"puzzle-bone",
                               "puzzle-bone-four",
                               "puzzle-brain",
                               "puzzle-nerves",
                               "puzzle-vessels",
                               "inside-heart",
                               "tools-lung",
                               "e2e-xray",
                               "e2e-neike",
                               "e2e-heci",
                               "home",
                               "tools-xray",
                               "tools-neike",
                               "treatment-xray-machines",
                               "treatment-neike-machines",
                               "treatment-heci-machines"};

// The demo script without its screenshots: nothing is drawn here. Empty when it cannot be read.
std::string withoutShots(const std::string& name) {
    std::ifstream in(std::string(POMERLE_SOURCE_DIR) + "/demo/" + name + ".script");
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        out << (line.rfind("shot ", 0) == 0 ? "" : line)
            << "\n";  // kept as a line: errors keep their numbers
    }
    return out.str();
}

class ScreenShape : public GameFlowTest,
                    public ::testing::WithParamInterface<std::tuple<const char*, Shape>> {};

TEST_P(ScreenShape, TheDemoPlaysToTheEnd) {
    const auto& [name, shape] = GetParam();
    const std::string script = withoutShots(name);
    ASSERT_FALSE(script.empty()) << "demo/" << name << ".script is missing";
    ASSERT_TRUE(launchOn(shape.width, shape.height));
    EXPECT_TRUE(driver.execute(script, std::string("demo/") + name + ".script")) << driver.getError();
}

INSTANTIATE_TEST_SUITE_P(Demos, ScreenShape,
                         ::testing::Combine(::testing::ValuesIn(SCRIPTS), ::testing::ValuesIn(SHAPES)),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param);
                             for (char& c : name) {
                                 c = c == '-' ? '_' : c;
                             }
                             const Shape& s = std::get<1>(info.param);
                             return name + "_" + std::to_string(s.width) + "x" + std::to_string(s.height);
                         });

}  // namespace
