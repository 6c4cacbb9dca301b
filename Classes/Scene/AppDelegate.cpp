#include "Scene/AppDelegate.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "GUI/LogoForm.h"
#include "Scene/PicturePrefetch.h"
#include "Scene/Pomerle.h"
#include "anim/ArmatureDataManager.h"
#include "audio/AudioEngine.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Settings.h"
#include "render/GLProgram.h"
#include "render/ImagePrefetch.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

namespace {

// Decoded sheets kept between frames: the busiest screen's (24 MB) fit with its popups and
// close-ups, so nothing is decoded twice within a screen (docs/rendering.md, "Texture residency").
constexpr std::size_t kTextureBudgetBytes = 32u * 1024u * 1024u;

// The window a launch opens when the host made none: a phone of 540 x 960. Not DESIGN_W/H, which
// become the design resolution once launched: a second launch in the same process (the benchmarks
// play one game per screen) would open its window at that size.
const eng::Rect kWindow(0, 0, 540, 960);

}  // namespace

float DESIGN_W = 540;
float DESIGN_H = 960;
float SCALE_W = 0;
float SCALE_H = 0;

DesignResolution computeDesignResolution(float w, float h) {
    const float ratio = w / h;
    DesignResolution design{};
    // Wider than 2:3: keep the height and widen; 2:3 itself and taller: keep the width.
    if (ratio > 640.0f / 960.0f) {
        design.width = ratio * 960.0f;
        design.height = 960.0f;
    } else {
        design.width = 640.0f;
        design.height = (h / w) * 640.0f;
    }
    design.scaleW = design.width / 640.0f;
    design.scaleH = design.height / 960.0f;
    return design;
}

void fitDesignResolutionToFrame() {
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    if (view == nullptr)
        return;
    const eng::Size frame = view->getFrameSize();
    const DesignResolution design = computeDesignResolution(frame.width, frame.height);
    DESIGN_W = design.width;
    DESIGN_H = design.height;
    SCALE_W = design.scaleW;
    SCALE_H = design.scaleH;
    view->setDesignResolutionSize(DESIGN_W, DESIGN_H, eng::ResolutionPolicy::ExactFit);
}

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
    // Runs the shutdown order even when launching never got as far as making the controller.
    Pomerle::getInstance();
    Pomerle::destroyInstance();
}

void AppDelegate::initGLContextAttrs() {
    eng::GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = director->getOpenGLView();
    if (view == nullptr) {
        // Opening the window and its GL context takes the main thread a while, and a worker can
        // decode the loading screen's picture meanwhile. Only the gl backend decodes pictures.
        if (getBackend() == Backend::GL)
            LogoForm::prefetchPictures();
        view = createView("Pomerle", kWindow, 1.0f);
        if (view == nullptr) {
            eng::ImagePrefetch::dropAll();
            eng::logError("AppDelegate: no view could be made; the game cannot start");
            return false;
        }
    }
    director->setAnimationInterval(1.0f / 60.0f);

    fitDesignResolutionToFrame();

#if defined(__GLIBC__)
    // Pages decoded whole on workers (PicturePrefetch) are blocks of 5-16 MB freed once uploaded:
    // mapped on their own, they go back to the system when freed instead of staying in an arena.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    eng::TextureCache::getInstance()->setResidentBudget(kTextureBudgetBytes);
    PicturePrefetch::install();
    Pomerle::getInstance()->onGameInit();
    // The first screen took what it needed; nothing decoded ahead is kept beyond the launch. A
    // picture it did not take was decoded in vain: its name no longer matches the sheet's.
    for (const std::string& unused : eng::ImagePrefetch::dropAll()) {
        eng::logWarning("AppDelegate: \"%s\" was decoded ahead for the loading screen and not used",
                        unused.c_str());
    }
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
}

void AppDelegate::applicationScreenSizeChanged(int width, int height) {
    eng::logInfo("AppDelegate: the screen is now %d x %d", width, height);
    if (!Pomerle::hasInstance()) {
        fitDesignResolutionToFrame();
        return;
    }
    Pomerle::getInstance()->onScreenSizeChanged();
}

void AppDelegate::shutdown(std::unique_ptr<AppDelegate>& app) {
    PicturePrefetch::forgetAll();
    if (app) {
        eng::Director::reset();
        app.reset();
        eng::Director::reset();
    }
    eng::Settings::destroyInstance();
    eng::AudioEngine::destroyInstance();
    eng::ArmatureDataManager::destroyInstance();
    eng::SpriteFrameCache::destroyInstance();
    eng::TextureCache::destroyInstance();
    eng::GLProgram::purgeCache();
    eng::NotificationCenter::destroyInstance();
}
