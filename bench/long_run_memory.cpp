// Resident memory of a long headless run: the real game on build/Resources, drawn through the gl
// backend on SDL's offscreen driver with nothing to pace the swaps (as `pomerle --headless
// --frames N` and every scripted run draw), read after 1 000 frames and after 20 000. Budget: the
// figure after 20 000 frames within 10 % of the one after 1 000 (growth_pct under 10).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "GameRun.h"
#include "jni/HostCallLog.h"

namespace {

using namespace benchgame;

void BM_HeadlessRunResidentMemory(benchmark::State& state) {
    const std::string data = std::filesystem::temp_directory_path() / "pomerle-bench-memory";
    double early = 0.0;
    double late = 0.0;
    for (auto _ : state) {
        auto app = makeGame(data);
        if (!launchOrSkip(app, state))
            return;
        int frame = 0;
        for (; frame < 1000; ++frame) app->step(kFrame);
        early = residentMegabytes();
        for (; frame < 20000; ++frame) {
            app->step(kFrame);
            eng::HostCallLog::clear();  // as the host does in free play
        }
        late = residentMegabytes();
        shutdown(app);
    }
    std::filesystem::remove_all(data);
    state.counters["rss_1000_MB"] = early;
    state.counters["rss_20000_MB"] = late;
    state.counters["growth_pct"] = early > 0.0 ? 100.0 * (late - early) / early : 0.0;
}
BENCHMARK(BM_HeadlessRunResidentMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
