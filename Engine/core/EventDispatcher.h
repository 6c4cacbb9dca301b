#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/EventListener.h"
#include "core/KeyCode.h"
#include "core/Ref.h"
#include "core/Vec2.h"

namespace eng {

class Node;
class Touch;

// Delivers touches and keys to listeners. Order: fixed priorities below 0 (lowest first), then
// scene-graph listeners from the topmost drawn node down, then fixed priorities above 0. Adding or
// removing listeners (or nodes) from inside a callback is safe: a listener added during a dispatch
// takes part from the next one, a removed one is not called again.
class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // `node` does not retain the listener; the listener goes when the node is destroyed. Adding a
    // listener twice logs the assertion line and does nothing.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0 (reserved for scene-graph listeners).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    bool hasEventListener(const EventListener* listener) const;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Touch phases in design coordinates. The dispatcher keeps the Touch objects (location, start,
    // previous) per id between began and ended/cancelled.
    void dispatchTouchBegan(int id, const Vec2& location);
    void dispatchTouchMoved(int id, const Vec2& location);
    void dispatchTouchEnded(int id, const Vec2& location);
    void dispatchTouchCancelled(int id, const Vec2& location);
    void dispatchKey(KeyCode key, bool pressed);
    // Cancels every touch in progress (used when the scene changes under a finger).
    void cancelAllTouches();

private:
    struct ActiveTouch;

    // Retained; the caller releases them.
    std::vector<EventListener*> sortedListeners(EventListener::Type type) const;
    void dispatchTouchPhase(int id, const Vec2& location, int phase);
    void unregister(EventListener* listener);
    void forgetNodeListener(EventListener* listener);

    // Every registered listener, retained, by its order of arrival; and the scene-graph ones by
    // node, so that destroying a tree of many widgets costs no scan of every listener per node.
    std::map<unsigned int, EventListener*> listeners_;
    std::unordered_map<const Node*, std::vector<EventListener*>> nodeListeners_;
    std::unordered_map<int, std::shared_ptr<ActiveTouch>> touches_;
    unsigned int nextOrder_ = 0;
    bool enabled_ = true;
};

}  // namespace eng
