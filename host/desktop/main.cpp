// The desktop host, for now: runs the engine's frame loop on an empty scene for a few frames at a
// fixed 1/60 s and exits. The real launcher (window, game, input mapping) replaces it.
#include "core/Director.h"
#include "core/GLView.h"
#include "core/Log.h"
#include "core/Scene.h"

int main(int, char**) {
    eng::Director* director = eng::Director::getInstance();
    director->setOpenGLView(eng::GLView::create(eng::Size(540.0f, 960.0f)));
    director->runWithScene(eng::Scene::create());
    const float dt = director->getAnimationInterval();
    for (int frame = 0; frame < 10 && !director->isEndRequested(); ++frame) {
        director->mainLoop(dt);
    }
    eng::logInfo("ran %llu frames", static_cast<unsigned long long>(director->getTotalFrames()));
    eng::Director::reset();
    return 0;
}
