#include "core/Director.h"

#include "core/ActionManager.h"
#include "core/AutoreleasePool.h"
#include "core/EventDispatcher.h"
#include "core/GLView.h"
#include "core/Log.h"
#include "core/Mat4.h"
#include "core/RenderBackend.h"
#include "core/Scene.h"
#include "core/Scheduler.h"

namespace eng {
namespace {

Director* instance = nullptr;

}  // namespace

Director* Director::getInstance() {
    if (!instance) {
        instance = new Director();
    }
    return instance;
}

Director* Director::existingInstance() {
    return instance;
}

void Director::reset() {
    if (instance) {
        // The instance pointer stays set during the purge, so callbacks that ask for the director
        // get this one and do not create another.
        instance->purge();
        delete instance;
        instance = nullptr;
    }
}

Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      eventDispatcher_(new EventDispatcher()) {
    ActionManager* actions = actionManager_;
    scheduler_->scheduleUpdate(actions, Scheduler::PRIORITY_SYSTEM, false,
                               [actions](float dt) { actions->update(dt); });
}

Director::~Director() {
    safeRelease(eventDispatcher_);
    safeRelease(actionManager_);
    safeRelease(scheduler_);
}

void Director::purge() {
    // From here on mainLoop returns at once, so a callback cannot start a frame on a
    // half-dismantled director.
    purging_ = true;
    // Touches are cancelled while the scene is still running, because the dispatcher skips
    // listeners whose node is not.
    eventDispatcher_->cancelAllTouches();
    if (runningScene_) {
        runningScene_->onExit();
        runningScene_->cleanup();
        safeRelease(runningScene_);
    }
    safeRelease(nextScene_);
    AutoreleasePool::current().drain();
    eventDispatcher_->removeAllEventListeners();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    safeRelease(view_);
    backend_ = nullptr;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        ENG_ASSERT(scene);
        return;
    }
    if (runningScene_) {
        ENG_ASSERT(!runningScene_);
        replaceScene(scene);
        return;
    }
    scene->retain();
    // The first scene has no frames before it to spread its construction over.
    while (scene->runNextBuildStep()) {
    }
    runningScene_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == runningScene_) {
        ENG_ASSERT(scene && scene != runningScene_);
        return;
    }
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    // Retaining before releasing matters when the same scene is queued twice, as the release could
    // otherwise destroy it.
    scene->retain();
    safeRelease(nextScene_);
    nextScene_ = scene;
}

void Director::setNextScene() {
    Scene* old = runningScene_;
    Scene* next = nextScene_;
    // The field is cleared before any callback runs, so a replaceScene call made during the switch
    // is queued for a later frame. The reference taken there passes on to runningScene_.
    nextScene_ = nullptr;
    // Fingers still down belong to the old scene's listeners.
    eventDispatcher_->cancelAllTouches();
    old->onExit();
    old->cleanup();
    runningScene_ = next;
    // The old scene is released after runningScene_ has moved on, so its destruction does not
    // leave the director pointing at it.
    old->release();
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

bool Director::buildNextScene() {
    // Kept alive through its step, which may replace it by another.
    Scene* next = nextScene_;
    next->retain();
    const bool built = next->runNextBuildStep();
    next->release();
    return built;
}

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : Size::ZERO;
}
Size Director::getWinSizeInPixels() const {
    return view_ ? view_->getFrameSize() : Size::ZERO;
}
Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : Size::ZERO;
}
Vec2 Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2::ZERO;
}

void Director::setOpenGLView(GLView* view) {
    if (view == view_) {
        return;
    }
    if (view) {
        view->retain();
    }
    safeRelease(view_);
    view_ = view;
}

void Director::setAnimationInterval(float interval) {
    if (interval > 0.0f) {
        animationInterval_ = interval;
    } else {
        ENG_ASSERT(interval > 0.0f);
    }
}

void Director::mainLoop(float dt) {
    if (purging_) {
        return;
    }
    deltaTime_ = dt;
    if (animating_) {
        const bool held = nextScene_ && (buildNextScene() || (nextSceneGate_ && !nextSceneGate_(nextScene_)));
        if (nextScene_ && !held) {
            setNextScene();
        }
        if (!paused_) {
            scheduler_->update(dt);
        }
        if (view_ && held) {
            view_->dropQueuedInput();
        } else if (view_) {
            view_->dispatchQueuedInput(*eventDispatcher_);
        }
        Renderer* renderer = backend_ ? backend_->beginFrame() : nullptr;
        if (runningScene_) {
            runningScene_->visit(renderer, Mat4::IDENTITY, 0);
        }
        if (backend_) {
            backend_->endFrame();
            if (view_) {
                view_->swapBuffers();
            }
        }
        ++totalFrames_;
    }
    AutoreleasePool::current().drain();
}

void Director::end() {
    endRequested_ = true;
    if (view_) {
        view_->end();
    }
}

}  // namespace eng
