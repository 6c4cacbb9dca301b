// The browser host: the page (page/index.html) starts it once the content and the saved progress
// are loaded, with the options of its address (page/page.js).
#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "HostOptions.h"
#include "WebLauncher.h"

namespace {

// The launcher lives as long as the page: the browser calls its frames after main returns.
std::unique_ptr<WebLauncher> launcher;

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void pomerle_touch(int phase, int id, float x, float y) {
    if (launcher) launcher->touch(phase, id, x, y);
}
EMSCRIPTEN_KEEPALIVE void pomerle_resize(int width, int height) {
    if (launcher) launcher->resize(width, height);
}
EMSCRIPTEN_KEEPALIVE void pomerle_visibility(int hidden) {
    if (launcher) launcher->setHidden(hidden != 0);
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
