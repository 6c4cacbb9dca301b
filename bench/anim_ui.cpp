// Costs of the animation and layout layers. Armatures: 40 armatures of 24 bones each, every bone
// keyed, stepped one frame at a time (animation sampling and bone transforms; no drawing). Budget:
// < 0.5 ms a frame. Layout files: parsing a 300-widget layout into its description. Budget: < 2 ms.
// Tearing down a tree of touch-enabled widgets: linear in the number of widgets (the complexity
// line should read O(N)); 100 000 widgets in well under a second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "core/AutoreleasePool.h"
#include "core/Director.h"
#include "ui/LayoutReader.h"
#include "ui/Widget.h"

namespace {

std::shared_ptr<eng::ArmatureData> chainArmature(int bones) {
    auto data = std::make_shared<eng::ArmatureData>();
    data->name = "bench";
    data->hasBox = true;
    data->boxWidth = data->boxHeight = 100;
    eng::MovementData walk;
    walk.name = "walk";
    walk.frames = 48;
    walk.loop = true;
    for (int i = 0; i < bones; ++i) {
        eng::BoneData bone;
        bone.name = "bone" + std::to_string(i);
        bone.parent = i == 0 ? -1 : (i - 1) / 2;
        bone.rest.x = 10;
        data->bones.push_back(bone);
        eng::BoneTimeline t;
        t.bone = i;
        for (int f = 0; f <= 48; f += 12) {
            eng::KeyFrame k;
            k.frame = f;
            k.change.rotation = static_cast<float>((f / 12) % 2 ? 20 : -20);
            k.change.scaleX = f == 24 ? 1.2f : 1.0f;
            t.keys.push_back(k);
        }
        walk.timelines.push_back(t);
    }
    data->movements.push_back(walk);
    return data;
}

void BM_ArmatureStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::shared_ptr<eng::ArmatureData> data = chainArmature(24);
    std::vector<eng::Armature*> armatures;
    for (int i = 0; i < count; ++i) {
        eng::Armature* armature = eng::Armature::create(data);
        armature->retain();
        armature->getAnimation()->play("walk");
        armature->update(static_cast<float>(i) / 60.0f);  // out of step, as on a screen
        armatures.push_back(armature);
    }
    for (auto _ : state) {
        for (eng::Armature* armature : armatures) {
            armature->update(1.0f / 60.0f);
            armature->updateBones();
        }
    }
    for (eng::Armature* armature : armatures) {
        armature->release();
    }
    state.counters["armatures"] = count;
    state.SetLabel("budget: < 0.5 ms per frame for 40");
}
BENCHMARK(BM_ArmatureStep)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_LayoutParse(benchmark::State& state) {
    std::string json =
        R"({"root": {"type": "Layout", "name": "Panel_root", "size": [640, 960], "children": [)";
    for (int i = 0; i < 300; ++i) {
        json += i ? "," : "";
        json += R"({"type": "Button", "name": "Button_)" + std::to_string(i) +
                R"(", "normal": "b.png", "position": [10, 20], "scale": 0.9, "title": "Go", "zOrder": 1})";
    }
    json += "]}}";
    for (auto _ : state) {
        eng::LayoutDesc desc = eng::LayoutReader::parse(json, "bench.json");
        benchmark::DoNotOptimize(desc.root.get());
    }
    state.SetLabel("budget: < 2 ms for 300 widgets");
}
BENCHMARK(BM_LayoutParse)->Unit(benchmark::kMicrosecond);

}  // namespace

void BM_WidgetTreeTeardown(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    eng::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        eng::Widget* root = eng::Widget::create();
        root->retain();
        for (int i = 0; i < count; ++i) {
            eng::Widget* widget = eng::Widget::create();
            widget->setTouchEnabled(true);
            root->addChild(widget);
        }
        eng::AutoreleasePool::current().drain();
        state.ResumeTiming();
        root->release();
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_WidgetTreeTeardown)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
