#include "WebLauncher.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>

#include "Scene/AppDelegate.h"
#include "ScriptCommands.h"
#include "audio/AudioEngine.h"
#include "audio/SdlMixerAudioBackend.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/GLView.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "jni/HostCallLog.h"
#include "platform/SDLGLView.h"
#include "testing/AudioTap.h"
#include "testing/Driver.h"

namespace {

// Where the page puts the content package and the saved progress (page/page.js).
constexpr const char* kResources = "/Resources";
constexpr const char* kDataFolder = "/data";
constexpr const char* kCanvas = "#canvas";
// A frame that took longer than this (a tab in the background, a stall) moves the game on by this
// much only, so animations do not jump.
constexpr float kMaxFrameTime = 1.0f / 15.0f;

// The bodies of the two functions below are JavaScript, left unformatted.
// clang-format off
// The settings reached the in-memory file system: the page saves them to IndexedDB.
EM_JS(void, saveDataFolder, (), { if (Module.pomerleSave) Module.pomerleSave(); });

EM_JS(void, tellScriptEnded, (int passed, const char* message), {
    if (Module.pomerleScriptEnded) Module.pomerleScriptEnded(passed !== 0, UTF8ToString(message));
});
// clang-format on

}  // namespace

WebLauncher::WebLauncher(HostOptions options) : options_(std::move(options)) {}

WebLauncher::~WebLauncher() {
    eng::HostResponder::install(nullptr);
    eng::Settings::setWrittenListener(nullptr);
}

int WebLauncher::start() {
    if (!options_.script.empty()) {
        driver_ = makeDriver();
        if (!driver_->loadFile(options_.script)) {
            std::fprintf(stderr, "pomerle: %s\n", driver_->getError().c_str());
            tellScriptEnded(0, driver_->getError().c_str());
            return EXIT_USAGE;
        }
        eng::AudioEngine::getInstance()->setBackend(
            std::make_unique<eng::testing::AudioTap>(std::make_unique<eng::SdlMixerAudioBackend>()));
    }

    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setResourceRoot(kResources);
    files->setWritablePath(options_.dataDir.empty() ? kDataFolder : options_.dataDir);
    eng::Settings::setWrittenListener(saveDataFolder);
    // --no-java, as on the desktop: no host at all, every request takes its fallback.
    if (!options_.noJava)
        eng::HostResponder::install(&pageHost_);

    int width = 0;
    int height = 0;
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    app_ = std::make_unique<AppDelegate>();
    app_->setBackend(eng::Application::Backend::GL);
    app_->initGLContextAttrs();
    const eng::Rect frame(0, 0, static_cast<float>(width), static_cast<float>(height));
    if (app_->createView("Pomerle", frame) == nullptr || !app_->launch()) {
        std::fprintf(stderr, "pomerle: the game did not start (see the log above)\n");
        tellScriptEnded(0, "the game did not start");
        return EXIT_NO_WINDOW;
    }
    eng::logInfo("pomerle: %d x %d canvas, data in %s", width, height, files->getWritablePath().c_str());
    if (driver_)
        return playScript();
    lastFrameAt_ = emscripten_get_now();
    emscripten_set_main_loop_arg(animationFrame, this, 0, 0);
    return EXIT_OK;
}

std::unique_ptr<eng::testing::Driver> WebLauncher::makeDriver() {
    auto driver = std::make_unique<eng::testing::Driver>();
    driver->setShotsDirectory(options_.shots.empty() ? "/shots" : options_.shots);
    driver->setFrameFunction([this](float dt) { return frame(dt); });
    addScriptCommands(*driver);
    return driver;
}

std::string WebLauncher::execute(const std::string& commands) {
    if (!app_)
        return "the game has not started";
    // One driver for every call: a finger pressed by one call is still down for the next.
    if (!commandDriver_)
        commandDriver_ = makeDriver();
    return commandDriver_->execute(commands) ? "" : commandDriver_->getError();
}

void WebLauncher::animationFrame(void* launcher) {
    auto* self = static_cast<WebLauncher*>(launcher);
    const double now = emscripten_get_now();
    const float dt = std::clamp(static_cast<float>((now - self->lastFrameAt_) / 1000.0), 0.0f, kMaxFrameTime);
    self->lastFrameAt_ = now;
    if (!self->frame(dt))
        emscripten_cancel_main_loop();
}

int WebLauncher::playScript() {
    const bool passed = driver_->runLoaded();
    for (const std::string& shot : driver_->getShots()) std::printf("pomerle: wrote %s\n", shot.c_str());
    std::string message;
    if (passed) {
        message =
            options_.script + " played to the end in " + std::to_string(driver_->getFramesRun()) + " frames";
        std::printf("pomerle: %s\n", message.c_str());
    } else {
        message = driver_->getError();
        std::fprintf(stderr, "pomerle: %s\n", message.c_str());
    }
    std::fflush(stdout);
    tellScriptEnded(passed ? 1 : 0, message.c_str());
    return passed ? EXIT_OK : EXIT_SCRIPT_FAILED;
}

bool WebLauncher::frame(float dt) {
    const double start = emscripten_get_now();
    bool alive = app_->step(dt);
    if (frameTimes_.size() < kFrameTimesKept)
        frameTimes_.push_back(static_cast<float>(emscripten_get_now() - start));
    // With no host to answer ExitGame (--no-java) the run ends here, as on the desktop; the page's
    // host answers it by going back to the start screen.
    const auto& calls = eng::HostCallLog::calls();
    for (std::size_t i = eng::HostCallLog::indexAfter(hostCallsSeen_); i < calls.size(); ++i) {
        if (calls[i].method == "ExitGame" && !calls[i].reachedHost)
            alive = false;
    }
    if (!driver_)
        eng::HostCallLog::clear();  // nobody reads it in free play
    hostCallsSeen_ = eng::HostCallLog::recorded();
    return alive;
}

std::vector<float> WebLauncher::takeFrameTimes() {
    std::vector<float> taken;
    taken.swap(frameTimes_);
    return taken;
}

void WebLauncher::touch(int phase, int id, float x, float y) {
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    if (view == nullptr)
        return;
    switch (phase) {
        case 0:
            view->handleTouchBegin(id, x, y);
            break;
        case 1:
            view->handleTouchMove(id, x, y);
            break;
        case 2:
            view->handleTouchEnd(id, x, y);
            break;
        default:
            view->handleTouchCancel(id, x, y);
            break;
    }
}

void WebLauncher::resize(int width, int height) {
    if (!app_)
        return;
    // Through SDL's window, as the desktop's resize goes: SDL keeps the canvas at the window's size,
    // and its size-changed event lays the game out again.
    if (auto* window = dynamic_cast<eng::SDLGLView*>(eng::Director::getInstance()->getOpenGLView()))
        window->resizeWindow(width, height);
    else
        app_->resize(width, height);
}

void WebLauncher::setHidden(bool hidden) {
    if (!app_ || hidden == hidden_)
        return;
    hidden_ = hidden;
    eng::logInfo("pomerle: %s", hidden ? "in the background" : "back in the foreground");
    if (hidden) {
        app_->enterBackground();
        eng::AudioEngine::getInstance()->pauseAll();
    } else {
        app_->enterForeground();
        eng::AudioEngine::getInstance()->resumeAll();
        lastFrameAt_ = emscripten_get_now();
    }
}

eng::Vec2 WebLauncher::locate(const std::string& path, float dx, float dy) const {
    // "!PATH", as in scripts: a node faded out that still takes touches (a tool in the hand).
    const bool faded = !path.empty() && path[0] == '!';
    const eng::Node* node = eng::testing::Driver::find(faded ? path.substr(1) : path);
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    if (node == nullptr || view == nullptr || (!faded && !eng::testing::Driver::isShown(node)))
        return eng::Vec2(-1.0f, -1.0f);
    return view->designToFrame(eng::testing::Driver::touchPoint(node) + eng::Vec2(dx, dy));
}
