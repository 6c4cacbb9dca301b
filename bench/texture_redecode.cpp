// What a sheet whose storage the texture budget gave back costs when a screen draws it again: the
// PNG read, decoded, premultiplied and uploaded, in the game's own GL context (gl backend on SDL's
// offscreen driver). The largest pages of the game, one benchmark each; the figure is the hitch of
// the first frame of a screen that needs one of them back (the MB counter is the page decoded).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameRun.h"
#include "core/AutoreleasePool.h"
#include "core/FileUtils.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace {

using namespace benchgame;

void BM_RedecodeSheet(benchmark::State& state, const char* file) {
    const std::string data =
        std::filesystem::temp_directory_path() / ("pomerle-bench-redecode-" + std::to_string(getpid()));
    auto app = makeGame(data);
    if (!launchOrSkip(app, state))
        return;
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(file);
    if (!texture) {
        state.SkipWithError("the sheet's picture does not load");
        shutdown(app);
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        texture->releaseStorage();
        state.ResumeTiming();
        if (!texture->finishLoading())
            state.SkipWithError("the sheet's picture does not decode again");
    }
    state.counters["MB"] = static_cast<double>(texture->getResidentBytes()) / (1024.0 * 1024.0);
    shutdown(app);
    std::filesystem::remove_all(data);
}
// The same page decoded band by band with nothing uploaded: the part of the hitch that is the PNG.
void BM_DecodeSheetOnly(benchmark::State& state, const char* file) {
    eng::FileUtils::getInstance()->setResourceRoot(POMERLE_BINARY_DIR "/Resources");
    const std::string path = eng::FileUtils::getInstance()->fullPathForFilename(file);
    for (auto _ : state) {
        std::string why;
        const auto result = eng::Image::streamPngFile(
            path, eng::Image::kMaxSide, [](int, int) { return true; },
            [](const uint8_t* rows, int, int) { benchmark::DoNotOptimize(rows); }, &why);
        if (result != eng::Image::Stream::Done)
            state.SkipWithError("the page does not decode band by band");
    }
}

// A page's pixels already decoded, sent to new storage band by band (64 rows at a time): the part
// of the hitch that is the upload, and what a frame's upload budget buys.
void BM_UploadPageInBands(benchmark::State& state) {
    const std::string data =
        std::filesystem::temp_directory_path() / ("pomerle-bench-upload-" + std::to_string(getpid()));
    auto app = makeGame(data);
    if (!launchOrSkip(app, state))
        return;
    const int side = static_cast<int>(state.range(1));
    const int bandRows = 64;
    const std::vector<uint8_t> band(static_cast<std::size_t>(side) * bandRows * 4, 200);
    const bool allocateOnly = state.range(0) == 0;
    for (auto _ : state) {
        eng::Texture2D* texture =
            eng::Texture2D::createWithData(nullptr, eng::PixelFormat::RGBA8888, side, side);
        for (int y = 0; y < side && !allocateOnly; y += bandRows)
            texture->updateRegion(band.data(), 0, y, side, bandRows);
        glFinish();
        state.PauseTiming();
        eng::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
    state.counters["MB"] = side * side * 4.0 / (1024.0 * 1024.0);
    shutdown(app);
    std::filesystem::remove_all(data);
}
// 0: the storage allocated only; 1: every band sent. A square page of 2048 (the largest side a page
// may have) and of 1024 (the largest area).
BENCHMARK(BM_UploadPageInBands)->ArgsProduct({{0, 1}, {2048, 1024}})->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_RedecodeSheet, keshi_floors, "Ani/keshi_floors.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RedecodeSheet, popups, "Ani/popups.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RedecodeSheet, puzzle_nerves, "Ani/puzzle_nerves.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RedecodeSheet, inside, "Ani/inside.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeSheetOnly, keshi_floors, "Ani/keshi_floors.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeSheetOnly, inside, "Ani/inside.png")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
