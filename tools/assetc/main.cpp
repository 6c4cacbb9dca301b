// assetc SOURCE_DIR OUTPUT_DIR [-j N] [-v]: builds the runtime resources from the content sources.
// Quiet by default: a count that updates in place on a terminal, the warnings and errors, and
// the summary; -v lists every file built.
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "AssetBuild.h"

// Fontconfig, reached through the SVG renderer for text, keeps its caches until exit; that is not
// a leak of ours, and the sanitizer build must not fail the asset build on it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

int main(int argc, char** argv) {
    tools::AssetBuildOptions options;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-j" && i + 1 < argc) {
            options.jobs = std::atoi(argv[++i]);
        } else if (arg == "-v") {
            verbose = true;
        } else if (options.sourceDir.empty()) {
            options.sourceDir = arg;
        } else if (options.outputDir.empty()) {
            options.outputDir = arg;
        } else {
            options.sourceDir.clear();
            break;
        }
    }
    if (options.sourceDir.empty() || options.outputDir.empty()) {
        std::cerr << "usage: assetc SOURCE_DIR OUTPUT_DIR [-j N] [-v]\n";
        return 2;
    }
    const bool terminal = isatty(STDOUT_FILENO) == 1;
    int built = 0;
    if (!verbose) {
        options.progress = [&](const std::string& line) {
            if (line.find("warning") != std::string::npos) {
                std::cout << (terminal && built > 0 ? "\r\033[K" : "") << line << std::endl;
            } else if (terminal) {
                std::cout << "\r[assetc] " << ++built << " built ..." << std::flush;
            }
        };
    }
    const tools::AssetBuildResult result = tools::buildAssets(options);
    if (terminal && built > 0)
        std::cout << "\r\033[K";
    std::cout << "[assetc] " << result.built << " built, " << result.upToDate << " up to date";
    if (result.failed)
        std::cout << ", " << result.failed << " failed";
    std::cout << std::endl;
    return result.ok() ? 0 : 1;
}
