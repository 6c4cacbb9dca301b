/*
 * Reshapes the progress of a timed action before passing it on, so that the action's own code
 * needs no knowledge of easing. ActionEase holds one retained inner action, lasts as long as it
 * does, and forwards start, stop and update to it. A macro generates the concrete classes, whose
 * ease() picks one of the curve functions.
 */
#include "core/ActionEase.h"

#include <cmath>

#include "core/Log.h"

namespace eng {
namespace easing {
namespace {

constexpr float kBackOvershoot = 1.70158f;
constexpr float kHalfPi = 1.57079632679f;

}  // namespace

float backIn(float t) {
    // Dips below zero before rising: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
    return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}

float backOut(float t) {
    // Mirrors backIn by measuring from the end, so t = 0.5 gives about 1.088, past the target.
    t -= 1.0f;
    return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
}

// Exact at both ends so that an eased move lands where it was told to (a repeated pair of eased
// moves must not drift).
float exponentialIn(float t) {
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    // Without the guards, t = 0 would give 2^-10, about 0.001, rather than 0.
    return std::pow(2.0f, 10.0f * (t - 1.0f));
}

float exponentialOut(float t) {
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    return 1.0f - std::pow(2.0f, -10.0f * t);
}

float bounceOut(float t) {
    // Four parabolas of equal steepness (7.5625 is 2.75 squared) meet at 1: at t = 1/2.75 this one
    // reaches 1, and the next starts from 0.25 + 0.75.
    if (t < 1.0f / 2.75f) {
        return 7.5625f * t * t;
    }
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float sineIn(float t) {
    return t >= 1.0f ? 1.0f : 1.0f - std::cos(t * kHalfPi);
}
float sineOut(float t) {
    return t >= 1.0f ? 1.0f : std::sin(t * kHalfPi);
}

}  // namespace easing

ActionEase::~ActionEase() {
    safeRelease(inner_);
}

bool ActionEase::initWithAction(ActionInterval* inner) {
    if (!inner) {
        ENG_ASSERT(inner);
        return false;
    }
    // Balanced by the release in the destructor.
    inner->retain();
    inner_ = inner;
    return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float time) {
    // The ends bypass ease(), so curve rounding can't leave the inner action short of 0 or 1.
    if (time >= 1.0f) {
        inner_->update(1.0f);
    } else if (time <= 0.0f) {
        inner_->update(0.0f);
    } else {
        inner_->update(ease(time));
    }
}

// clone() copies the inner action too, so two eased actions never drive the same instance.
#define ENG_DEFINE_EASE(Name, curve)            \
    Name* Name::create(ActionInterval* inner) { \
        auto* action = new Name();              \
        if (!action->initWithAction(inner)) {   \
            delete action;                      \
            return nullptr;                     \
        }                                       \
        action->autorelease();                  \
        return action;                          \
    }                                           \
    Name* Name::clone() const {                 \
        return create(inner_->clone());         \
    }                                           \
    float Name::ease(float t) const {           \
        return easing::curve(t);                \
    }

ENG_DEFINE_EASE(EaseBackIn, backIn)
ENG_DEFINE_EASE(EaseBackOut, backOut)
ENG_DEFINE_EASE(EaseExponentialIn, exponentialIn)
ENG_DEFINE_EASE(EaseExponentialOut, exponentialOut)
ENG_DEFINE_EASE(EaseBounceOut, bounceOut)
ENG_DEFINE_EASE(EaseSineIn, sineIn)
ENG_DEFINE_EASE(EaseSineOut, sineOut)

#undef ENG_DEFINE_EASE

}  // namespace eng
