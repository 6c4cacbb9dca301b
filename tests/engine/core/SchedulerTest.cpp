/*
 * Checks in which frames scheduled callbacks run, at 60 frames per second. run() raises the frame
 * number before each step and recorder() makes a callback that notes it, so tests compare lists of
 * frame numbers instead of times. They cover delays and repeats, changes made inside callbacks,
 * pausing, the order within a frame and work handed over by another thread. The last test reaches
 * the same timers through a node, where they also depend on the node being in the scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "CoreFixture.h"
#include "core/ActionInstant.h"
#include "core/ActionInterval.h"
#include "core/Node.h"
#include "core/Scheduler.h"

namespace eng::test {
namespace {

class SchedulerTest : public CoreTest {
protected:
    Scheduler* scheduler() { return director->getScheduler(); }
    // Frame numbers (1-based) at which the callback ran.
    std::vector<int> calls;
    int frame = 0;
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Raised before the step, so a callback sees the number of the frame it runs in,
            // starting with 1.
            ++frame;
            step();
        }
    }
    // All callbacks made here write to the same list. Two of them firing in one frame would show
    // as a repeated number.
    SchedulerFunc recorder() {
        return [this](float) { calls.push_back(frame); };
    }
    int target = 0;  // any address works as a target
};

TEST_F(SchedulerTest, FirstCallAndRepeatTimes) {
    struct Case {
        const char* name;
        float interval;
        unsigned int repeat;
        float delay;
        std::vector<int> frames;
    };
    const unsigned int forever = Scheduler::REPEAT_FOREVER;
    // Without a delay the first call comes after one full interval; with one it comes when the
    // delay is over. The repeat count adds to the first call: in the last row 0.03 s falls in
    // frame 2, 0.08 s in frame 5, and then the timer is done.
    const std::vector<Case> cases = {
        {"every frame", 0.0f, forever, 0.0f, {1, 2, 3, 4, 5, 6}},
        {"every 0.05 s", 0.05f, forever, 0.0f, {3, 6}},
        {"0.1 s, repeat 1", 0.1f, 1, 0.0f, {6}},
        {"once, no delay", 0.0f, 0, 0.0f, {1}},
        {"once after 0.05 s", 0.0f, 0, 0.05f, {3}},
        {"delay then every frame", 0.0f, forever, 0.05f, {3, 4, 5, 6}},
        {"delay then every 0.05 s", 0.05f, 1, 0.03f, {2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        frame = 0;
        scheduler()->schedule(recorder(), &target, c.interval, c.repeat, c.delay, false, "k");
        run(6);
        // Timers that repeat forever are still registered here. The next case uses the same key,
        // and scheduling an existing key would change only its interval.
        scheduler()->unschedule("k", &target);
        EXPECT_EQ(calls, c.frames);
    }
}

TEST_F(SchedulerTest, FixedStepTimersDoNotSlipAFrame) {
    // 0.2 s at 60 fps is exactly 12 frames, every time, even though 1/60 is not exact in floats.
    scheduler()->schedule(recorder(), &target, 0.2f, false, "refresh");
    run(60);
    // A sum of sixtieths that fell just short of 0.2 would push a call to frame 13, and a lost
    // remainder would shift the later ones as well.
    EXPECT_EQ(calls, (std::vector<int>{12, 24, 36, 48, 60}));
}

TEST_F(SchedulerTest, ReschedulingChangesTheIntervalOnly) {
    int count = 0;
    scheduler()->schedule([&](float) { ++count; }, &target, 0.5f, false, "k");
    // The key is taken, so the new function is dropped and only the interval changes. 60 frames at
    // 0.1 s give 10 calls of the first function; any call of the second would add 100.
    scheduler()->schedule([&](float) { count += 100; }, &target, 0.1f, false, "k");
    run(60);
    EXPECT_EQ(count, 10);
}

TEST_F(SchedulerTest, UnschedulingFromInsideCallbacksIsSafe) {
    int self = 0, victim = 0, fresh = 0;
    scheduler()->schedule(
        [&](float) {
            ++self;
            // The callback goes on using its captures after removing its own timer, so the
            // function must stay alive until it returns.
            scheduler()->unschedule("self", &target);
            scheduler()->unschedule("victim", &target);
            scheduler()->schedule([&](float) { ++fresh; }, &target, 0.0f, false, "fresh");
        },
        &target, 0.0f, false, "self");
    scheduler()->schedule([&](float) { ++victim; }, &target, 0.0f, false, "victim");
    run(1);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(victim, 0) << "unscheduled earlier in the same frame";
    EXPECT_EQ(fresh, 0) << "added during the update, starts next frame";
    // Frames 2 and 3 each run the new timer once, while the one that removed itself stays at one
    // call.
    run(2);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(fresh, 2);

    int other = 0;
    // Clears the target's whole list while it is being run, including its own timer, fresh from
    // above and the one added after it.
    scheduler()->schedule([&](float) { scheduler()->unscheduleAllForTarget(&target); }, &target, 0.0f, false,
                          "all");
    scheduler()->schedule([&](float) { ++other; }, &target, 0.0f, false, "other");
    run(2);
    EXPECT_EQ(other, 0);
    EXPECT_FALSE(scheduler()->isScheduled("fresh", &target));
}

// A timer made by any callback of a frame (an action's, an update's, a timer's of another target)
// starts its time with the next frame: once with no delay runs in the next frame, 0.05 s three
// frames after it, never in the frame that made it.
TEST_F(SchedulerTest, ATimerMadeDuringAFrameStartsWithTheNextFrame) {
    struct Case {
        float interval;
        std::vector<int> frames;
    } const cases[] = {{0.0f, {2}}, {0.05f, {4}}};
    int other = 0;
    Node* node = Node::create();
    scene->addChild(node);
    // Each maker runs in frame 1. A one-shot without delay then fires in frame 2, and 0.05 s,
    // three frames, leads to frame 4.
    for (const Case& c : cases) {
        const auto makeTimer = [&](const char* key) {
            // The key is copied because the returned function outlives this call and its
            // parameter.
            return [&, key] { scheduler()->schedule(recorder(), &target, c.interval, 0, 0.0f, false, key); };
        };
        std::vector<std::pair<const char*, std::function<void()>>> makers;
        makers.emplace_back("an action's callback",
                            [&] { node->runAction(CallFunc::create(makeTimer("from action"))); });
        makers.emplace_back("an update", [&] {
            // The maker is moved into the update's own state because it is called later, in a
            // frame. The update then removes itself, so just one timer is made.
            scheduler()->scheduleUpdate(&other, 0, false, [&, make = makeTimer("from update")](float) {
                make();
                scheduler()->unscheduleUpdate(&other);
            });
        });
        makers.emplace_back("another target's timer", [&] {
            // `other` comes first, so `target`'s timers are looked at after the maker ran.
            scheduler()->schedule([make = makeTimer("from timer")](float) { make(); }, &other, 0.0f, 0, 0.0f,
                                  false, "maker");
            // Gives the target an entry before the maker runs, so the new timer joins a list still
            // to be visited in that frame. At 100 s the keeper itself does not fire within the six
            // frames.
            scheduler()->schedule([](float) {}, &target, 100.0f, false, "keeper");
        });
        for (const auto& [what, make] : makers) {
            SCOPED_TRACE(what);
            SCOPED_TRACE(c.interval);
            calls.clear();
            frame = 0;
            make();
            run(6);
            // Only the last maker adds a keeper; for the others this finds nothing to remove.
            scheduler()->unschedule("keeper", &target);
            EXPECT_EQ(calls, c.frames);
        }
    }
}

TEST_F(SchedulerTest, PausedTargetHoldsItsTime) {
    scheduler()->schedule(recorder(), &target, 0.1f, false, "k");
    run(3);
    scheduler()->pauseTarget(&target);
    EXPECT_TRUE(scheduler()->isTargetPaused(&target));
    run(10);
    scheduler()->resumeTarget(&target);
    run(3);
    // Three frames before the pause and three after it make 0.1 s. With the ten paused frames
    // between them the call lands in frame 16.
    EXPECT_EQ(calls, std::vector<int>{16});
}

TEST_F(SchedulerTest, UpdatesRunByPriorityAfterActions) {
    std::vector<std::string> order;
    int low = 0, high = 0, normal = 0;
    // Registered from high to low, so the expected order can come only from sorting by priority.
    // Lower numbers run first.
    scheduler()->scheduleUpdate(&high, 5, false, [&](float) { order.push_back("5"); });
    scheduler()->scheduleUpdate(&normal, 0, false, [&](float) { order.push_back("0"); });
    scheduler()->scheduleUpdate(&low, -5, false, [&](float) { order.push_back("-5"); });
    scheduler()->schedule([&](float) { order.push_back("timer"); }, &target, 0.0f, false, "t");
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(CallFunc::create([&] { order.push_back("action"); }));
    run(1);
    EXPECT_EQ(order, (std::vector<std::string>{"action", "-5", "0", "5", "timer"}));
}

TEST_F(SchedulerTest, UnscheduleAllLeavesActionsRunning) {
    int ticks = 0;
    scheduler()->schedule([&](float) { ++ticks; }, &target, 0.0f, false, "t");
    scheduler()->scheduleUpdate(&target, 0, false, [&](float) { ++ticks; });
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
    scheduler()->unscheduleAll();
    // 30 frames are the full 0.5 s of the move, so it finishes although the scheduler's updates
    // and timers were cleared.
    run(30);
    EXPECT_EQ(ticks, 0);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
}

TEST_F(SchedulerTest, PerformOnMainThreadFromAnotherThread) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> seen;
    bool allOnMain = true;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            // The index is copied, since the function runs after the loop variable is gone.
            scheduler()->performOnMainThread([&, i] {
                seen.push_back(i);
                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
            });
        }
    });
    // Once the worker has ended, the queued functions run on this thread alone, so seen and
    // allOnMain need no lock.
    worker.join();
    EXPECT_TRUE(seen.empty()) << "nothing runs before the next update";
    run(1);
    // Stops the test if any are missing, because the loop below reads all 100 positions. It also
    // checks that they ran in the order they were queued.
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(seen[i], i);
    }
    EXPECT_TRUE(allOnMain);
}

// Counts calls made through a selector and adds up the time passed to update(), so both ways of
// being driven can be measured.
class Ticker : public Node {
public:
    static Ticker* create() {
        auto* t = new Ticker();
        t->init();
        t->autorelease();
        return t;
    }
    void tick(float) { ++ticks; }
    void update(float dt) override { updated += dt; }
    int ticks = 0;
    float updated = 0.0f;
};

TEST_F(SchedulerTest, NodeTimersBySelectorAndKeyOnlyRunWhileTheNodeRuns) {
    auto* ticker = Ticker::create();
    ticker->schedule(ENG_SCHEDULE_SELECTOR(Ticker::tick), 0.1f);
    ticker->scheduleUpdate();
    int once = 0;
    ticker->scheduleOnce([&](float) { ++once; }, 0.25f, "once");
    EXPECT_TRUE(ticker->isScheduled(ENG_SCHEDULE_SELECTOR(Ticker::tick)));
    // Without a parent nothing else holds the ticker, and the pool's reference may go during the
    // 30 frames that follow.
    ticker->retain();
    run(30);
    EXPECT_EQ(ticker->ticks, 0) << "not in the scene yet";
    // Entering the scene starts the waiting timers from zero. In the next 60 frames the 0.1 s
    // timer fires 10 times, the 0.25 s one once, and the update times add up to one second.
    scene->addChild(ticker);
    ticker->release();
    run(60);
    EXPECT_EQ(ticker->ticks, 10);
    EXPECT_EQ(once, 1);
    EXPECT_NEAR(ticker->updated, 1.0f, 1e-4f);
    ticker->unschedule(ENG_SCHEDULE_SELECTOR(Ticker::tick));
    // Twelve frames would give two more ticks if the selector were still scheduled.
    run(12);
    EXPECT_EQ(ticker->ticks, 10);
}

}  // namespace
}  // namespace eng::test
