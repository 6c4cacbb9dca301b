#pragma once

#include "core/Ref.h"

namespace eng {

class Node;

// Base of everything a node can run. The action manager steps running actions once per frame with
// that frame's dt; an action is finished when isDone() turns true, after which it is stopped and
// released.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh, not yet started action with the same parameters.
    virtual Action* clone() const = 0;
    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // Detaches from the target; called when the action finishes or is removed.
    virtual void stop();
    // Advances by `dt` seconds.
    virtual void step(float dt) = 0;
    // Applies progress `time` in [0, 1].
    virtual void update(float time) = 0;

    Node* getTarget() const { return target_; }
    // The node the action was started on (kept after stop()).
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float duration_ = 0.0f;
};

// An action that happens at once: it does its work in its first step and is then done.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

private:
    bool done_ = false;
};

// An action spread over its duration; update() receives elapsed / duration. Time starts counting
// with the first step (after `duration` seconds of steps the action is done), and a 0-length action
// completes in its first step.
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float getElapsed() const { return static_cast<float>(elapsed_); }

protected:
    bool initWithDuration(float duration);

private:
    double elapsed_ = 0.0;
};

}  // namespace eng
