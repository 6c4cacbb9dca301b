// assetc SOURCE_DIR OUTPUT_DIR [-j N]: builds the runtime resources from the content sources.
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
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-j" && i + 1 < argc) {
            options.jobs = std::atoi(argv[++i]);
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
        std::cerr << "usage: assetc SOURCE_DIR OUTPUT_DIR [-j N]\n";
        return 2;
    }
    const tools::AssetBuildResult result = tools::buildAssets(options);
    std::cout << "[assetc] " << result.built << " built, " << result.upToDate << " up to date";
    if (result.failed)
        std::cout << ", " << result.failed << " failed";
    std::cout << std::endl;
    return result.ok() ? 0 : 1;
}
