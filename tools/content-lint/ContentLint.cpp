#include "ContentLint.h"

#include "Content.h"

namespace tools {

LintReport lintResources(const std::string& resourcesDir, const std::string& rulesDir) {
    Content content(resourcesDir);
    std::error_code ec;
    if (!fs::is_directory(content.root(), ec)) {
        content.report().problems.push_back(content.root().string() + ": not a folder");
        return content.report();
    }
    // Sheets first: layouts, armatures and configuration name their frames.
    checkSheets(content);
    checkParticles(content);
    checkLayouts(content);
    checkArmatures(content);
    checkSounds(content);
    checkConfiguration(content);
    applyRuleTables(content, rulesDir);
    return content.report();
}

}  // namespace tools
