#include "core/Layer.h"

#include <typeinfo>

#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"

namespace eng {

Layer::Layer() {
    // Position places the corner, yet scaling and rotation still turn about the middle: at scale
    // 2, a 100 wide layer at x 0 spans -50 to 150.
    ignoreAnchorPointForPosition_ = true;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Layer::~Layer() {
    if (keyboardListener_) {
        if (Director* director = Director::existingInstance()) {
            director->getEventDispatcher()->removeEventListener(keyboardListener_);
        }
        safeRelease(keyboardListener_);
    }
}

bool Layer::isReplayable() const {
    return typeid(*this) == typeid(Layer);
}

Layer* Layer::create() {
    auto* layer = new Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setKeyboardEnabled(bool enabled) {
    if (enabled == isKeyboardEnabled()) {
        return;
    }
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        dispatcher->removeEventListener(keyboardListener_);
        safeRelease(keyboardListener_);
        return;
    }
    keyboardListener_ = EventListenerKeyboard::create();
    // This reference is the layer's own; disabling or destroying the layer gives it back.
    keyboardListener_->retain();
    keyboardListener_->onKeyPressed = [this](KeyCode key, Event* event) { onKeyPressed(key, event); };
    keyboardListener_->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
    dispatcher->addEventListenerWithSceneGraphPriority(keyboardListener_, this);
}

void Layer::onKeyPressed(KeyCode, Event*) {}
void Layer::onKeyReleased(KeyCode, Event*) {}

}  // namespace eng
