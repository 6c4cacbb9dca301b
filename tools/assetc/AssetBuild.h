#pragma once
// The asset build: assets/ -> Resources/ (docs/assets.md), incremental by content hashes.
#include <functional>
#include <string>

namespace tools {

struct AssetBuildOptions {
    std::string sourceDir;  // assets/
    std::string outputDir;  // Resources/
    int jobs = 0;           // worker threads; 0 = one per core
    // Receives every progress and error line (defaults: progress to stdout, errors to stderr).
    std::function<void(const std::string&)> progress;
    std::function<void(const std::string&)> error;
};

struct AssetBuildResult {
    int built = 0;     // steps that produced output
    int upToDate = 0;  // steps skipped because nothing changed
    int failed = 0;
    bool ok() const { return failed == 0; }
};

AssetBuildResult buildAssets(const AssetBuildOptions& options);

}  // namespace tools
