// The browser host: the page (page/index.html) starts it once the content and the saved progress
// are loaded, with the options of its address (page/page.js).
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "HostOptions.h"
#include "WebLauncher.h"

namespace {

// The launcher lives as long as the page: the browser calls its frames after main returns.
std::unique_ptr<WebLauncher> launcher;

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void pomerle_touch(int phase, int id, float x, float y) {
    if (launcher)
        launcher->touch(phase, id, x, y);
}
EMSCRIPTEN_KEEPALIVE void pomerle_resize(int width, int height) {
    if (launcher)
        launcher->resize(width, height);
}
EMSCRIPTEN_KEEPALIVE void pomerle_visibility(int hidden) {
    if (launcher)
        launcher->setHidden(hidden != 0);
}
// Where a finger would touch the node at `path` (design units `dx`, `dy` from its touch point), in
// canvas pixels: {1, x, y} while it is shown, else {0, 0, 0}. Tests that play with real browser
// input find their targets with it.
EMSCRIPTEN_KEEPALIVE const float* pomerle_locate(const char* path, float dx, float dy) {
    static float place[3];
    const eng::Vec2 point = launcher ? launcher->locate(path, dx, dy) : eng::Vec2(-1.0f, -1.0f);
    place[0] = point.x >= 0.0f ? 1.0f : 0.0f;
    place[1] = point.x;
    place[2] = point.y;
    return place;
}
// Driver commands played in the running game: null when they worked, else what went wrong.
EMSCRIPTEN_KEEPALIVE const char* pomerle_execute(const char* commands) {
    static std::string error;
    error = launcher ? launcher->execute(commands) : "the game has not started";
    return error.empty() ? nullptr : error.c_str();
}

// The game thread's milliseconds of each frame since the last call: {count, ms…}.
EMSCRIPTEN_KEEPALIVE const float* pomerle_frame_times() {
    static std::vector<float> record;
    const std::vector<float> times = launcher ? launcher->takeFrameTimes() : std::vector<float>();
    record.assign(1, static_cast<float>(times.size()));
    record.insert(record.end(), times.begin(), times.end());
    return record.data();
}
}

int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    if (!parseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "pomerle: %s\n", error.c_str());
        return EXIT_USAGE;
    }
    launcher = std::make_unique<WebLauncher>(options);
    return launcher->start();
}
