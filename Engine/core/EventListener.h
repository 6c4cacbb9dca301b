#pragma once

#include <functional>

#include "core/KeyCode.h"
#include "core/Ref.h"

namespace eng {

class Event;
class Node;
class Touch;

// Receives events from the event dispatcher, which retains it while it is registered. A listener
// tied to a node (scene-graph priority) only receives while that node is running; touch listeners
// also need the node and all its parents visible.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };

    Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    // The node of a scene-graph-priority listener, else nullptr.
    Node* getAssociatedNode() const { return node_; }
    // 0 for scene-graph-priority listeners.
    int getFixedPriority() const { return fixedPriority_; }
    virtual bool checkAvailable() const = 0;

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;

    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned int order_ = 0;
};

// One touch at a time: the listener that returns true from onTouchBegan claims the touch and alone
// receives its moved / ended / cancelled. With swallowing on, a claimed touch reaches no listener
// below.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }
    // Needs at least onTouchBegan.
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    bool swallowTouches_ = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace eng
