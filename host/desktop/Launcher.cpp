#include "Launcher.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "Platform/JavaHost.h"
#include "ResourceFolder.h"
#include "ScriptCommands.h"
#include "Scene/AppDelegate.h"
#include "anim/ArmatureDataManager.h"
#include "audio/AudioEngine.h"
#include "audio/SdlMixerAudioBackend.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/GLView.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Settings.h"
#include "jni/HostCallLog.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "testing/AudioTap.h"
#include "testing/Driver.h"

namespace {

// A frame that took longer than this (a stall, a dragged window) moves the game on by this much
// only, so animations do not jump.
constexpr float kMaxFrameTime = 1.0f / 15.0f;
// Room left for the window's title bar and the desktop's panels when the window must shrink.
constexpr int kWindowMargin = 64;

double now() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

bool isFile(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

// The path without "..", for messages.
std::string absolute(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

std::string findHostJar(const std::string& executableDir) {
    std::vector<std::string> candidates;
    if (!executableDir.empty()) {
        candidates.push_back(executableDir + "/pomerle-host.jar");
        candidates.push_back(executableDir + "/../java/pomerle-host.jar");
    }
#ifdef POMERLE_BUILD_HOST_JAR
    candidates.push_back(POMERLE_BUILD_HOST_JAR);
#endif
    for (const std::string& candidate : candidates) {
        if (isFile(candidate))
            return absolute(candidate);
    }
    return "";
}

int watchFocus(void* userdata, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT)
        return 1;
    auto* focus = static_cast<Launcher::Focus*>(userdata);
    switch (event->window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            focus->lost = true;
            focus->changed = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            focus->lost = false;
            focus->changed = true;
            break;
        default:
            break;
    }
    return 1;
}

}  // namespace

Launcher::Launcher(HostOptions options) : options_(std::move(options)) {}

Launcher::~Launcher() {
    shutdown();
}

int Launcher::run() {
    const int started = start();
    if (started != EXIT_OK)
        return started;
    return play();
}

int Launcher::start() {
    if (options_.headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    if (!options_.script.empty()) {
        // A typo in the script is reported before a window opens.
        driver_ = std::make_unique<eng::testing::Driver>();
        driver_->setShotsDirectory(options_.shots.empty() ? "." : options_.shots);
        driver_->setFrameFunction([this](float dt) { return frame(dt); });
        addScriptCommands(*driver_);
        if (!driver_->loadFile(options_.script)) {
            std::fprintf(stderr, "pomerle: %s\n", driver_->getError().c_str());
            return EXIT_USAGE;
        }
    }

    const std::string exeDir = ResourceFolder::executableDir();
    std::string resources = options_.resources;
    if (resources.empty()) {
        resources = ResourceFolder::find(exeDir);
        if (resources.empty()) {
            std::fprintf(stderr, "pomerle: no Resources folder found; looked in:\n");
            for (const std::string& candidate : ResourceFolder::candidates(exeDir)) {
                std::fprintf(stderr, "  %s\n", candidate.c_str());
            }
            std::fprintf(stderr, "Build it with `make build`, or pass --resources DIR.\n");
            return EXIT_NO_RESOURCES;
        }
    }
    if (!ResourceFolder::isFolder(resources)) {
        std::fprintf(stderr, "pomerle: --resources %s is not a folder\n", resources.c_str());
        return EXIT_NO_RESOURCES;
    }
    const std::string problem = ResourceFolder::check(resources);
    if (!problem.empty()) {
        std::fprintf(stderr,
                     "pomerle: the Resources folder %s cannot be used: %s.\nRebuild it with `make build`.\n",
                     resources.c_str(), problem.c_str());
        return EXIT_NO_RESOURCES;
    }

    resources = absolute(resources);
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setResourceRoot(resources);
    if (!options_.dataDir.empty()) {
        if (!eng::FileUtils::createDirectories(options_.dataDir)) {
            std::fprintf(stderr, "pomerle: cannot make the data folder %s\n", options_.dataDir.c_str());
            return EXIT_USAGE;
        }
        files->setWritablePath(options_.dataDir);
        // The Java host puts pictures in the XDG pictures folder: keep them with the data.
        setenv("XDG_PICTURES_DIR", (files->getWritablePath() + "Pictures").c_str(), 1);
    }
    eng::logInfo("pomerle: resources %s, data %s", resources.c_str(), files->getWritablePath().c_str());

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "pomerle: SDL video does not start: %s\n", SDL_GetError());
        return EXIT_NO_WINDOW;
    }
    sdlStarted_ = true;

    if (!options_.script.empty()) {
        // Scripts check what played: every call is written down on its way to the mixer.
        eng::AudioEngine::getInstance()->setBackend(
            std::make_unique<eng::testing::AudioTap>(std::make_unique<eng::SdlMixerAudioBackend>()));
    }

#if defined(__SANITIZE_ADDRESS__)
    // The VM's own signal handling and thread memory defeat the leak checker at exit; sanitized
    // builds check our code and take the bridge's fallbacks.
    if (!options_.noJava) {
        eng::logInfo("pomerle: sanitized build, no Java host");
        options_.noJava = true;
    }
#endif
    if (!options_.noJava) {
        const std::string jar = findHostJar(exeDir);
        if (jar.empty()) {
            eng::logWarning(
                "pomerle: no pomerle-host.jar next to the program; the host services take their fallbacks");
        } else {
            javaStarted_ = JavaHost::start(jar, options_.headless);
            if (javaStarted_)
                eng::logInfo("pomerle: Java host from %s", jar.c_str());
        }
    }

    app_ = std::make_unique<AppDelegate>();
    app_->setBackend(eng::Application::Backend::GL);
    const float zoom = windowZoom();
    if (options_.sizeGiven || zoom < 1.0f) {
        // The delegate finds this view and keeps it; the frame is the emulated screen. Its
        // context is made with the delegate's attributes, as launch() would.
        app_->initGLContextAttrs();
        const eng::Rect frame(0, 0, static_cast<float>(options_.width), static_cast<float>(options_.height));
        if (app_->createView("Pomerle", frame, zoom) == nullptr) {
            std::fprintf(stderr, "pomerle: no window or GL context (see the log above)\n");
            return EXIT_NO_WINDOW;
        }
    }
    if (!app_->launch()) {
        std::fprintf(stderr, "pomerle: the game did not start (see the log above)\n");
        return EXIT_NO_WINDOW;
    }
    SDL_AddEventWatch(watchFocus, &focus_);
    return EXIT_OK;
}

float Launcher::windowZoom() const {
    if (options_.headless)
        return 1.0f;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= kWindowMargin)
        return 1.0f;
    const float fitWidth = static_cast<float>(usable.w) / static_cast<float>(options_.width);
    const float fitHeight =
        static_cast<float>(usable.h - kWindowMargin) / static_cast<float>(options_.height);
    return std::min({1.0f, fitWidth, fitHeight});
}

int Launcher::play() {
    nextFrameAt_ = now();
    if (options_.script.empty()) {
        double last = now();
        for (;;) {
            const double current = now();
            const float dt = std::clamp(static_cast<float>(current - last), 0.0f, kMaxFrameTime);
            last = current;
            if (!frame(dt))
                break;
        }
        return EXIT_OK;
    }

    const bool passed = driver_->runLoaded();
    for (const std::string& shot : driver_->getShots()) std::printf("pomerle: wrote %s\n", shot.c_str());
    if (!passed) {
        std::fprintf(stderr, "pomerle: %s\n", driver_->getError().c_str());
        return EXIT_SCRIPT_FAILED;
    }
    std::printf("pomerle: %s played to the end in %d frames\n", options_.script.c_str(),
                driver_->getFramesRun());
    return EXIT_OK;
}

bool Launcher::frame(float dt) {
    if (options_.frames >= 0 && framesRun_ >= options_.frames)
        return false;
    bool alive = app_->step(dt);
    ++framesRun_;
    applyFocus();
    // Without a Java host (or with one whose ExitGame failed) nobody ends the game: the launcher
    // itself ends the loop.
    const auto& calls = eng::HostCallLog::calls();
    for (std::size_t i = eng::HostCallLog::indexAfter(hostCallsSeen_); i < calls.size(); ++i) {
        if (calls[i].method == "ExitGame" && (!calls[i].reachedHost || calls[i].threw))
            alive = false;
    }
    if (options_.script.empty()) {
        // Nobody else reads the log in free play; emptying it keeps it from filling up, when
        // new calls would no longer be told from old ones.
        eng::HostCallLog::clear();
    }
    hostCallsSeen_ = eng::HostCallLog::recorded();
    if (options_.frames >= 0 && framesRun_ >= options_.frames)
        alive = false;
    // A headless run that is scripted or counted goes as fast as the machine draws; anything a
    // person may be watching or timing runs in real time.
    if (!options_.headless || (options_.script.empty() && options_.frames < 0))
        pace();
    return alive;
}

void Launcher::applyFocus() {
    if (!focus_.changed)
        return;
    focus_.changed = false;
    if (focus_.lost == background_)
        return;
    background_ = focus_.lost;
    eng::logInfo("pomerle: %s", background_ ? "in the background" : "back in the foreground");
    if (background_) {
        app_->enterBackground();
        eng::AudioEngine::getInstance()->pauseAll();
    } else {
        app_->enterForeground();
        eng::AudioEngine::getInstance()->resumeAll();
    }
}

void Launcher::pace() {
    const double interval = eng::Director::getInstance()->getAnimationInterval();
    nextFrameAt_ += interval;
    const double wait = nextFrameAt_ - now();
    if (wait > 0.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    } else if (wait < -interval) {
        // Far behind (a stall): start counting again from now instead of rushing to catch up.
        nextFrameAt_ = now();
    }
}

void Launcher::shutdown() {
    if (sdlStarted_)
        SDL_DelEventWatch(watchFocus, &focus_);
    if (app_) {
        // Scenes and forms go first, while the game's services they talk to still exist; the
        // window and its GL context close with them.
        eng::Director::reset();
        // The game's own shutdown order (the controller's destructor).
        app_.reset();
        eng::Director::reset();
    }
    eng::Settings::destroyInstance();
    eng::AudioEngine::destroyInstance();
    eng::ArmatureDataManager::destroyInstance();
    eng::SpriteFrameCache::destroyInstance();
    eng::TextureCache::destroyInstance();
    eng::NotificationCenter::destroyInstance();
    eng::FileUtils::destroyInstance();
    if (javaStarted_) {
        JavaHost::stop();
        javaStarted_ = false;
    }
    if (sdlStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
        sdlStarted_ = false;
    }
}
