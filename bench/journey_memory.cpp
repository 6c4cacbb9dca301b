// Resident memory over the whole play-through: the journey of the game's end-to-end test
// (tests/game/e2e/Journey.h: six patients, three departments each, by taps, from a fresh install)
// played in-process and drawn through the gl backend on SDL's offscreen driver. The resident size
// is read after every step; a patient's journey ends back on the floors after its third star.
// Budget: the peak within 150 MB, and flat from one patient's journey to the next (the growth
// from the end of patient 1's journey, the second, to the end of patient 5's, the last, under 5 %).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/game/e2e/Journey.h"
#include "GameRun.h"
#include "ScriptCommands.h"
#include "jni/HostCallLog.h"
#include "render/GLProgram.h"
#include "testing/Driver.h"

namespace {

using namespace benchgame;

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_JourneyResidentMemory(benchmark::State& state) {
    const std::string data = std::filesystem::temp_directory_path() / "pomerle-bench-journey";
    std::vector<double> afterPatient;
    double launched = 0.0;
    double peakSampled = 0.0;
    for (auto _ : state) {
        afterPatient.clear();
        auto app = makeGame(data);
        if (!app->launch()) {
            state.SkipWithError("the game does not start headless (no GL context?)");
            shutdown(app);
            return;
        }
        eng::testing::Driver driver;
        driver.setFrameFunction([&app](float dt) { return app->step(dt); });
        addScriptCommands(driver);
        for (const journey::Step& step : journey::steps()) {
            if (!driver.execute(step.script, step.name)) {
                state.SkipWithError((step.name + ": " + driver.getError()).c_str());
                break;
            }
            eng::HostCallLog::clear();  // the log is the driver's, not the game's
            const double now = residentMegabytes();
            peakSampled = std::max(peakSampled, now);
            if (step.name == "launch") launched = now;
            if (step.keshi + 1 == EGameKeshiType_Count && step.name.find("the star") != std::string::npos) {
                afterPatient.push_back(now);
                std::printf("after %s's journey: %.1f MB resident\n", journey::patientName(step.role).c_str(), now);
            }
        }
        shutdown(app);
        eng::GLProgram::purgeCache();
    }
    std::filesystem::remove_all(data);
    if (afterPatient.size() != static_cast<std::size_t>(EGameRoleType_Count)) return;
    state.counters["rss_launch_MB"] = launched;
    state.counters["rss_peak_MB"] = std::max(peakSampled, peakResidentMegabytes());
    state.counters["rss_after_patient1_MB"] = afterPatient[1];
    state.counters["rss_after_patient5_MB"] = afterPatient.back();
    state.counters["growth_1_to_5_pct"] = 100.0 * (afterPatient.back() - afterPatient[1]) / afterPatient[1];
}
BENCHMARK(BM_JourneyResidentMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
