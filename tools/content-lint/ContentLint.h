#pragma once
// content-lint: reads a built Resources folder as the engine does and checks every cross reference.
//
// The general checks (sheets, layouts, armatures, particles, configuration) run on whatever is
// there. What each screen needs on top of that (widget names and types it looks up, the animation
// ids, movements and frame events its code relies on, files it opens by name) is declared in rule
// tables, one JSON file per screen in tools/content-lint/rules/.
#include <string>
#include <vector>

namespace tools {

struct LintReport {
    std::vector<std::string> problems;  // one line each: "<file>: <reference> <what is wrong>"
    std::vector<std::string> warnings;  // from rule tables marked "pending"
    bool clean() const { return problems.empty(); }
};

LintReport lintResources(const std::string& resourcesDir, const std::string& rulesDir);

}  // namespace tools
