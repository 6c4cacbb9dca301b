// The busiest screens of the real game at 540 x 960, headless through the gl backend, reached and
// played by the automation driver with the game's script commands: a treatment page with a tool
// working, the lung view with its germs circling under the spray, the drawing canvas while a finger
// paints. Per frame, the median over every measured frame, and beside the times their 99th
// percentile (`_p99`) and the slowest frame (`_worst`), which a median hides:
//   game_thread_ms  CPU time of the game's thread (logic, scene walk, draw submission, and what the
//                   GL driver does on the calling thread)
//   wall_ms         wall time of the frame with the GPU finished (glFinish)
//   cpu_all_ms      CPU time of every thread of the process (the rasteriser's too): the energy
//   overdraw        pixels covered on the screen per frame over the screen's pixels, then the
//                   share drawn without blending and the pixels drawn into render textures
// Budget on this machine's software GL: game thread 1 ms at the median and the 99th percentile,
// 2 ms for the worst frame; wall 4 ms.
// BM_ScreenChanges plays the first patient's journey of the end-to-end test (every screen of
// the game, by taps) and times every frame the same way: all of them, the first frame of each screen
// change (a scene replaced, a form or popup shown or closed), and each frame that decoded or sent to
// the GPU a part of a sheet coming back after the texture budget gave its storage back. Budget: a
// returning sheet's frame 4 ms. `texture_load` is every frame that loaded a texture or a part of one,
// new or returning (its storage made, or bands sent).
// POMERLE_BENCH_WORST=N prints its N slowest frames (game thread) with what happened in them: the
// journey's step, the screens before and after, and every texture loaded (size, decoded on a worker
// or on the main thread, returning or new, the wait for the worker and the whole load).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "../tests/game/e2e/Journey.h"
#include "GameRun.h"
#include "ScriptCommands.h"
#include "anim/Armature.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "particles/ParticleSystem.h"
#include "render/GLRenderBackend.h"
#include "render/Texture2D.h"
#include "testing/Driver.h"

namespace {

using namespace benchgame;

struct Screen {
    const char* name;
    const char* reach;    // script to the screen with its work going, not measured
    const char* measure;  // script whose frames are measured
};

// The treatment: the X-ray page's sponge rubbing the dirt, its armature playing the rub.
// The lung view: as a child reaches it from the internal-medicine page, then the spray following
// the first germ round its triangle (the germs circle, the spray's particles stream).
// The drawing screen: drawing mode on, strokes across the canvas.
const Screen kScreens[] = {
    {"treatment",
     "start 1 0\n"
     "wait until visible GameForm/Panel_prop 5\n"
     "press GameForm/Panel_prop/Image_3\n"
     "move Monster_2_1\n",
     "follow Monster_2_1@10,10 5\n"
     "release\n"
     "wait 1\n"
     "press GameForm/Panel_prop/Image_3\n"
     "move Monster_2_2\n"
     "follow Monster_2_2@10,10 5\n"
     "release\n"
     "wait 1\n"},
    {"inside_view",
     "start 0 1\n"
     "wait until visible GameForm/Panel_prop/Image_1 5\n"
     "use 18\nuse 19\nuse 17\nuse 7\n"
     "wait until visible BinglibenForm/Button_close 2\n"
     "wait 1\n"
     "tap BinglibenForm/Button_close\n"
     "wait until gone BinglibenForm 2\n"
     "open InsideForm 24\n"
     "wait until visible InsideForm/Panel_prop 2\n"
     "wait 0.6\n"
     "press InsideForm/Panel_prop/Image_xijunpenqiang\n"
     "move InsideForm/Monster_33_1@44,-32\n",
     "follow InsideForm/Monster_33_1@44,-32 4\n"
     "follow InsideForm/Monster_33_2@44,-32 4\n"
     "follow InsideForm/Monster_33_3@44,-32 4\n"},
    {"drawing",
     "start 0 0\n"
     "open DrawForm\n"
     "wait 0.5\n"
     "tap DrawForm/Button_draw\n"
     "wait 0.3\n",
     "drag 20 560 to 620 560 0.5\n"
     "drag 600 640 to 40 420 0.5\n"
     "drag 60 300 to 580 720 0.5\n"
     "drag 580 300 to 60 720 0.5\n"
     "drag 300 200 to 300 760 0.5\n"
     "drag 100 500 to 500 500 0.5\n"},
};

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double median(std::vector<double> samples) {
    if (samples.empty())
        return 0.0;
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

// The value below which `share` of the samples lie (the nearest rank); 1 gives the largest.
double percentile(std::vector<double> samples, double share) {
    if (samples.empty())
        return 0.0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(samples.size())));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

// What is moving on the screen, to show the measured frames are the busy ones.
void countBusyNodes(const eng::Node* node, int& particles, int& armatures) {
    if (const auto* system = dynamic_cast<const eng::ParticleSystem*>(node)) {
        particles += static_cast<int>(system->getParticleCount());
    }
    if (dynamic_cast<const eng::Armature*>(node))
        ++armatures;
    for (const eng::Node* child : node->getChildren()) countBusyNodes(child, particles, armatures);
}

struct Samples {
    std::vector<double> gameThread, wall, allThreads, screenCover, unblended, offscreen;
    int particles = 0;
    int armatures = 0;
};

void BM_BusyScreen(benchmark::State& state) {
    const Screen& screen = kScreens[state.range(0)];
    state.SetLabel(screen.name);
    const std::string data = std::filesystem::temp_directory_path() / "pomerle-bench-busy-screens";
    Samples samples;
    for (auto _ : state) {
        auto app = makeGame(data);
        if (!launchOrSkip(app, state))
            return;
        auto* backend = static_cast<eng::GLRenderBackend*>(eng::Director::getInstance()->getRenderBackend());
        eng::Renderer* renderer = backend->getRenderer();
        const double screenPixels = 540.0 * 960.0;
        bool measuring = false;
        int frame = 0;
        eng::testing::Driver driver;
        driver.setFrameFunction([&](float dt) {
            if (!measuring)
                return app->step(dt);
            // One frame in four counts pixels, which walks the triangles again: those are not timed.
            const bool counting = ++frame % 4 == 0;
            renderer->setCountPixels(counting);
            const auto start = std::chrono::steady_clock::now();
            const double thread = threadCpuMs();
            const double all = processCpuMs();
            const bool alive = app->step(dt);
            glFinish();
            if (counting) {
                const eng::Renderer::Stats& stats = backend->getLastFrameStats();
                const double onScreen = stats.screenPixelsBlended + stats.screenPixelsOpaque;
                samples.screenCover.push_back(onScreen / screenPixels);
                samples.unblended.push_back(onScreen > 0 ? stats.screenPixelsOpaque / onScreen : 0.0);
                samples.offscreen.push_back(stats.offscreenPixels / screenPixels);
                int particles = 0;
                int armatures = 0;
                countBusyNodes(eng::Director::getInstance()->getRunningScene(), particles, armatures);
                samples.particles = std::max(samples.particles, particles);
                samples.armatures = std::max(samples.armatures, armatures);
            } else {
                samples.wall.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count());
                samples.gameThread.push_back(threadCpuMs() - thread);
                samples.allThreads.push_back(processCpuMs() - all);
            }
            renderer->setCountPixels(false);
            return alive;
        });
        addScriptCommands(driver);
        // POMERLE_BENCH_SHOTS=DIR keeps a picture of each screen's last measured frame there.
        const char* shots = std::getenv("POMERLE_BENCH_SHOTS");
        if (shots)
            driver.setShotsDirectory(shots);
        bool played = driver.execute(screen.reach, std::string(screen.name) + " (reach)");
        measuring = true;
        played = played && driver.execute(screen.measure, std::string(screen.name) + " (measured)");
        measuring = false;
        if (played && shots)
            played = driver.saveShot(screen.name);
        if (!played) {
            state.SkipWithError(driver.getError().c_str());
            shutdown(app);
            return;
        }
        shutdown(app);
    }
    std::filesystem::remove_all(data);
    state.counters["game_thread_ms"] = median(samples.gameThread);
    state.counters["game_thread_p99_ms"] = percentile(samples.gameThread, 0.99);
    state.counters["game_thread_worst_ms"] = percentile(samples.gameThread, 1.0);
    state.counters["wall_ms"] = median(samples.wall);
    state.counters["wall_p99_ms"] = percentile(samples.wall, 0.99);
    state.counters["wall_worst_ms"] = percentile(samples.wall, 1.0);
    state.counters["cpu_all_ms"] = median(samples.allThreads);
    state.counters["overdraw"] = median(samples.screenCover);
    state.counters["unblended_share"] = median(samples.unblended);
    state.counters["offscreen_overdraw"] = median(samples.offscreen);
    state.counters["frames"] = static_cast<double>(samples.wall.size());
    state.counters["particles"] = samples.particles;
    state.counters["armatures"] = samples.armatures;
}
BENCHMARK(BM_BusyScreen)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

// What is open on the screen: the running scene and the forms and popups shown on it.
std::vector<const eng::Node*> openScreens() {
    const eng::Node* scene = eng::Director::getInstance()->getRunningScene();
    std::vector<const eng::Node*> open = {scene};
    if (scene == nullptr)
        return open;
    for (const eng::Node* child : scene->getChildren()) {
        if (child->isVisible())
            open.push_back(child);
    }
    return open;
}

void reportFrames(benchmark::State& state, const std::string& name, const std::vector<double>& gameThread,
                  const std::vector<double>& wall) {
    state.counters[name + "_frames"] = static_cast<double>(gameThread.size());
    state.counters[name + "_game_thread_ms"] = median(gameThread);
    state.counters[name + "_game_thread_p99_ms"] = percentile(gameThread, 0.99);
    state.counters[name + "_game_thread_worst_ms"] = percentile(gameThread, 1.0);
    state.counters[name + "_wall_ms"] = median(wall);
    state.counters[name + "_wall_worst_ms"] = percentile(wall, 1.0);
}

std::string describe(const std::vector<const eng::Node*>& screens) {
    std::string names;
    for (const eng::Node* node : screens) {
        if (node == nullptr)
            continue;
        names += names.empty() ? "" : ",";
        names += node->getName().empty() ? typeid(*node).name() : node->getName();
    }
    return names;
}

// One slow frame, as POMERLE_BENCH_WORST prints it.
struct FrameNote {
    double gameThreadMs = 0.0;
    double wallMs = 0.0;
    std::string what;
};

void printWorst(std::vector<FrameNote> notes, std::size_t count) {
    std::sort(notes.begin(), notes.end(),
              [](const FrameNote& a, const FrameNote& b) { return a.gameThreadMs > b.gameThreadMs; });
    notes.resize(std::min(count, notes.size()));
    std::printf("The %zu slowest frames (game thread / wall ms):\n", notes.size());
    for (const FrameNote& note : notes)
        std::printf("%7.2f %7.2f  %s\n", note.gameThreadMs, note.wallMs, note.what.c_str());
}

void BM_ScreenChanges(benchmark::State& state) {
    const std::string data = std::filesystem::temp_directory_path() / "pomerle-bench-screen-changes";
    const char* worst = std::getenv("POMERLE_BENCH_WORST");
    const std::size_t worstCount = worst ? std::strtoul(worst, nullptr, 10) : 0;
    Samples all, changes, returns, textureLoads;
    std::vector<FrameNote> notes;
    std::string loads;
    std::string stepName;
    int frame = 0;
    bool returningWork = false;
    bool textureWork = false;
    eng::Texture2D::setLoadObserver([&](const eng::Texture2D::LoadReport& load) {
        returningWork = returningWork || load.returning;
        textureWork = true;
        if (worstCount == 0)
            return;
        char line[512];
        const std::string what = load.rows == 0 ? "storage" : std::to_string(load.rows) + " rows";
        std::snprintf(line, sizeof line, "\n          %s %dx%d, %s, %s%s: waited %.2f, load %.2f ms",
                      std::filesystem::path(load.path).filename().c_str(), load.width, load.height,
                      what.c_str(), load.prefetched ? "worker" : "main thread",
                      load.returning ? " returning" : "", load.waitedMs, load.totalMs);
        loads += line;
    });
    for (auto _ : state) {
        auto app = makeGame(data);
        if (!launchHearingSounds(app, state))
            return;
        eng::testing::Driver driver;
        driver.setFrameFunction([&](float dt) {
            const std::vector<const eng::Node*> before = openScreens();
            const std::string beforeNames = worstCount > 0 ? describe(before) : std::string();
            returningWork = false;
            textureWork = false;
            loads.clear();
            const auto start = std::chrono::steady_clock::now();
            const double thread = threadCpuMs();
            const bool alive = app->step(dt);
            glFinish();
            const double ms = threadCpuMs() - thread;
            const double wall =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            ++frame;
            if (worstCount > 0 && (ms > 1.0 || !loads.empty())) {
                const std::string after = describe(openScreens());
                notes.push_back({ms, wall,
                                 "frame " + std::to_string(frame) + " of " + stepName + ": " + beforeNames +
                                     (after != beforeNames ? " -> " + after : "") + loads});
            }
            for (Samples* kind :
                 {&all, openScreens() != before ? &changes : nullptr, returningWork ? &returns : nullptr,
                  textureWork ? &textureLoads : nullptr}) {
                if (kind == nullptr)
                    continue;
                kind->gameThread.push_back(ms);
                kind->wall.push_back(wall);
            }
            return alive;
        });
        addScriptCommands(driver);
        for (const journey::Step& step : journey::steps()) {
            if (step.role > 0)
                break;
            stepName = step.name;
            if (!driver.execute(step.script, step.name)) {
                state.SkipWithError((step.name + ": " + driver.getError()).c_str());
                break;
            }
        }
        shutdown(app);
    }
    eng::Texture2D::setLoadObserver(nullptr);
    std::filesystem::remove_all(data);
    if (worstCount > 0)
        printWorst(notes, worstCount);
    reportFrames(state, "all", all.gameThread, all.wall);
    reportFrames(state, "screen_change", changes.gameThread, changes.wall);
    reportFrames(state, "returning_sheet", returns.gameThread, returns.wall);
    reportFrames(state, "texture_load", textureLoads.gameThread, textureLoads.wall);
}
BENCHMARK(BM_ScreenChanges)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    eng::setLogLevel(eng::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
