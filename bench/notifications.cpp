// Posting on a busy channel: the treatment screen's tools post on every latch and release,
// with the screen, the inside view and the record popup listening.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/NotificationCenter.h"

namespace {

struct Observer {
    void onNotice(eng::Ref*) { ++count; }
    long count = 0;
};

void BM_PostToObservers(benchmark::State& state) {
    auto* center = eng::NotificationCenter::getInstance();
    std::vector<Observer> observers(static_cast<std::size_t>(state.range(0)));
    for (Observer& observer : observers) {
        center->addObserver(&observer, &Observer::onNotice, "ItemTargetNormal");
    }
    // Other channels in the table, as in a running game.
    std::vector<Observer> others(30);
    for (std::size_t i = 0; i < others.size(); ++i) {
        center->addObserver(&others[i], &Observer::onNotice, "channel" + std::to_string(i));
    }
    for (auto _ : state) {
        center->postNotification("ItemTargetNormal");
    }
    benchmark::DoNotOptimize(observers.front().count);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    eng::NotificationCenter::destroyInstance();
}
BENCHMARK(BM_PostToObservers)->Arg(1)->Arg(100);

void BM_PostWithNoObserver(benchmark::State& state) {
    auto* center = eng::NotificationCenter::getInstance();
    for (auto _ : state) {
        center->postNotification("playCompleteAction_Inside");
    }
    eng::NotificationCenter::destroyInstance();
}
BENCHMARK(BM_PostWithNoObserver);

}  // namespace

BENCHMARK_MAIN();
