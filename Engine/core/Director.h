#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "core/Size.h"
#include "core/Vec2.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class GLView;
class RenderBackend;
class Scene;
class Scheduler;

// The one director: owns the running scene, the scheduler, the action manager and the event
// dispatcher, and runs a frame per mainLoop(dt). Time is injected: nothing here reads a clock.
class Director {
public:
    static Director* getInstance();
    // Tears the director down (scenes exited and released, timers, actions and listeners dropped,
    // the autorelease pool drained); the next getInstance() builds a clean one. For tests and for
    // process end.
    static void reset();

    // The first scene: retained, entered at once and running from now on. With a scene already
    // running this logs the assertion line and replaces it instead.
    void runWithScene(Scene* scene);
    // No transition: `scene` is retained now; at the start of the next mainLoop (or a later one, once
    // its build steps are done and the gate lets it through) the running scene is exited, cleaned
    // up and released, and `scene` enters. A second call before then wins.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    // The scene waiting to replace the running one at the next frame, or nullptr.
    Scene* getNextScene() const { return nextScene_; }
    // Asked at the start of each frame while a scene waits to replace the running one and has no
    // build steps left (Scene::addBuildStep, run one a frame before it is asked): false holds
    // it back for that frame (the running scene is updated and drawn once more, and the input that
    // came meanwhile is dropped: it was meant for the screen that is leaving). The game holds a
    // screen back until its pictures are on the GPU. Empty (the default): never held.
    void setNextSceneGate(std::function<bool(Scene*)> ready) { nextSceneGate_ = std::move(ready); }

    // The design size (zero without a view).
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // Retained. Replacing the view drops the input queued on the old one.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_; }
    // Not owned; nullptr draws nothing (the scene is still visited).
    void setRenderBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* getRenderBackend() const { return backend_; }

    // The frame interval the host should keep (seconds); 1/60 by default.
    void setAnimationInterval(float interval);
    float getAnimationInterval() const { return animationInterval_; }
    // While stopped, mainLoop only drains the autorelease pool (the app is in the background).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // While paused, timers and actions hold; input and drawing go on.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // One frame: scene switch -> scheduler (actions, timers) -> queued touches and keys -> visit and
    // draw -> autorelease pool drained.
    void mainLoop(float dt);
    // Asks the host loop to finish; the view is told through GLView::end().
    void end();
    bool isEndRequested() const { return endRequested_; }

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

    uint64_t getTotalFrames() const { return totalFrames_; }
    // The dt of the frame in progress (or the last one).
    float getDeltaTime() const { return deltaTime_; }

    // The director if one exists, without creating one (for destructors).
    static Director* existingInstance();

private:
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;
    void setNextScene();
    // Runs the next build step of the scene waiting to replace the running one; false when it has
    // none left.
    bool buildNextScene();
    void purge();

    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    std::function<bool(Scene*)> nextSceneGate_;
    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* eventDispatcher_ = nullptr;
    GLView* view_ = nullptr;
    RenderBackend* backend_ = nullptr;
    float animationInterval_ = 1.0f / 60.0f;
    bool animating_ = true;
    bool paused_ = false;
    bool endRequested_ = false;
    bool purging_ = false;
    uint64_t totalFrames_ = 0;
    float deltaTime_ = 0.0f;
};

}  // namespace eng
