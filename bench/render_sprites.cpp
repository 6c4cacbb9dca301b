// N moving sprites from one atlas at 540 x 960, headless: the engine's batching
// renderer against SDL2's own 2D renderer (SDL_Renderer on its GLES 2 backend)
// drawing the same scene in the same process. The last line printed is the
// ratio of sprites per millisecond, engine over SDL_Renderer.
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <vector>

#include "core/AutoreleasePool.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "platform/SDLGLView.h"
#include "render/GLRenderBackend.h"
#include "render/Image.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// 4 x 4 frames of 32 x 32 in the atlas: 2 000 of them cover the screen about
// four times over, a busy but plausible scene (a full-screen crowd of 64 x 64
// sprites would measure nothing but the software rasteriser's fill rate).
constexpr int kAtlas = 128;
constexpr int kCell = 32;
constexpr int kRatioSprites = 2000;

// Atlas pixels: 16 round, coloured frames with transparent corners (premultiplied).
std::vector<uint8_t> atlasPixels() {
    std::vector<uint8_t> px(static_cast<std::size_t>(kAtlas) * kAtlas * 4);
    for (int y = 0; y < kAtlas; ++y) {
        for (int x = 0; x < kAtlas; ++x) {
            const int cell = (y / kCell) * 4 + x / kCell;
            const float dx = static_cast<float>(x % kCell) - kCell / 2.0f + 0.5f;
            const float dy = static_cast<float>(y % kCell) - kCell / 2.0f + 0.5f;
            const bool inside = dx * dx + dy * dy < (kCell / 2.0f - 2) * (kCell / 2.0f - 2);
            uint8_t* p = &px[(static_cast<std::size_t>(y) * kAtlas + x) * 4];
            p[0] = inside ? static_cast<uint8_t>(60 + cell * 12) : 0;
            p[1] = inside ? static_cast<uint8_t>(200 - cell * 8) : 0;
            p[2] = inside ? static_cast<uint8_t>(120 + (cell % 4) * 30) : 0;
            p[3] = inside ? 255 : 0;
        }
    }
    return px;
}

// The moving crowd, shared by both renderers so they draw the same thing.
struct Mover {
    float x, y, vx, vy, angle, spin;
    int cell;
};

std::vector<Mover> makeMovers(int count) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> ux(0, kWidth), uy(0, kHeight), uv(-3, 3), us(-2, 2);
    std::vector<Mover> movers(static_cast<std::size_t>(count));
    for (Mover& m : movers) m = {ux(rng), uy(rng), uv(rng), uv(rng), 0, us(rng), static_cast<int>(rng() % 16)};
    return movers;
}

void step(std::vector<Mover>& movers) {
    for (Mover& m : movers) {
        m.x += m.vx;
        m.y += m.vy;
        if (m.x < 0 || m.x > kWidth) m.vx = -m.vx;
        if (m.y < 0 || m.y > kHeight) m.vy = -m.vy;
        m.angle += m.spin;
    }
}

// CPU time of the calling (game) thread: what the renderer costs the game,
// apart from the rasteriser's own threads.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// The median frame: steady under the load of other processes on the machine.
double medianMs(std::vector<double>& samples) {
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

struct Results {
    double engineMsPerFrame = 0;
    double sdlMsPerFrame = 0;
} g_results;

eng::SDLGLView* g_view = nullptr;

void BM_EngineSprites(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    eng::Director* director = eng::Director::getInstance();
    auto* backend = static_cast<eng::GLRenderBackend*>(g_view->getRenderBackend());
    g_view->makeCurrent();

    const std::vector<uint8_t> pixels = atlasPixels();
    eng::Texture2D* atlas = eng::Texture2D::createWithData(pixels.data(), eng::PixelFormat::RGBA8888, kAtlas, kAtlas);
    eng::Scene* scene = eng::Scene::create();
    std::vector<Mover> movers = makeMovers(count);
    std::vector<eng::Sprite*> sprites;
    for (const Mover& m : movers) {
        const eng::Rect rect(static_cast<float>((m.cell % 4) * kCell), static_cast<float>((m.cell / 4) * kCell), kCell,
                             kCell);
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(eng::SpriteFrame::create(atlas, rect));
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }

    std::vector<double> samples;
    std::vector<double> cpuSamples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMs();
        step(movers);
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            sprites[i]->setPosition(movers[i].x, movers[i].y);
            sprites[i]->setRotation(movers[i].angle);
        }
        director->mainLoop(1.0f / 60.0f);
        glFinish();
        samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        cpuSamples.push_back(threadCpuMs() - cpuStart);
    }
    const double ms = medianMs(samples);
    state.counters["frame_ms"] = ms;
    state.counters["cpu_ms"] = medianMs(cpuSamples);
    state.counters["draw_calls"] = static_cast<double>(backend->getLastFrameStats().drawCalls);
    state.counters["sprites_per_ms"] = count / ms;
    if (count == kRatioSprites) g_results.engineMsPerFrame = ms;
}

void BM_SdlRendererSprites(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // Engine sprites sample linearly; the peer must filter the same way.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window = SDL_CreateWindow("peer", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        return;
    }
    std::vector<uint8_t> pixels = atlasPixels();
    SDL_Texture* atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kAtlas, kAtlas);
    SDL_UpdateTexture(atlas, nullptr, pixels.data(), kAtlas * 4);
    // The atlas is premultiplied, like the engine's: blend it the same way.
    SDL_SetTextureBlendMode(atlas, SDL_ComposeCustomBlendMode(
                                       SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                       SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
    std::vector<Mover> movers = makeMovers(count);

    std::vector<double> samples;
    std::vector<double> cpuSamples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMs();
        step(movers);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Mover& m : movers) {
            const SDL_Rect src{(m.cell % 4) * kCell, (m.cell / 4) * kCell, kCell, kCell};
            const SDL_FRect dst{m.x - kCell / 2.0f, (kHeight - m.y) - kCell / 2.0f, kCell, kCell};
            SDL_RenderCopyExF(renderer, atlas, &src, &dst, m.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer);
        glFinish();  // SDL_Renderer's context is current here
        samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        cpuSamples.push_back(threadCpuMs() - cpuStart);
    }
    const double ms = medianMs(samples);
    state.counters["frame_ms"] = ms;
    state.counters["cpu_ms"] = medianMs(cpuSamples);
    state.counters["sprites_per_ms"] = count / ms;
    if (count == kRatioSprites) g_results.sdlMsPerFrame = ms;
    SDL_DestroyTexture(atlas);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

BENCHMARK(BM_EngineSprites)->Arg(500)->Arg(kRatioSprites)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_SdlRendererSprites)->Arg(500)->Arg(kRatioSprites)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    eng::setLogLevel(eng::LogLevel::Warning);
    g_view = eng::SDLGLView::create("render_sprites", eng::Size(kWidth, kHeight));
    if (!g_view) return 1;
    g_view->retain();
    eng::Director* director = eng::Director::getInstance();
    director->setOpenGLView(g_view);
    director->setRenderBackend(g_view->getRenderBackend());
    static_cast<eng::GLRenderBackend*>(g_view->getRenderBackend())->setClearColor(eng::Color4F(0, 0, 0, 1));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    eng::Director::reset();
    eng::AutoreleasePool::current().drain();
    eng::safeRelease(g_view);
    if (g_results.engineMsPerFrame <= 0 || g_results.sdlMsPerFrame <= 0) {
        std::printf("sprites_per_ms_ratio_vs_sdl_renderer: n/a (a %d-sprite run was filtered out or failed)\n",
                    kRatioSprites);
        return 0;
    }
    std::printf("sprites_per_ms_ratio_vs_sdl_renderer: %.2f\n", g_results.sdlMsPerFrame / g_results.engineMsPerFrame);
    return 0;
}
