// Cold start of the whole program as a user starts it: `pomerle` executed afresh, headless on the gl
// backend, counted frames (each 1/60 s of the game, nothing waited for), from just before exec to
// the first frame shown (the loading screen) and to the home screen's first frame shown, both read
// once the GPU has drawn them (`--timings`). Each launch is a new process: the dynamic loader, the
// libraries, the Resources check, SDL, the GL driver, the Java VM when it starts, and the game.
// Launches with the Java host (the default) and with --no-java alternate, so that a neighbour's
// load falls on both alike. Budget: the first frame within 100 ms, the home screen within 500 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string kProgram = POMERLE_BINARY_DIR "/host/desktop/pomerle";
constexpr int kLaunches = 5;

double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Launch {
    double firstFrame = -1.0;  // ms after exec
    double home = -1.0;
};

// The number after `label` in the program's line "pomerle: <label> shown at <ms> ms", or -1.
double shownAt(const std::string& output, const std::string& label) {
    const std::string key = "pomerle: " + label + " shown at ";
    const std::size_t at = output.find(key);
    return at == std::string::npos ? -1.0 : std::stod(output.substr(at + key.size()));
}

// One launch; ended by SIGTERM once the home screen was shown (or after its frames ran out).
Launch launchOnce(bool java, const std::string& dataDir) {
    std::filesystem::remove_all(dataDir);
    std::vector<std::string> args = {kProgram, "--headless", "--timings", "--frames",
                                     "600",    "--data-dir", dataDir};
    if (!java)
        args.emplace_back("--no-java");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int out[2];
    Launch launch;
    if (pipe(out) != 0)
        return launch;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const double start = monotonicMs();
    const int spawned = posix_spawn(&pid, kProgram.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string output;
    char buffer[4096];
    ssize_t n = 0;
    while (spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<std::size_t>(n));
        if (output.find("home screen shown") != std::string::npos) {
            kill(pid, SIGTERM);
            break;
        }
    }
    close(out[0]);
    if (spawned == 0)
        waitpid(pid, nullptr, 0);
    const double first = shownAt(output, "first frame");
    const double home = shownAt(output, "home screen");
    if (first > 0.0)
        launch.firstFrame = first - start;
    if (home > 0.0)
        launch.home = home - start;
    return launch;
}

void report(benchmark::State& state, const std::string& prefix, std::vector<double> figures) {
    std::sort(figures.begin(), figures.end());
    state.counters[prefix + "_min_ms"] = figures.front();
    state.counters[prefix + "_median_ms"] = figures[figures.size() / 2];
    state.counters[prefix + "_max_ms"] = figures.back();
}

void BM_WholeProgramColdStart(benchmark::State& state) {
    const std::string data = std::filesystem::temp_directory_path() / "pomerle-bench-whole-program";
    if (access(kProgram.c_str(), X_OK) != 0) {
        state.SkipWithError("build/host/desktop/pomerle is not built");
        return;
    }
    std::vector<double> first[2];
    std::vector<double> home[2];
    for (auto _ : state) {
        for (int i = 0; i < kLaunches; ++i) {
            for (const bool java : {true, false}) {
                const Launch launch = launchOnce(java, data);
                if (launch.firstFrame < 0.0 || launch.home < 0.0) {
                    state.SkipWithError("pomerle did not show its first frame and home screen headless");
                    return;
                }
                first[java].push_back(launch.firstFrame);
                home[java].push_back(launch.home);
            }
        }
    }
    std::filesystem::remove_all(data);
    report(state, "java_first_frame", first[1]);
    report(state, "java_home_screen", home[1]);
    report(state, "no_java_first_frame", first[0]);
    report(state, "no_java_home_screen", home[0]);
}
BENCHMARK(BM_WholeProgramColdStart)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
