// Resident memory over the whole play-through: the journey of the game's end-to-end test
// (tests/game/e2e/Journey.h: six patients, three departments each, by taps, from a fresh install)
// played in-process and drawn through the gl backend on SDL's offscreen driver. The resident size
// is read after every step; a patient's journey ends back on the floors after its third star.
// Flat from one patient's journey to the next: the growth from the end of patient 1's journey, the
// second, to the end of patient 5's, the last, under 5 %.
// The heap in use beside it tells a leak (it grows too) from memory the allocator keeps.
// The peak lies inside a frame (a screen's first frame holds the sheets it leaves, the pictures
// it decodes and their uploads at once), so a thread reads the resident size every millisecond
// and names the step it fell in; the sheets decoded again after the texture budget gave them back
// (`sheets_returned`) are the price of a smaller budget.
// As a user runs the game, the Java host's VM runs in the process (headless here); the program then
// runs itself again without it (POMERLE_BENCH_NO_JAVA=1), so that both figures come from fresh
// processes. Budgets: peak 210 MB with the Java host, 170 MB without.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../tests/game/e2e/Journey.h"
#include "GameRun.h"
#include "Platform/JavaHost.h"
#include "ScriptCommands.h"
#include "jni/HostCallLog.h"
#include "render/GLProgram.h"
#include "render/Texture2D.h"
#include "testing/Driver.h"

namespace {

using namespace benchgame;

double megabytes(std::size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The heap's bytes in use, which unlike the resident size does not keep what was freed.
double heapInUseMegabytes() {
    return megabytes(mallinfo2().uordblks);
}

bool withJava() {
    const char* off = std::getenv("POMERLE_BENCH_NO_JAVA");
    return off == nullptr || *off == '\0' || *off == '0';
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Reads the resident size every millisecond on a thread of its own while it lives, and remembers
// the largest with the step the game was in.
class PeakWatch {
public:
    PeakWatch() : thread_([this] { watch(); }) {}
    ~PeakWatch() {
        stop_ = true;
        thread_.join();
    }
    void enter(const std::string& step) {
        std::lock_guard<std::mutex> lock(mutex_);
        step_ = step;
    }
    double peak() {
        std::lock_guard<std::mutex> lock(mutex_);
        return peak_;
    }
    std::string peakStep() {
        std::lock_guard<std::mutex> lock(mutex_);
        return peakStep_;
    }

private:
    void watch() {
        while (!stop_) {
            const double now = residentMegabytes();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (now > peak_) {
                    peak_ = now;
                    peakStep_ = step_;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::mutex mutex_;
    std::string step_ = "launch";
    std::string peakStep_;
    double peak_ = 0.0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void BM_JourneyResidentMemory(benchmark::State& state) {
    // Its own folder: two runs at once must not share the progress.
    const std::string data =
        std::filesystem::temp_directory_path() / ("pomerle-bench-journey-" + std::to_string(getpid()));
    std::vector<double> afterPatient;
    std::vector<double> heapAfterPatient;
    double launched = 0.0;
    double peakSampled = 0.0;
    double peakWatched = 0.0;
    uint64_t returned = 0;
    state.SetLabel(withJava() ? "java" : "no_java");
    for (auto _ : state) {
        afterPatient.clear();
        heapAfterPatient.clear();
        auto app = makeGame(data);
        if (!launchHearingSounds(app, state))
            return;
        eng::testing::Driver driver;
        driver.setFrameFunction([&app](float dt) { return app->step(dt); });
        addScriptCommands(driver);
        PeakWatch watch;
        const uint64_t returnsBefore = eng::Texture2D::getReturnCount();
        for (const journey::Step& step : journey::steps()) {
            watch.enter(step.name);
            if (!driver.execute(step.script, step.name)) {
                state.SkipWithError((step.name + ": " + driver.getError()).c_str());
                break;
            }
            eng::HostCallLog::clear();  // the log is the driver's, not the game's
            const double now = residentMegabytes();
            peakSampled = std::max(peakSampled, now);
            if (step.name == "launch")
                launched = now;
            if (step.keshi + 1 == EGameKeshiType_Count && step.name.find("the star") != std::string::npos) {
                afterPatient.push_back(now);
                heapAfterPatient.push_back(heapInUseMegabytes());
                // Beside the heap in use: the big blocks the allocator maps on their own (given back
                // when freed), and the free bytes it keeps in its heap (resident where touched).
                const struct mallinfo2 heap = mallinfo2();
                std::printf(
                    "after %s's journey: %.1f MB resident, %.1f MB of heap in use, %.1f MB in mapped "
                    "blocks, %.1f MB kept free\n",
                    journey::patientName(step.role).c_str(), now, heapAfterPatient.back(),
                    megabytes(heap.hblkhd), megabytes(heap.fordblks));
                std::fflush(stdout);
            }
        }
        returned = eng::Texture2D::getReturnCount() - returnsBefore;
        peakWatched = watch.peak();
        std::printf("peak %.1f MB resident in the step \"%s\"\n", peakWatched, watch.peakStep().c_str());
        std::fflush(stdout);
        shutdown(app);
        eng::GLProgram::purgeCache();
    }
    std::filesystem::remove_all(data);
    if (afterPatient.size() != static_cast<std::size_t>(EGameRoleType_Count))
        return;
    state.counters["rss_launch_MB"] = launched;
    state.counters["rss_peak_MB"] = std::max({peakSampled, peakWatched, peakResidentMegabytes()});
    state.counters["sheets_returned"] = static_cast<double>(returned);
    state.counters["rss_after_patient1_MB"] = afterPatient[1];
    state.counters["rss_after_patient5_MB"] = afterPatient.back();
    state.counters["growth_1_to_5_pct"] = 100.0 * (afterPatient.back() - afterPatient[1]) / afterPatient[1];
    state.counters["heap_after_patient1_MB"] = heapAfterPatient[1];
    state.counters["heap_after_patient5_MB"] = heapAfterPatient.back();
}
BENCHMARK(BM_JourneyResidentMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);  // before the library takes its flags out
    const bool java = withJava();
    // The VM starts before the game, as the program starts it; one VM a process, so one run each.
    if (java && !JavaHost::start(POMERLE_HOST_JAR, true))
        std::printf("no Java VM: the host takes its fallbacks\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (java)
        JavaHost::stop();
    if (!java)
        return 0;
    std::fflush(stdout);
    std::string command =
        "POMERLE_BENCH_NO_JAVA=1 '" + std::filesystem::read_symlink("/proc/self/exe").string() + "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    return std::system(command.c_str()) == 0 ? 0 : 1;
}
