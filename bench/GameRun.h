#pragma once

// The real game on build/Resources, drawn through the gl backend on SDL's offscreen driver, for
// the benchmarks that measure it whole. Header-only: each benchmark is a program of one file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Scene/AppDelegate.h"
#include "audio/AudioEngine.h"
#include "audio/SdlMixerAudioBackend.h"
#include "core/FileUtils.h"
#include "testing/AudioTap.h"

namespace benchgame {

constexpr float kFrame = 1.0f / 60.0f;

inline double residentMegabytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A fresh install in `dataDir` (emptied first); the game is made but not launched.
inline std::unique_ptr<AppDelegate> makeGame(const std::string& dataDir) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::remove_all(dataDir);
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setResourceRoot(POMERLE_BINARY_DIR "/Resources");
    files->setWritablePath(dataDir);
    auto app = std::make_unique<AppDelegate>();
    app->setBackend(eng::Application::Backend::GL);
    return app;
}

// The host's order: scenes, the game's delegate, then the engine's services.
inline void shutdown(std::unique_ptr<AppDelegate>& app) {
    AppDelegate::shutdown(app);
}

// Launches the game; when it cannot start (no GL context), marks the benchmark skipped and shuts
// down what was made. False then: the benchmark returns.
inline bool launchOrSkip(std::unique_ptr<AppDelegate>& app, benchmark::State& state) {
    if (app->launch())
        return true;
    state.SkipWithError("the game does not start headless (no GL context?)");
    shutdown(app);
    return false;
}

// launchOrSkip, with the sounds played through the mixer as the program plays them and written
// down for a journey's checks.
inline bool launchHearingSounds(std::unique_ptr<AppDelegate>& app, benchmark::State& state) {
    eng::AudioEngine::getInstance()->setBackend(
        std::make_unique<eng::testing::AudioTap>(std::make_unique<eng::SdlMixerAudioBackend>()));
    return launchOrSkip(app, state);
}

}  // namespace benchgame
