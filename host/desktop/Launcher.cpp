#include "Launcher.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <time.h>
#ifdef POMERLE_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "Platform/JavaHost.h"
#include "ResourceFolder.h"
#include "Scene/AppDelegate.h"
#include "Scene/Pomerle.h"
#include "ScriptCommands.h"
#include "X11Watch.h"
#include "audio/AudioEngine.h"
#include "audio/SdlMixerAudioBackend.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/GLView.h"
#include "core/Log.h"
#include "jni/HostCallLog.h"
#include "platform/SDLGLView.h"
#include "testing/AudioTap.h"
#include "testing/Driver.h"

namespace {

// A frame that took longer than this (a stall, a dragged window) moves the game on by this much
// only, so animations do not jump.
constexpr float kMaxFrameTime = 1.0f / 15.0f;
// Room left for the window's title bar and the desktop's panels when the window must shrink.
constexpr int kWindowMargin = 64;
// What --frames N --shots DIR without a script calls the picture of the last frame.
constexpr const char* kLastFrameShot = "last-frame";
constexpr const char* kHeadlessHint =
    "Without a display, play headless: pomerle --headless --script demo/home.script\n";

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

// The signal that asked the program to end (SIGINT, SIGTERM), 0 while none has.
volatile std::sig_atomic_t endSignal = 0;

void onEndSignal(int signal) {
    endSignal = signal;
}

// SIGINT and SIGTERM end the frame loop at the next frame; the shutdown then runs as usual.
void catchEndSignals() {
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

const char* signalName(int signal) {
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}

#ifdef POMERLE_HAVE_ALSA
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// ALSA writes its own lines to stderr for each device it cannot open (eight of them on a machine
// without a sound card) when SDL tries it. The audio backend already says in one line of ours that
// the game plays nothing, and why; ALSA is the same library SDL loads, so its messages stop here.
void quietAlsa() {
#ifdef POMERLE_HAVE_ALSA
    snd_lib_error_set_handler(ignoreAlsaMessage);
#endif
}

// SDL's stand-ins for a display: they open no window anybody sees.
bool isHeadlessVideoDriver(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Wayland's client library finds its socket in XDG_RUNTIME_DIR unless it is handed one; without
// that folder it cannot connect, and says so on stderr in its own words, before ours.
bool waylandReachable() {
    const char* socket = std::getenv("WAYLAND_SOCKET");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return (socket != nullptr && *socket != '\0') || (display != nullptr && display[0] == '/') ||
           (runtime != nullptr && *runtime != '\0' && ResourceFolder::isFolder(runtime));
}

// Lets SDL try every video driver it has but Wayland.
void skipWayland() {
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name != "wayland")
            drivers += (drivers.empty() ? "" : ",") + name;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// "" when the folder exists or was made and a file can be written in it, else why not, with the
// system's reason: a game that cannot save would lose a child's progress without a word.
std::string checkDataFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return "cannot make the data folder " + folder + ": " + error.message();
    const std::string probe = folder + "/.pomerle-write-check";
    FILE* file = std::fopen(probe.c_str(), "wb");
    if (file == nullptr)
        return "cannot write in the data folder " + folder + ": " + std::strerror(errno);
    std::fclose(file);
    std::remove(probe.c_str());
    return "";
}

int watchFocus(void* userdata, SDL_Event* event) {
    auto* focus = static_cast<Launcher::Focus*>(userdata);
    if (event->type == SDL_QUIT)
        focus->closed = true;
    if (event->type != SDL_WINDOWEVENT)
        return 1;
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

// The window is gone: nothing may be drawn on it any more, not even the rest of this frame. Called
// from Xlib's error handler, so it only sets a flag; the frame loop then ends.
void stopDrawing() {
    eng::Director::getInstance()->stopAnimation();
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
    // A driver the user names is the user's choice, shown or not.
    const bool videoDriverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    // Ours, not SDL's (which would turn them into a quit event only while events are pumped).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    catchEndSignals();
    quietAlsa();
    if (options_.headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    } else if (!videoDriverChosen && !waylandReachable()) {
        skipWayland();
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
    // The Java host draws its windows with the game's own font from there.
    setenv("POMERLE_RESOURCES", resources.c_str(), 1);
    if (!options_.dataDir.empty()) {
        const std::string problem = checkDataFolder(options_.dataDir);
        if (!problem.empty()) {
            std::fprintf(stderr, "pomerle: %s\n", problem.c_str());
            return EXIT_USAGE;
        }
        files->setWritablePath(options_.dataDir);
        // The Java host puts pictures in the XDG pictures folder: keep them with the data.
        setenv("XDG_PICTURES_DIR", (files->getWritablePath() + "Pictures").c_str(), 1);
    }
    eng::logInfo("pomerle: resources %s, data %s", resources.c_str(), files->getWritablePath().c_str());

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
            // The VM starts while SDL, the window and its GL context open; the first call into the host
            // waits for it.
            JavaHost::startInBackground(jar, options_.headless);
            javaStarted_ = true;
        }
    }

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "pomerle: no display to open the window on: %s\n%s", SDL_GetError(),
                     kHeadlessHint);
        return EXIT_NO_WINDOW;
    }
    sdlStarted_ = true;
    // Without a usable display SDL may settle for a driver that shows nothing: a window nobody
    // sees, waited on for ever. Say so at once instead.
    if (!options_.headless && !videoDriverChosen && isHeadlessVideoDriver(SDL_GetCurrentVideoDriver())) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(
            stderr,
            "pomerle: no usable display (DISPLAY=%s, WAYLAND_DISPLAY=%s): SDL found only its %s driver\n%s",
            display ? display : "", std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "",
            SDL_GetCurrentVideoDriver(), kHeadlessHint);
        return EXIT_NO_WINDOW;
    }

    if (!options_.script.empty()) {
        // Scripts check what played: every call is written down on its way to the mixer.
        eng::AudioEngine::getInstance()->setBackend(
            std::make_unique<eng::testing::AudioTap>(std::make_unique<eng::SdlMixerAudioBackend>()));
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
    if (auto* view = dynamic_cast<eng::SDLGLView*>(eng::Director::getInstance()->getOpenGLView()))
        X11Watch::start(view->getWindow(), stopDrawing);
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
    if (!options_.script.empty())
        return playScript();
    // A headless run bounded by --frames is counted, not watched: it steps the director's fixed
    // interval, so N frames are N / 60 s of the game on any machine.
    const bool fixedStep = options_.headless && options_.frames >= 0;
    const float interval = static_cast<float>(eng::Director::getInstance()->getAnimationInterval());
    double last = now();
    for (;;) {
        const double current = now();
        const float dt =
            fixedStep ? interval : std::clamp(static_cast<float>(current - last), 0.0f, kMaxFrameTime);
        last = current;
        if (!frame(dt))
            break;
    }
    if (endSignal != 0) {
        std::printf("pomerle: ended by %s\n", signalName(endSignal));
        return EXIT_OK;
    }
    if (focus_.closed) {
        std::printf("pomerle: ended by closing the window\n");
        return EXIT_OK;
    }
    if (!options_.shots.empty() && cutShort_) {
        // A picture of where the counted run ended, without a script.
        eng::testing::Driver camera;
        camera.setShotsDirectory(options_.shots);
        if (!camera.saveShot(kLastFrameShot)) {
            std::fprintf(stderr, "pomerle: %s\n", camera.getError().c_str());
            return EXIT_SCRIPT_FAILED;
        }
        std::printf("pomerle: wrote %s\n", camera.getShots().front().c_str());
    }
    return EXIT_OK;
}

int Launcher::playScript() {
    const bool passed = driver_->runLoaded();
    for (const std::string& shot : driver_->getShots()) std::printf("pomerle: wrote %s\n", shot.c_str());
    // The driver sees a cut-off run as a game that ended: say what really happened.
    const std::string where = options_.script + ":" + std::to_string(stoppedAtLine_);
    if (endSignal != 0) {
        std::fprintf(stderr,
                     "pomerle: %s: %s stopped the script after %ld frames; it did not play to the end\n",
                     where.c_str(), signalName(endSignal), framesRun_);
        return EXIT_SCRIPT_FAILED;
    }
    if (cutShort_) {
        std::fprintf(stderr, "pomerle: %s: --frames %ld cut the script short; it did not play to the end\n",
                     where.c_str(), options_.frames);
        return EXIT_SCRIPT_FAILED;
    }
    if (!passed) {
        std::fprintf(stderr, "pomerle: %s\n", driver_->getError().c_str());
        return EXIT_SCRIPT_FAILED;
    }
    std::printf("pomerle: %s played to the end in %d frames\n", options_.script.c_str(),
                driver_->getFramesRun());
    return EXIT_OK;
}

bool Launcher::frame(float dt) {
    const bool counted = options_.frames >= 0 && framesRun_ >= options_.frames;
    if (endSignal != 0 || counted) {
        // A frame was asked for beyond the count, or after a signal: the run is cut here.
        if (!cutShort_ && driver_)
            stoppedAtLine_ = driver_->getLine();
        cutShort_ = true;
        return false;
    }
    X11Watch::keep();
    bool alive = app_->step(dt);
    ++framesRun_;
    if (X11Watch::windowGone()) {
        eng::logInfo("pomerle: the window was closed from outside; the game ends");
        return false;
    }
    if (options_.timings)
        reportTimings();
    applyFocus();
    // Without a Java host nobody answers ExitGame: the launcher itself ends the loop.
    const auto& calls = eng::HostCallLog::calls();
    for (std::size_t i = eng::HostCallLog::indexAfter(hostCallsSeen_); i < calls.size(); ++i) {
        if (calls[i].method == "ExitGame" && !calls[i].reachedHost)
            alive = false;
    }
    if (options_.script.empty()) {
        // Nobody else reads the log in free play; emptying it keeps it from filling up, when
        // new calls would no longer be told from old ones.
        eng::HostCallLog::clear();
    }
    hostCallsSeen_ = eng::HostCallLog::recorded();
    // A headless run that is scripted or counted goes as fast as the machine draws; anything a
    // person may be watching or timing runs in real time.
    if (!options_.headless || (options_.script.empty() && options_.frames < 0))
        pace();
    return alive;
}

void Launcher::reportTimings() {
    const bool first = framesRun_ == 1;
    const bool home = homeReached_ && !homeShown_;
    if (first || home) {
        // Shown means drawn: a headless swap returns before the rasteriser has finished.
        glFinish();
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const double ms = static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
        std::printf("pomerle: %s shown at %.3f ms\n", first ? "first frame" : "home screen", ms);
        std::fflush(stdout);
    }
    homeShown_ = homeShown_ || home;
    homeReached_ = Pomerle::getInstance()->getCurrentSceneID() == SCENE_HOME;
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
    // The window and its GL context close with the scenes.
    AppDelegate::shutdown(app_);
    X11Watch::finish();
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
