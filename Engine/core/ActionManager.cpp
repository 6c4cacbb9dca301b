/*
 * Keeps one entry for each target node and steps the entry's actions on every update. A vector
 * owns the entries and sets the stepping order, while a hash map leads from a node to its entry;
 * the two have to change together, which happens in addAction and sweep. The removal methods clear
 * slots instead of erasing them and set needsSweep_, so they can run from inside an action that
 * update is stepping. The lists are compacted just before and just after the stepping pass, when
 * update is not walking them.
 */
#include "core/ActionManager.h"

#include <algorithm>

#include "core/Action.h"
#include "core/Log.h"
#include "core/Node.h"

namespace eng {

namespace detail {

// Removed actions leave a nullptr in their slot until the next sweep, so indices stay valid while
// an update walks the list.
struct ActionTargetEntry {
    Node* target = nullptr;
    bool paused = false;
    std::vector<Action*> actions;

    // A list full of cleared slots still has a size, so emptiness is judged by the slots and not
    // by actions.empty().
    bool hasLiveActions() const {
        return std::any_of(actions.begin(), actions.end(), [](Action* a) { return a != nullptr; });
    }
};

}  // namespace detail

using detail::ActionTargetEntry;

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionTargetEntry* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        ENG_ASSERT(action && target);
        return;
    }
    ActionTargetEntry* entry = find(target);
    if (!entry) {
        auto created = std::make_unique<ActionTargetEntry>();
        created->target = target;
        entry = created.get();
        targets_.push_back(std::move(created));
        index_[target] = entry;
        entry->paused = paused;
    } else if (!entry->hasLiveActions()) {
        // An emptied entry lingers until the next sweep and still holds its old paused flag, so
        // the first new action sets it afresh. While live actions remain, the flag belongs to them
        // and the argument is ignored.
        entry->paused = paused;
    }
    if (std::find(entry->actions.begin(), entry->actions.end(), action) != entry->actions.end()) {
        ENG_ASSERT(!"action already running");
        return;
    }
    // The reference is taken and the slot filled before the start, so code run by startWithTarget
    // already finds the action in the list.
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    for (auto& entry : targets_) {
        removeAllActionsFromTarget(entry->target);
    }
}

namespace {

// The slot is cleared before stop() runs, so a removal made from inside stop() no longer finds
// this action and cannot release it twice. The pointer is copied first because the vector may grow
// meanwhile, and release() comes last because it may destroy the action.
void dropAt(std::vector<Action*>& actions, std::size_t i) {
    Action* action = actions[i];
    actions[i] = nullptr;
    action->stop();
    action->release();
}

}  // namespace

void ActionManager::removeAllActionsFromTarget(Node* target) {
    ActionTargetEntry* entry = find(target);
    if (!entry) {
        return;
    }
    // The size is read again on each turn, so an action appended while another one stops is
    // dropped as well.
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i]) {
            dropAt(entry->actions, i);
        }
    }
    needsSweep_ = true;
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    // The action itself names the entry to search, so no scan over all targets is needed.
    ActionTargetEntry* entry = find(action->getOriginalTarget());
    if (!entry) {
        return;
    }
    auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (it == entry->actions.end()) {
        return;
    }
    dropAt(entry->actions, static_cast<std::size_t>(it - entry->actions.begin()));
    needsSweep_ = true;
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    ActionTargetEntry* entry = find(target);
    if (!entry) {
        return;
    }
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            dropAt(entry->actions, i);
            break;
        }
    }
    needsSweep_ = true;
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    ActionTargetEntry* entry = find(target);
    if (!entry) {
        return;
    }
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            dropAt(entry->actions, i);
        }
    }
    needsSweep_ = true;
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const ActionTargetEntry* entry = find(target);
    if (!entry) {
        return nullptr;
    }
    for (Action* action : entry->actions) {
        if (action && action->getTag() == tag) {
            return action;
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const ActionTargetEntry* entry = find(target);
    if (!entry) {
        return 0;
    }
    // Cleared slots are left out of the count; actions of a paused target are included.
    return static_cast<std::size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (ActionTargetEntry* entry = find(target)) {
        entry->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (ActionTargetEntry* entry = find(target)) {
        entry->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const ActionTargetEntry* entry = find(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    // Removals outside the update are swept here, once, so that tearing down a big scene stays linear.
    if (needsSweep_) {
        sweep();
    }
    updating_ = true;
    // Targets and actions added during this pass start stepping next frame.
    const std::size_t targetCount = targets_.size();
    for (std::size_t i = 0; i < targetCount; ++i) {
        ActionTargetEntry* entry = targets_[i].get();
        // An entry without live actions may outlast its node until the sweep, so it has to be
        // skipped before target is touched.
        if (entry->paused || !entry->hasLiveActions()) {
            continue;
        }
        Node* target = entry->target;
        // Keeps the node alive while its actions run, even if one of them releases it.
        target->retain();
        const std::size_t actionCount = entry->actions.size();
        // The pause flag is tested before each step, so an action that pauses its own target also
        // holds back the actions after it in this frame.
        for (std::size_t j = 0; j < actionCount && !entry->paused; ++j) {
            Action* action = entry->actions[j];
            if (!action) {
                continue;
            }
            // The extra reference keeps the action valid for the isDone() test even if its own
            // step removes it from the list.
            action->retain();
            action->step(dt);
            // The slot is read again because the step may have cleared it; such an action was
            // already stopped and released by dropAt and must not be dropped a second time.
            if (entry->actions[j] == action && action->isDone()) {
                dropAt(entry->actions, j);
                needsSweep_ = true;
            }
            action->release();
        }
        target->release();
    }
    updating_ = false;
    if (needsSweep_) {
        sweep();
    }
}

void ActionManager::sweep() {
    needsSweep_ = false;
    for (auto& entry : targets_) {
        auto& actions = entry->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    }
    // The predicate also erases the map key, so no pointer to a destroyed entry stays in index_.
    // It uses the target only as a key, never dereferencing it, as the node may be gone.
    auto empty = [this](const std::unique_ptr<ActionTargetEntry>& entry) {
        if (!entry->actions.empty()) {
            return false;
        }
        index_.erase(entry->target);
        return true;
    };
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(), empty), targets_.end());
}

}  // namespace eng
