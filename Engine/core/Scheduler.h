#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Ref.h"

namespace eng {

using SchedulerFunc = std::function<void(float)>;
// A member callback of a Ref-derived object: `ENG_SCHEDULE_SELECTOR(MyNode::tick)`.
using SEL_SCHEDULE = void (Ref::*)(float);

#define ENG_SCHEDULE_SELECTOR(selector) static_cast<::eng::SEL_SCHEDULE>(&selector)

namespace detail {
struct Timer;
struct TimerTarget;
struct UpdateEntry;
}  // namespace detail

// Time-driven callbacks on the main thread, grouped by target (any pointer; nodes use themselves).
// A callback is identified by (target, key) or (target, selector). Each update runs, in order:
// per-frame update callbacks by ascending priority (the action manager first), interval timers in
// the order their targets were first scheduled, then functions handed over by performOnMainThread.
// Scheduling, unscheduling and pausing from inside any callback is safe.
class Scheduler : public Ref {
public:
    // `repeat` counts the calls after the first: 0 fires once, REPEAT_FOREVER never stops.
    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;
    // Engine-internal updates (the action manager); unscheduleAll() leaves them alone.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler() override;

    // Fires every `interval` seconds (0 = every frame, passing that frame's dt); the first call comes
    // `delay` seconds after scheduling when delay > 0, otherwise one interval after it. The value passed
    // is the time since the previous call. Scheduling a (target, key) that is already scheduled only
    // changes its interval.
    void schedule(const SchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                  const std::string& key);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);
    // Called every frame with dt; lower priority values run first. A second call for the same
    // target changes nothing.
    void scheduleUpdate(void* target, int priority, bool paused, const SchedulerFunc& update);

    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);
    // Every timer and update except the system-priority ones, so actions keep running.
    void unscheduleAll();

    bool isScheduled(const std::string& key, const void* target) const;
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;

    // Pausing holds the target's timers and update where they are; resuming carries on from there.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Scales every dt handed to callbacks (1 = real time).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    void update(float dt);

    // The one thread-safe entry: `fn` runs on the main thread at the end of the next update.
    void performOnMainThread(std::function<void()> fn);

private:
    detail::TimerTarget* findTarget(const void* target) const;
    detail::TimerTarget& targetFor(void* target, bool paused);
    void addTimer(void* target, bool paused, std::shared_ptr<detail::Timer> timer);
    void removeTimerIf(void* target, const std::function<bool(const detail::Timer&)>& match);
    void sweep();

    std::vector<std::unique_ptr<detail::TimerTarget>> targets_;
    std::unordered_map<const void*, detail::TimerTarget*> targetIndex_;
    std::vector<std::shared_ptr<detail::UpdateEntry>> updates_;
    bool updating_ = false;
    unsigned long long pass_ = 0;  // counts updates; a timer made during one first runs in the next
    bool needsSweep_ = false;
    float timeScale_ = 1.0f;

    std::mutex mainThreadMutex_;
    std::vector<std::function<void()>> mainThreadFunctions_;
};

}  // namespace eng
