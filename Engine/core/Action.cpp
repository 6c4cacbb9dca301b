/*
 * Tracks when an action is finished and turns elapsed time into progress for update(). Starting
 * resets that state, so an action can be run again.
 */
#include "core/Action.h"

#include <algorithm>

namespace eng {
namespace {

// Same reason as the scheduler's slack: 60 steps of a float 1/60 must finish a 1 s action.
constexpr double kTimeSlack = 1e-4;

}  // namespace

bool Action::isDone() const {
    return true;
}

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.0f, duration);
    elapsed_ = 0.0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

bool ActionInterval::isDone() const {
    // With duration 1, an elapsed 0.99995 already counts as done.
    return elapsed_ + kTimeSlack >= duration_;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = 1.0f;
    // Finishing passes exactly 1, and a zero duration is done at once, so it is not divided by.
    if (!isDone()) {
        t = std::clamp(static_cast<float>(elapsed_ / duration_), 0.0f, 1.0f);
    }
    update(t);
}

}  // namespace eng
