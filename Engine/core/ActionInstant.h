/*
 * Declares actions that apply a single change or callback through update() rather than spreading
 * it over time. Settings are fixed in create(), and the node, where one is needed, is the one the
 * action was started on.
 */
#pragma once

#include <functional>

#include "core/Action.h"
#include "core/Vec2.h"

namespace eng {

class Node;

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    CallFunc* clone() const override;
    void update(float time) override;

private:
    // May be empty, in which case update() does nothing.
    std::function<void()> fn_;
};

// Calls back with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    CallFuncN* clone() const override;
    void update(float time) override;

private:
    std::function<void(Node*)> fn_;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    void update(float time) override;

private:
    // Absolute value handed to setPosition(), not an offset from the current position.
    Vec2 position_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    void update(float time) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    void update(float time) override;
};

}  // namespace eng
