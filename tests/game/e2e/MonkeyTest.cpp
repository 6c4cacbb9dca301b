// A seeded monkey on the real game: random taps, drags, multi-second holds, back keys and waits,
// with jumps into treatments and popups so that every screen gets its share, and every so often
// the check that a child can leave the screen it is on with the back key (answering the game's
// own "leave?" box). Every step is a driver line, so a failing seed replays exactly: its script is
// written to build/monkey/<seed>.script and plays with `pomerle --script`.
//
// POMERLE_MONKEY_EVENTS sets the events per seed (a few thousand by default, `make monkey` runs
// 100 000 under the sanitizers) and POMERLE_MONKEY_SEED replays one seed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../SeededRandom.h"
#include "GUI/Form.h"
#include "GUI/UIManager.h"
#include "GameFlowTestEnv.h"
#include "core/Director.h"
#include "core/Scene.h"

namespace {

// Seconds between lowest and highest, in tenths.
std::string seconds(SeededRandom& random, int lowestTenths, int highestTenths) {
    const int tenths =
        lowestTenths + static_cast<int>(random.next(static_cast<uint32_t>(highestTenths - lowestTenths + 1)));
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

class Monkey : public GameFlowTest {
protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        // Popups only: the home and loading screens are whole scenes of their own, which no child
        // can bring up over another screen.
        for (const std::string& name : openableFormNames()) {
            if (name != "HomeForm" && name != "LogoForm")
                forms.push_back(name);
        }
    }

    static int scene() { return Pomerle::getInstance()->getCurrentSceneID(); }

    // A point somewhere on the screen, in design units.
    std::string point() {
        const eng::Size size = eng::Director::getInstance()->getVisibleSize();
        return std::to_string(1 + random.next(static_cast<uint32_t>(size.width) - 2)) + " " +
               std::to_string(1 + random.next(static_cast<uint32_t>(size.height) - 2));
    }

    // The next thing a child does.
    std::string nextStep() {
        const uint32_t roll = random.next(100);
        if (roll < 40)
            return "tap " + point();
        if (roll < 60)
            return "drag " + point() + " to " + point() + " " + seconds(random, 1, 12);
        if (roll < 70)
            return "press " + point() + "\nwait " + seconds(random, 5, 30) + "\nrelease";
        // The back key on the home screen ends the game (in the desktop program): not for the monkey.
        if (roll < 78)
            return scene() > SCENE_HOME ? "back\nwait " + seconds(random, 1, 8) : "tap " + point();
        if (roll < 90)
            return "wait " + std::to_string(1 + random.next(40)) + " frames";
        if (roll < 95)
            return "start " + std::to_string(random.next(6)) + " " + std::to_string(random.next(3));
        // The popups come over the treatment; elsewhere a child never meets them (the drawing
        // screen's way out would replace a selection screen with itself).
        if (scene() == SCENE_GAME)
            return "open " + forms[random.next(static_cast<uint32_t>(forms.size()))];
        return "tap " + point();
    }

    // Runs one step; false (with the failure recorded) when the game misbehaved. A refused
    // `open` or `start` is the game saying no, which is fine.
    bool play(const std::string& step) {
        played += step + "\n";
        const bool done = driver.execute(step, "monkey");
        recent.push_back("scene " + std::to_string(scene()) + " [" + openForms() + "] after: " + step);
        if (recent.size() > 400)
            recent.erase(recent.begin());
        if (done)
            return true;
        const bool refusal = step.rfind("open ", 0) == 0 || step.rfind("start ", 0) == 0;
        if (refusal)
            return true;
        failure = driver.getError();
        return false;
    }

    // Back keys (and yes to the game's "leave?" box) lead a child home from any screen.
    bool leaveWithTheBackKey() {
        for (int attempt = 0; attempt < 8 && scene() != SCENE_HOME; ++attempt) {
            if (scene() == SCENE_LOGO) {
                if (!play("wait 0.5"))
                    return false;
                continue;
            }
            if (!play("back\nwait 0.6"))
                return false;
            if (scene() == SCENE_GAME &&
                UIManager::getInstance()->findForm(WINDOW_ID_MESSAGEBOX) != nullptr &&
                eng::testing::Driver::find("Dialog_YesNo/Button_yes") != nullptr) {
                if (!play("tap Dialog_YesNo/Button_yes\nwait 1"))
                    return false;
            }
        }
        if (scene() == SCENE_HOME)
            return true;
        failure =
            "the back key did not lead home from scene " + std::to_string(scene()) + "; the last steps:";
        for (const std::string& line : recent) failure += "\n  " + line;
        return false;
    }

    // The names of what the running scene holds, for the failure message.
    static std::string openForms() {
        std::string names;
        for (eng::Node* child : eng::Director::getInstance()->getRunningScene()->getChildren()) {
            names += (names.empty() ? "" : ", ") +
                     (child->getName().empty() ? std::string("(unnamed)") : child->getName());
        }
        return names;
    }

    void writeReplay(uint64_t seed) const {
        std::filesystem::create_directories(std::string(POMERLE_BINARY_DIR) + "/monkey");
        std::ofstream(std::string(POMERLE_BINARY_DIR) + "/monkey/" + std::to_string(seed) + ".script")
            << "# The monkey's seed " << seed << ", up to where it failed: " << failure << "\n"
            << played;
    }

    void run(uint64_t seed, int events) {
        random.state = seed;
        ASSERT_TRUE(app->launch());
        bool ok = play("wait until visible HomeForm/Button_start 15");
        int eventsPerScene[SCENE_GAME + 1] = {};
        for (int event = 1; ok && event <= events; ++event) {
            ok = play(nextStep());
            ++eventsPerScene[scene()];
            if (ok && event % 400 == 0)
                ok = leaveWithTheBackKey();
        }
        if (ok)
            ok = leaveWithTheBackKey();
        std::printf(
            "monkey: seed %llu, %d frames; events ending on loading %d, home %d, roles %d, departments %d, "
            "treatment %d\n",
            static_cast<unsigned long long>(seed), driver.getFramesRun(), eventsPerScene[SCENE_LOGO],
            eventsPerScene[SCENE_HOME], eventsPerScene[SCENE_SELECT_ROLE], eventsPerScene[SCENE_SELECT_KESHI],
            eventsPerScene[SCENE_GAME]);
        if (!ok)
            writeReplay(seed);
        EXPECT_TRUE(ok) << "seed " << seed << ": " << failure << "\nreplay: build/monkey/" << seed
                        << ".script";
    }

    SeededRandom random{0};
    std::vector<std::string> forms;
    std::string played;
    std::string failure;
    std::vector<std::string> recent;  // the last steps, with the scene and what was on it after each
};

TEST_F(Monkey, RandomChildrenNeitherBreakTheGameNorGetStuck) {
    const int events = envNumber("POMERLE_MONKEY_EVENTS", 3000);
    if (const int seed = envNumber("POMERLE_MONKEY_SEED", 0); seed != 0) {
        run(static_cast<uint64_t>(seed), events);
        return;
    }
    run(20261224, events);
}

}  // namespace
