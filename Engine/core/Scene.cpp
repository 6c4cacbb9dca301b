#include "core/Scene.h"

#include <typeinfo>
#include <utility>

#include "core/Director.h"

namespace eng {

Scene::Scene() {
    ignoreAnchorPointForPosition_ = true;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

bool Scene::isReplayable() const {
    return typeid(*this) == typeid(Scene);
}

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Scene::addBuildStep(std::function<void()> step) {
    if (step) {
        buildSteps_.push_back(std::move(step));
    }
}

bool Scene::runNextBuildStep() {
    if (buildSteps_.empty()) {
        return false;
    }
    // Taken out first: a step may add the next one.
    const std::function<void()> step = std::move(buildSteps_.front());
    buildSteps_.pop_front();
    step();
    if (buildSteps_.empty()) {
        std::vector<std::function<void()>> done;
        std::swap(done, whenBuilt_);
        for (const std::function<void()>& call : done) {
            call();
        }
    }
    return true;
}

void Scene::whenBuilt(std::function<void()> done) {
    if (!done) {
        return;
    }
    if (buildSteps_.empty()) {
        done();
    } else {
        whenBuilt_.push_back(std::move(done));
    }
}

}  // namespace eng
