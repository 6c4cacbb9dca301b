#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/Ref.h"

namespace eng {

class Action;
class Node;

namespace detail {
struct ActionTargetEntry;
}

// Steps the running actions of every node once per frame (the director schedules it at system
// priority, so actions move before timers fire). Targets are not retained: a node removes its
// actions when it is cleaned up or destroyed. Removing actions, or whole targets, from inside an
// action's callback is safe.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Retains the action and starts it on `target`; a paused one waits for resumeTarget().
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    // The first running action with that tag, or nullptr.
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    detail::ActionTargetEntry* find(const Node* target) const;
    void sweep();

    std::vector<std::unique_ptr<detail::ActionTargetEntry>> targets_;
    std::unordered_map<const Node*, detail::ActionTargetEntry*> index_;
    // Emptied entries stay (and are reused) until the next update sweeps them.
    bool updating_ = false;
    bool needsSweep_ = false;
};

}  // namespace eng
