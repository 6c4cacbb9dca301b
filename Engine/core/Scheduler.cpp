/*
 * Each update() call runs the per-frame updates, then the timers, then the functions queued by
 * performOnMainThread(). Timers hang under one entry per target address, found through
 * targetIndex_, and share its paused flag; per-frame updates sit in a separate list ordered by
 * priority. Removal only marks an item, and sweep() drops the marked ones outside the walk, which
 * lets callbacks schedule and unschedule while the lists are being read. Targets are raw pointers
 * that are not retained here, so a target has to unschedule itself before it is destroyed.
 */
#include "core/Scheduler.h"

#include <algorithm>

namespace eng {
namespace {

// Fixed-step clocks add up 1/60 in floats; without some slack a 0.2 s timer at 60 fps would fire on
// frame 13 instead of 12 whenever the sum lands just below.
constexpr double kTimeSlack = 1e-4;

}  // namespace

namespace detail {

// Holds either a selector with its target or a callback, not both; call() and the lookups tell the
// two kinds apart by whether selector is null.
struct Timer {
    std::string key;
    SEL_SCHEDULE selector = nullptr;
    Ref* selectorTarget = nullptr;
    SchedulerFunc callback;
    float interval = 0.0f;
    unsigned int repeat = 0;
    float delay = 0.0f;
    // Unpaused time since the last firing, or since the start while the delay runs. The remainder
    // is carried over after a firing, so late frames do not add up to drift.
    double elapsed = 0.0;
    unsigned int executed = 0;
    bool waitingForDelay = false;
    bool removed = false;
    unsigned long long madeInPass = 0;

    void call(float dt) {
        if (selector) {
            (selectorTarget->*selector)(dt);
        } else {
            callback(dt);
        }
    }
    // `repeat` counts the calls after the first: repeat 2 ends once executed reaches 3, repeat 0
    // after a single call. The call that ends a delay is counted too.
    bool finished() const { return repeat != Scheduler::REPEAT_FOREVER && executed > repeat; }
};

// Lives on the heap, so the pointers in targetIndex_ and the one update() is working with survive
// growth of targets_.
struct TimerTarget {
    void* target = nullptr;
    bool paused = false;
    std::vector<std::shared_ptr<Timer>> timers;
};

// Has its own paused flag, apart from the one in TimerTarget, so pausing or resuming a target must
// set both.
struct UpdateEntry {
    void* target = nullptr;
    int priority = 0;
    SchedulerFunc callback;
    bool paused = false;
    bool removed = false;
};

}  // namespace detail

using detail::Timer;
using detail::TimerTarget;
using detail::UpdateEntry;

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

TimerTarget* Scheduler::findTarget(const void* target) const {
    auto it = targetIndex_.find(target);
    return it == targetIndex_.end() ? nullptr : it->second;
}

// `paused` takes effect only for a new entry or one without a live timer. A target with live
// timers keeps its current state, because the flag is shared by all of them.
TimerTarget& Scheduler::targetFor(void* target, bool paused) {
    if (TimerTarget* existing = findTarget(target)) {
        const bool live = std::any_of(existing->timers.begin(), existing->timers.end(),
                                      [](const std::shared_ptr<Timer>& t) { return !t->removed; });
        if (!live) {
            // Left over from an earlier target at the same address.
            existing->paused = paused;
        }
        return *existing;
    }
    auto entry = std::make_unique<TimerTarget>();
    entry->target = target;
    entry->paused = paused;
    TimerTarget* raw = entry.get();
    targets_.push_back(std::move(entry));
    targetIndex_[target] = raw;
    return *raw;
}

void Scheduler::addTimer(void* target, bool paused, std::shared_ptr<Timer> timer) {
    // With no delay the first call comes after one full interval, or on the next eligible frame
    // when the interval is 0.
    timer->waitingForDelay = timer->delay > 0.0f;
    // Made by a callback of this update (an action's, an animation's, another timer's): its time
    // starts with the next frame, so it does not run in the frame that made it.
    timer->madeInPass = updating_ ? pass_ : 0;
    targetFor(target, paused).timers.push_back(std::move(timer));
}

// If the target already has a live callback timer with this key, only its interval changes: the
// old callback, repeat, delay, elapsed time and paused state stay. To replace the callback,
// unschedule the key first.
void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback || !target) {
        return;
    }
    if (TimerTarget* entry = findTarget(target)) {
        for (auto& timer : entry->timers) {
            if (!timer->removed && !timer->selector && timer->key == key) {
                timer->interval = std::max(0.0f, interval);
                return;
            }
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->key = key;
    timer->callback = callback;
    // A negative interval becomes 0, which means a call on every frame.
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = delay;
    addTimer(target, paused, std::move(timer));
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

// Follows the same rule as the keyed form, but the member pointer is the identity. The key stays
// unset, which is why keyed lookups skip timers that have a selector.
void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused) {
    if (!selector || !target) {
        return;
    }
    if (TimerTarget* entry = findTarget(target)) {
        for (auto& timer : entry->timers) {
            if (!timer->removed && timer->selector == selector) {
                timer->interval = std::max(0.0f, interval);
                return;
            }
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->selector = selector;
    timer->selectorTarget = target;
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = delay;
    addTimer(target, paused, std::move(timer));
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, REPEAT_FOREVER, 0.0f, paused);
}

// The first registration wins: while it is live, another call for the same target changes neither
// priority, callback nor paused state.
void Scheduler::scheduleUpdate(void* target, int priority, bool paused, const SchedulerFunc& update) {
    if (!target || !update) {
        return;
    }
    for (auto& entry : updates_) {
        if (!entry->removed && entry->target == target) {
            return;
        }
    }
    auto entry = std::make_shared<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->callback = update;
    entry->paused = paused;
    if (updating_) {
        // Entries added while updating wait at the back; sweep() puts them in priority order.
        updates_.push_back(std::move(entry));
        needsSweep_ = true;
        return;
    }
    // Inserts behind entries of equal priority, so equals run in order of registration: adding 0
    // to priorities -1, 0, 5 gives -1, 0, 0, 5 with the new one third.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                               [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
    updates_.insert(at, std::move(entry));
}

// Marks instead of erasing, since the caller may be a timer callback while update() is indexing
// this very list.
void Scheduler::removeTimerIf(void* target, const std::function<bool(const Timer&)>& match) {
    TimerTarget* entry = findTarget(target);
    if (!entry) {
        return;
    }
    for (auto& timer : entry->timers) {
        if (!timer->removed && match(*timer)) {
            timer->removed = true;
            needsSweep_ = true;
        }
    }
}

void Scheduler::unschedule(const std::string& key, void* target) {
    removeTimerIf(target, [&key](const Timer& t) { return !t.selector && t.key == key; });
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    removeTimerIf(target, [selector](const Timer& t) { return t.selector == selector; });
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto& entry : updates_) {
        if (entry->target == target && !entry->removed) {
            entry->removed = true;
            needsSweep_ = true;
        }
    }
}

void Scheduler::unscheduleAllForTarget(void* target) {
    removeTimerIf(target, [](const Timer&) { return true; });
    unscheduleUpdate(target);
}

// Updates at PRIORITY_SYSTEM survive, but timers go regardless of their target. Functions queued
// for the main thread are left alone.
void Scheduler::unscheduleAll() {
    for (auto& entry : targets_) {
        for (auto& timer : entry->timers) {
            timer->removed = true;
        }
    }
    for (auto& entry : updates_) {
        if (entry->priority != PRIORITY_SYSTEM) {
            entry->removed = true;
        }
    }
    needsSweep_ = true;
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    const TimerTarget* entry = findTarget(target);
    if (!entry) {
        return false;
    }
    return std::any_of(entry->timers.begin(), entry->timers.end(), [&key](const std::shared_ptr<Timer>& t) {
        return !t->removed && !t->selector && t->key == key;
    });
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    const TimerTarget* entry = findTarget(target);
    if (!entry) {
        return false;
    }
    return std::any_of(
        entry->timers.begin(), entry->timers.end(),
        [selector](const std::shared_ptr<Timer>& t) { return !t->removed && t->selector == selector; });
}

// Leaves no trace on a target that has nothing scheduled; a later schedule call then goes by its
// own `paused` argument.
void Scheduler::pauseTarget(void* target) {
    if (TimerTarget* entry = findTarget(target)) {
        entry->paused = true;
    }
    for (auto& entry : updates_) {
        if (entry->target == target) {
            entry->paused = true;
        }
    }
}

void Scheduler::resumeTarget(void* target) {
    if (TimerTarget* entry = findTarget(target)) {
        entry->paused = false;
    }
    for (auto& entry : updates_) {
        if (entry->target == target) {
            entry->paused = false;
        }
    }
}

// The timer entry answers first and the update entry only when there is none. An unknown target
// counts as not paused.
bool Scheduler::isTargetPaused(const void* target) const {
    if (const TimerTarget* entry = findTarget(target)) {
        return entry->paused;
    }
    for (const auto& entry : updates_) {
        if (entry->target == target && !entry->removed) {
            return entry->paused;
        }
    }
    return false;
}

void Scheduler::update(float dt) {
    // With a time scale of 0, updates and interval-0 timers are still called, with a dt of 0.
    dt *= timeScale_;
    // Removals since the last update are swept once here, so that tearing down a big scene stays linear.
    if (needsSweep_) {
        sweep();
    }
    updating_ = true;
    ++pass_;

    // Entries appended during this pass (new updates, targets, timers) wait for the next frame.
    const std::size_t updateCount = updates_.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        // The copy keeps the entry alive and in place if its callback appends to updates_ and the
        // vector reallocates. The flags are read only at its turn, so an earlier callback can
        // still stop it in this pass.
        std::shared_ptr<UpdateEntry> entry = updates_[i];
        if (!entry->removed && !entry->paused) {
            entry->callback(dt);
        }
    }

    const std::size_t targetCount = targets_.size();
    for (std::size_t i = 0; i < targetCount; ++i) {
        TimerTarget* target = targets_[i].get();
        const std::size_t timerCount = target->timers.size();
        // The paused flag is tested again before each timer, so a callback that pauses its own
        // target also holds back the timers after it.
        for (std::size_t j = 0; j < timerCount && !target->paused; ++j) {
            std::shared_ptr<Timer> timer = target->timers[j];
            if (timer->removed || timer->madeInPass == pass_) {
                continue;
            }
            timer->elapsed += dt;
            if (timer->waitingForDelay) {
                if (timer->elapsed + kTimeSlack < timer->delay) {
                    continue;
                }
                // The delay's end is itself the first call, and it receives the delay as its dt.
                // With delay 0.5, interval 1 and repeat 2 the calls fall due at 0.5, 1.5 and 2.5.
                timer->elapsed -= timer->delay;
                timer->waitingForDelay = false;
                ++timer->executed;
                timer->call(timer->delay);
            } else if (timer->interval <= 0.0f) {
                // Keeps no backlog, so if the interval is raised later, counting starts from zero.
                timer->elapsed = 0.0;
                ++timer->executed;
                timer->call(dt);
            } else {
                // Catches up after a long frame: with interval 0.1 and a dt of 0.25 it calls twice
                // with 0.1 each and carries 0.05 over. The conditions are tested again each round
                // because the callback may remove the timer or pause its target.
                while (!timer->removed && !timer->finished() && !target->paused &&
                       timer->elapsed + kTimeSlack >= timer->interval) {
                    timer->elapsed -= timer->interval;
                    ++timer->executed;
                    timer->call(timer->interval);
                }
            }
            if (timer->finished() && !timer->removed) {
                timer->removed = true;
                needsSweep_ = true;
            }
        }
    }

    updating_ = false;
    if (needsSweep_) {
        sweep();
    }

    // Swapping the queue out lets the functions run without the lock, so one that calls
    // performOnMainThread() does not deadlock; what it queues runs in the next update().
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(mainThreadMutex_);
        functions.swap(mainThreadFunctions_);
    }
    for (auto& fn : functions) {
        fn();
    }
}

// Must not run while update() walks the lists, because it shifts the indices and frees target
// entries.
void Scheduler::sweep() {
    needsSweep_ = false;
    for (auto& entry : targets_) {
        auto& timers = entry->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [](const std::shared_ptr<Timer>& t) { return t->removed; }),
                     timers.end());
    }
    auto emptyTarget = [this](const std::unique_ptr<TimerTarget>& entry) {
        if (!entry->timers.empty()) {
            return false;
        }
        // Drops the index entry together with its target, or findTarget() would return a dangling
        // pointer. The side effect is sound here because remove_if applies the predicate exactly
        // once per element.
        targetIndex_.erase(entry->target);
        return true;
    };
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(), emptyTarget), targets_.end());

    updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                  [](const std::shared_ptr<UpdateEntry>& e) { return e->removed; }),
                   updates_.end());
    // Brings updates appended during the pass into priority order; the sort is stable, so equal
    // priorities keep their order of registration.
    std::stable_sort(updates_.begin(), updates_.end(),
                     [](const std::shared_ptr<UpdateEntry>& a, const std::shared_ptr<UpdateEntry>& b) {
                         return a->priority < b->priority;
                     });
}

// The mutex guards only this queue, so other threads can hand over work here, while the rest of
// the scheduler's state is used without a lock.
void Scheduler::performOnMainThread(std::function<void()> fn) {
    if (!fn) {
        return;
    }
    std::lock_guard<std::mutex> lock(mainThreadMutex_);
    mainThreadFunctions_.push_back(std::move(fn));
}

}  // namespace eng
