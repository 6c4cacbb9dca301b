// Cold start of the real game, headless through the gl backend: the wall time from launch to the
// first frame drawn (the loading screen) and to the home screen, with every frame stepped at a
// fixed 1/60 s and nothing waited for, so what remains is the work. A frame counts as shown when
// the GPU has drawn it: the clock is read after glFinish. Budget: the first frame within
// 60 ms; the home screen no later than before the loading screen was made light.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "GameRun.h"
#include "Scene/Pomerle.h"

namespace {

using namespace benchgame;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The process's first launch loads the GL driver and starts its compiler; the later ones find them
// loaded, as a phone's app process finds them after the first start of any app.
double g_firstLaunchFirstFrame = -1.0;

void BM_ColdStart(benchmark::State& state) {
    const std::string data = std::filesystem::temp_directory_path() / "pomerle-bench-cold-start";
    double firstFrame = 0.0;
    double home = 0.0;
    double loadingWork = 0.0;
    int frames = 0;
    for (auto _ : state) {
        auto app = makeGame(data);
        const Clock::time_point start = Clock::now();
        if (!launchOrSkip(app, state))
            return;
        app->step(kFrame);
        glFinish();
        firstFrame = millisecondsSince(start);
        for (frames = 1; Pomerle::getInstance()->getCurrentSceneID() != SCENE_HOME && frames < 600;
             ++frames) {
            app->step(kFrame);
        }
        app->step(kFrame);  // the home screen's first frame
        glFinish();
        home = millisecondsSince(start);
        // The loading screen waits 2 s of game time after its last sheet; the rest is work.
        loadingWork = home - firstFrame;
        shutdown(app);
    }
    std::filesystem::remove_all(data);
    if (g_firstLaunchFirstFrame < 0.0)
        g_firstLaunchFirstFrame = firstFrame;
    state.counters["first_frame_ms"] = firstFrame;
    state.counters["first_launch_first_frame_ms"] = g_firstLaunchFirstFrame;
    state.counters["home_screen_ms"] = home;
    state.counters["loading_frames"] = frames;
    state.counters["after_first_frame_ms"] = loadingWork;
}
BENCHMARK(BM_ColdStart)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
