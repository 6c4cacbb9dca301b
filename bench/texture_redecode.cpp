// What a sheet whose storage the texture budget gave back costs when a screen draws it again: the
// PNG read, decoded, premultiplied and uploaded, in the game's own GL context (gl backend on SDL's
// offscreen driver). The largest pages of the game, one benchmark each; the figure is the hitch of
// the first frame of a screen that needs one of them back (the MB counter is the page decoded).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GameRun.h"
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

BENCHMARK_CAPTURE(BM_RedecodeSheet, keshi_floors, "Ani/keshi_floors.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RedecodeSheet, popups, "Ani/popups.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RedecodeSheet, puzzle_nerves, "Ani/puzzle_nerves.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RedecodeSheet, inside, "Ani/inside.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeSheetOnly, keshi_floors, "Ani/keshi_floors.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeSheetOnly, inside, "Ani/inside.png")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
