/*
 * Implements actions whose whole effect happens in update(). The progress argument is ignored, so
 * each call to update() applies the effect again. The factories hand out autoreleased objects, and
 * clones are rebuilt from the stored settings through create().
 */
#include "core/ActionInstant.h"

#include "core/Node.h"

namespace eng {
namespace {

template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

}  // namespace

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* action = new CallFunc();
    action->fn_ = std::move(fn);
    return autoreleased(action);
}

CallFunc* CallFunc::clone() const {
    // Copies the function object, so state captured by pointer or reference is shared with the
    // clone.
    return create(fn_);
}

void CallFunc::update(float) {
    // Calling an empty std::function would throw, so an action created without a callback does
    // nothing.
    if (fn_) {
        fn_();
    }
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* action = new CallFuncN();
    action->fn_ = std::move(fn);
    return autoreleased(action);
}

CallFuncN* CallFuncN::clone() const {
    return create(fn_);
}

void CallFuncN::update(float) {
    // Needs both a callback and a node, so the callback never receives null.
    if (fn_ && target_) {
        fn_(target_);
    }
}

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->position_ = position;
    return autoreleased(action);
}

Place* Place::clone() const {
    return create(position_);
}

void Place::update(float) {
    if (target_) {
        target_->setPosition(position_);
    }
}

Show* Show::create() {
    return autoreleased(new Show());
}
Show* Show::clone() const {
    return create();
}

void Show::update(float) {
    if (target_) {
        target_->setVisible(true);
    }
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
Hide* Hide::clone() const {
    return create();
}

void Hide::update(float) {
    if (target_) {
        target_->setVisible(false);
    }
}

}  // namespace eng
