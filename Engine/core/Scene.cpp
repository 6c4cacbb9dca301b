#include "core/Scene.h"

#include <typeinfo>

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
        // Not yet autoreleased, so no pool will release it later.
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

}  // namespace eng
