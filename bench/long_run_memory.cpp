// Resident memory of a long headless run: the real game on build/Resources, drawn through the gl
// backend on SDL's offscreen driver with nothing to pace the swaps (as `pomerle --headless
// --frames N` and every scripted run draw), read after 1 000 frames and after 20 000. Budget: the
// figure after 20 000 frames within 10 % of the one after 1 000 (growth_pct under 10).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Scene/AppDelegate.h"
#include "anim/ArmatureDataManager.h"
#include "audio/AudioEngine.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/NotificationCenter.h"
#include "core/Settings.h"
#include "jni/HostCallLog.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

double residentMegabytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void shutdown(std::unique_ptr<AppDelegate>& app) {
    // The host's order: scenes, the game's delegate, then the engine's services.
    eng::Director::reset();
    app.reset();
    eng::Director::reset();
    eng::Settings::destroyInstance();
    eng::AudioEngine::destroyInstance();
    eng::ArmatureDataManager::destroyInstance();
    eng::SpriteFrameCache::destroyInstance();
    eng::TextureCache::destroyInstance();
    eng::NotificationCenter::destroyInstance();
}

void BM_HeadlessRunResidentMemory(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string data = std::filesystem::temp_directory_path() / "pomerle-bench-memory";
    double early = 0.0;
    double late = 0.0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setResourceRoot(POMERLE_BINARY_DIR "/Resources");
        files->setWritablePath(data);
        auto app = std::make_unique<AppDelegate>();
        app->setBackend(eng::Application::Backend::GL);
        if (!app->launch()) {
            state.SkipWithError("the game does not start headless (no GL context?)");
            shutdown(app);
            return;
        }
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
