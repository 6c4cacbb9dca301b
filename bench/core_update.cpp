// The per-frame cost of the engine core: 10 000 nodes, each running an eased move sequence, stepped
// through Director::mainLoop without a renderer (scheduler, actions, visit, pool). Budget: < 1 ms a
// frame.
#include <benchmark/benchmark.h>

#include "core/ActionEase.h"
#include "core/ActionInterval.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/Node.h"
#include "core/Scene.h"

namespace {

void BM_CoreUpdate10kEasedSequences(benchmark::State& state) {
    using namespace eng;
    const int count = static_cast<int>(state.range(0));
    Director::reset();
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::create(Size(640, 960)));
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    for (int i = 0; i < count; ++i) {
        Node* node = Node::create();
        node->setPosition(static_cast<float>(i % 640), static_cast<float>(i % 960));
        scene->addChild(node);
        // Offsets in duration keep the nodes out of step, as in a real screen.
        const float d = 0.4f + 0.001f * static_cast<float>(i % 200);
        node->runAction(RepeatForever::create(Sequence::create(
            EaseSineOut::create(MoveBy::create(d, Vec2(20, 0))), EaseBackIn::create(ScaleTo::create(d, 1.2f)),
            EaseExponentialIn::create(MoveBy::create(d, Vec2(-20, 0))),
            EaseBounceOut::create(ScaleTo::create(d, 1.0f)))));
    }
    director->mainLoop(1.0f / 60.0f);

    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
    }
    state.counters["nodes"] = count;
    state.SetLabel("budget: < 1 ms per frame");
    Director::reset();
}

BENCHMARK(BM_CoreUpdate10kEasedSequences)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
