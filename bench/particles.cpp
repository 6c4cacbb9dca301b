// The per-frame simulation cost of particle effects: a screen full of busy systems
// (12 systems of 400 particles, gravity and radial mode mixed), stepped through
// Director::mainLoop without a renderer. Budget: < 0.5 ms a frame.
#include <benchmark/benchmark.h>

#include "core/Director.h"
#include "core/GLView.h"
#include "core/Scene.h"
#include "particles/ParticleSystem.h"

namespace {

void BM_ParticleSystemsUpdate(benchmark::State& state) {
    using namespace eng;
    const int systems = static_cast<int>(state.range(0));
    Director::reset();
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::create(Size(640, 960)));
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    for (int i = 0; i < systems; ++i) {
        EmitterConfig config;
        config.maxParticles = 400;
        config.lifespan = 2.0f;
        config.lifespanVariance = 0.5f;
        config.emissionRate = 200.0f;
        config.angleVariance = 180.0f;
        config.speedVariance = 40.0f;
        config.gravityY = -200.0f;
        config.tangentialAccel = 30.0f;
        config.startColorVariance = Color4F(0.3f, 0.3f, 0.3f, 0.0f);
        config.endSpin = 270.0f;
        config.mode = i % 2 == 0 ? EmitterMode::Gravity : EmitterMode::Radial;
        config.rotatePerSecond = 120.0f;
        ParticleSystem* system = ParticleSystem::createWithConfig(config);
        system->setPosition(static_cast<float>(50 * i % 640), static_cast<float>(80 * i % 960));
        scene->addChild(system);
    }
    // Fill the pools before measuring.
    for (int i = 0; i < 180; ++i) {
        director->mainLoop(1.0f / 60.0f);
    }

    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
    }
    state.counters["particles"] = static_cast<double>(systems) * 400;
    state.SetLabel("budget: < 0.5 ms per frame");
    Director::reset();
}

}  // namespace

BENCHMARK(BM_ParticleSystemsUpdate)->Arg(12)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
