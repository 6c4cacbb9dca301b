/*
 * Registers touch and key listeners and delivers events to them in priority order. Each listener
 * is in listeners_ under its unique order number, and those tied to a node are also listed under
 * that node; both tables must agree. A new touch is offered to a sorted snapshot of listeners, and
 * those that claim it are the ones that hear its later phases. Handlers may add or remove
 * listeners or touches at any point, so dispatch works on retained copies and checks the state
 * again before each call.
 */
#include "core/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "core/Director.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/Log.h"
#include "core/Node.h"
#include "core/Scene.h"
#include "core/Touch.h"

namespace eng {
namespace {

enum Phase { kBegan, kMoved, kEnded, kCancelled };

// Numbers the nodes of the running scene in draw order (negative-z children, the node, the rest);
// hidden subtrees are left out when only visible nodes may receive.
void numberInDrawOrder(Node* node, bool visibleOnly, std::unordered_map<const Node*, int>& order, int& next) {
    // A node hidden here ends the walk, so its whole subtree gets no number and sortedListeners
    // leaves it out.
    if (visibleOnly && !node->isVisible()) {
        return;
    }
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // The split relies on children with negative z coming first in the list. With children at z -1
    // and 0, the first gets number 0, the node 1 and the second 2.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawOrder(children[i], visibleOnly, order, next);
    }
    order[node] = next++;
    for (; i < children.size(); ++i) {
        numberInDrawOrder(children[i], visibleOnly, order, next);
    }
}

// Visibility has to hold for every ancestor too, since a hidden parent hides a node whose own flag
// is still set.
bool visibleChain(const Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

void releaseAll(const std::vector<EventListener*>& listeners) {
    for (EventListener* listener : listeners) {
        listener->release();
    }
}

}  // namespace

// Record of one finger that is down. It owns a reference to the touch and one for each claim, and
// is held by shared_ptr so that a dispatch in progress keeps it valid after it has left the table.
struct EventDispatcher::ActiveTouch {
    explicit ActiveTouch(Touch* t) : touch(t) { touch->retain(); }
    ~ActiveTouch() {
        for (EventListenerTouchOneByOne* listener : claimers) {
            listener->release();
        }
        touch->release();
    }
    ActiveTouch(const ActiveTouch&) = delete;
    ActiveTouch& operator=(const ActiveTouch&) = delete;

    Touch* touch;
    // In claim order, each retained.
    std::vector<EventListenerTouchOneByOne*> claimers;
};

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    touches_.clear();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // The registered_ flag keeps a listener from being in the tables twice, where its single
    // order_ and node_ could describe just one place.
    if (!listener || !node || listener->registered_ || !listener->checkAvailable()) {
        ENG_ASSERT(listener && node && !listener->registered_ && listener->checkAvailable());
        return;
    }
    listener->retain();
    listener->registered_ = true;
    listener->node_ = node;
    // Zero marks a scene graph listener, which is why the fixed-priority variant refuses it.
    listener->fixedPriority_ = 0;
    listener->order_ = nextOrder_++;
    listeners_.emplace(listener->order_, listener);
    nodeListeners_[node].push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || priority == 0 || listener->registered_ || !listener->checkAvailable()) {
        ENG_ASSERT(listener && priority != 0 && !listener->registered_ && listener->checkAvailable());
        return;
    }
    listener->retain();
    listener->registered_ = true;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->order_ = nextOrder_++;
    listeners_.emplace(listener->order_, listener);
}

// Final step of a removal. Callers take the listener out of the tables beforehand, because node_
// is cleared here and forgetNodeListener needs it. Each open claim holds its own reference and
// gives it back, and the registration's reference goes last since it may destroy the listener.
void EventDispatcher::unregister(EventListener* listener) {
    listener->registered_ = false;
    listener->node_ = nullptr;
    for (auto& [id, active] : touches_) {
        auto& claimers = active->claimers;
        auto it = std::find(claimers.begin(), claimers.end(), listener);
        if (it != claimers.end()) {
            claimers.erase(it);
            listener->release();
        }
    }
    listener->release();
}

void EventDispatcher::forgetNodeListener(EventListener* listener) {
    // A fixed-priority listener has a null node_, which is never a key, so the lookup ends here
    // for it.
    auto found = nodeListeners_.find(listener->node_);
    if (found == nodeListeners_.end()) {
        return;
    }
    auto& ofNode = found->second;
    ofNode.erase(std::remove(ofNode.begin(), ofNode.end(), listener), ofNode.end());
    if (ofNode.empty()) {
        nodeListeners_.erase(found);
    }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!hasEventListener(listener)) {
        return;
    }
    listeners_.erase(listener->order_);
    forgetNodeListener(listener);
    unregister(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    auto found = nodeListeners_.find(node);
    if (found != nodeListeners_.end()) {
        // The list is moved out and its key erased before any release, so a removal triggered by a
        // dying listener does not alter the list being walked.
        const std::vector<EventListener*> removed = std::move(found->second);
        nodeListeners_.erase(found);
        for (EventListener* listener : removed) {
            listeners_.erase(listener->order_);
            unregister(listener);
        }
    }
    if (recursive) {
        for (Node* child : node->getChildren()) {
            removeEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::map<unsigned int, EventListener*> removed;
    // Swapping first leaves the table empty, so calls made while listeners are released find
    // nothing left to remove.
    removed.swap(listeners_);
    nodeListeners_.clear();
    for (auto& entry : removed) {
        unregister(entry.second);
    }
}

bool EventDispatcher::hasEventListener(const EventListener* listener) const {
    if (listener == nullptr || !listener->registered_) {
        return false;
    }
    auto found = listeners_.find(listener->order_);
    // The pointer is compared as well, because another dispatcher may have given its own listener
    // the same order number.
    return found != listeners_.end() && found->second == listener;
}

// Returns enabled listeners of one type: negative priorities, then scene graph, then positive
// ones. Each is retained, so the caller must pass the result to releaseAll. Hidden nodes are left
// out for touches but still receive keys.
std::vector<EventListener*> EventDispatcher::sortedListeners(EventListener::Type wanted) const {
    const bool visibleOnly = wanted == EventListener::Type::TouchOneByOne;

    std::unordered_map<const Node*, int> drawOrder;
    int next = 0;
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
        numberInDrawOrder(scene, visibleOnly, drawOrder, next);
    }

    std::vector<EventListener*> before, graph, after;
    for (const auto& [order, listener] : listeners_) {
        if (listener->type_ != wanted || !listener->enabled_) {
            continue;
        }
        if (listener->fixedPriority_ < 0) {
            before.push_back(listener);
        } else if (listener->fixedPriority_ > 0) {
            after.push_back(listener);
        } else if (listener->node_->isRunning() && drawOrder.count(listener->node_)) {
            // Only nodes numbered in the walk get here, so the at() lookups in the sort below
            // cannot fail.
            graph.push_back(listener);
        }
    }
    // Lower priority goes first and equal ones keep the order of registration: -2 precedes -1, and
    // of two listeners at -1 the older one leads.
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->fixedPriority_ != b->fixedPriority_ ? a->fixedPriority_ < b->fixedPriority_
                                                      : a->order_ < b->order_;
    };
    std::sort(before.begin(), before.end(), byPriority);
    std::sort(after.begin(), after.end(), byPriority);
    // Topmost first; among listeners of one node, the most recently added first.
    std::sort(graph.begin(), graph.end(), [&drawOrder](const EventListener* a, const EventListener* b) {
        const int da = drawOrder.at(a->node_);
        const int db = drawOrder.at(b->node_);
        return da != db ? da > db : a->order_ > b->order_;
    });

    std::vector<EventListener*> all;
    all.reserve(before.size() + graph.size() + after.size());
    all.insert(all.end(), before.begin(), before.end());
    all.insert(all.end(), graph.begin(), graph.end());
    all.insert(all.end(), after.begin(), after.end());
    for (EventListener* listener : all) {
        listener->retain();
    }
    return all;
}

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& location) {
    dispatchTouchPhase(id, location, kBegan);
}
void EventDispatcher::dispatchTouchMoved(int id, const Vec2& location) {
    dispatchTouchPhase(id, location, kMoved);
}
void EventDispatcher::dispatchTouchEnded(int id, const Vec2& location) {
    dispatchTouchPhase(id, location, kEnded);
}
void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& location) {
    dispatchTouchPhase(id, location, kCancelled);
}

void EventDispatcher::cancelAllTouches() {
    // Ids and positions are copied because each cancel erases its touch from the table being
    // walked.
    std::vector<std::pair<int, Vec2>> open;
    for (auto& [id, active] : touches_) {
        open.emplace_back(id, active->touch->getLocation());
    }
    for (auto& [id, location] : open) {
        dispatchTouchPhase(id, location, kCancelled);
    }
}

void EventDispatcher::dispatchTouchPhase(int id, const Vec2& location, int phase) {
    if (phase == kBegan) {
        if (touches_.count(id)) {
            // A finger that went down again without lifting: close the old touch first.
            dispatchTouchPhase(id, touches_[id]->touch->getLocation(), kCancelled);
        }
        // No record is made while disabled, so later phases of this finger find nothing and are
        // ignored, even if dispatch is enabled again meanwhile.
        if (!enabled_) {
            return;
        }
        auto active = std::make_shared<ActiveTouch>(Touch::create(id, location));
        touches_[id] = active;

        EventTouch event(EventTouch::EventCode::Began, active->touch);
        const std::vector<EventListener*> listeners = sortedListeners(EventListener::Type::TouchOneByOne);
        for (EventListener* base : listeners) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
            // The snapshot may be out of date by now: an earlier handler can have removed or
            // disabled this listener.
            if (!listener->registered_ || !listener->enabled_ || !listener->onTouchBegan) {
                continue;
            }
            // An earlier handler may have hidden or removed this listener's node.
            Node* node = listener->node_;
            if (node && (!node->isRunning() || !visibleChain(node))) {
                continue;
            }
            event.setCurrentTarget(node);
            const bool claimed = listener->onTouchBegan(active->touch, &event);
            // A claim counts only if the handler left both the listener and this very touch in
            // place. The count() test comes first because operator[] would insert an empty record.
            if (claimed && listener->registered_ && touches_.count(id) && touches_[id] == active) {
                listener->retain();
                active->claimers.push_back(listener);
                // Swallowing takes a claim. If A declines, B claims and C claims and swallows, D
                // is not asked and the claimers are B and C.
                if (listener->isSwallowTouches()) {
                    break;
                }
            }
            if (event.isStopped()) {
                break;
            }
        }
        releaseAll(listeners);
        return;
    }

    auto found = touches_.find(id);
    if (found == touches_.end()) {
        return;
    }
    // This copy keeps the record and its touch alive after the erase below.
    std::shared_ptr<ActiveTouch> active = found->second;
    const bool last = phase == kEnded || phase == kCancelled;
    if (last) {
        // Gone from the table first, so that a handler starting a new touch with this id is safe.
        touches_.erase(found);
    }
    active->touch->moveTo(location);
    const auto code = phase == kMoved   ? EventTouch::EventCode::Moved
                      : phase == kEnded ? EventTouch::EventCode::Ended
                                        : EventTouch::EventCode::Cancelled;
    EventTouch event(code, active->touch);

    // A handler that removes a listener edits active->claimers, so the loop walks a copy and holds
    // extra references to its members.
    std::vector<EventListenerTouchOneByOne*> claimers = active->claimers;
    for (EventListenerTouchOneByOne* listener : claimers) {
        listener->retain();
    }
    // While disabled, the touch still moves and a final phase still closes it; just the handlers
    // stay silent.
    if (enabled_) {
        for (EventListenerTouchOneByOne* listener : claimers) {
            if (!listener->registered_ || !listener->enabled_ ||
                (listener->node_ && !listener->node_->isRunning())) {
                // Visibility is not tested again here, so a node hidden during a touch still hears
                // how it ends.
                continue;
            }
            // During a move, a listener that was removed and added again is registered but has
            // lost its claim, and this test catches it.
            if (std::find(active->claimers.begin(), active->claimers.end(), listener) ==
                active->claimers.end()) {
                continue;
            }
            event.setCurrentTarget(listener->node_);
            const auto& handler = phase == kMoved   ? listener->onTouchMoved
                                  : phase == kEnded ? listener->onTouchEnded
                                                    : listener->onTouchCancelled;
            if (handler) {
                handler(active->touch, &event);
            }
            if (event.isStopped()) {
                break;
            }
        }
    }
    for (EventListenerTouchOneByOne* listener : claimers) {
        listener->release();
    }
}

// Keys have no claims: every press or release is offered afresh to the sorted listeners until one
// stops the event.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!enabled_) {
        return;
    }
    EventKeyboard event(key, pressed);
    const std::vector<EventListener*> listeners = sortedListeners(EventListener::Type::Keyboard);
    for (EventListener* base : listeners) {
        auto* listener = static_cast<EventListenerKeyboard*>(base);
        if (!listener->registered_ || !listener->enabled_ ||
            (listener->node_ && !listener->node_->isRunning())) {
            continue;
        }
        event.setCurrentTarget(listener->node_);
        const auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) {
            handler(key, &event);
        }
        if (event.isStopped()) {
            break;
        }
    }
    releaseAll(listeners);
}

}  // namespace eng
