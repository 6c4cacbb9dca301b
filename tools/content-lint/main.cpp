// content-lint RESOURCES_DIR [--rules DIR]: exit 0 when every reference holds, 1 otherwise,
// with one line per problem.
#include <iostream>
#include <string>

#include "ContentLint.h"

#ifndef CONTENT_LINT_RULES_DIR
#define CONTENT_LINT_RULES_DIR ""
#endif

int main(int argc, char** argv) {
    std::string dir, rules = CONTENT_LINT_RULES_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rules" && i + 1 < argc)
            rules = argv[++i];
        else if (dir.empty())
            dir = arg;
        else
            dir.clear(), i = argc;
    }
    if (dir.empty()) {
        std::cerr << "usage: content-lint RESOURCES_DIR [--rules DIR]\n";
        return 2;
    }
    const tools::LintReport report = tools::lintResources(dir, rules);
    for (const auto& w : report.warnings) std::cout << "[content-lint] warning: " << w << "\n";
    for (const auto& p : report.problems) std::cerr << "[content-lint] " << p << "\n";
    if (!report.clean()) {
        std::cerr << "[content-lint] " << report.problems.size() << " problem(s) in " << dir << std::endl;
        return 1;
    }
    std::cout << "[content-lint] " << dir << ": clean"
              << (report.warnings.empty() ? "" : " (pending screens have warnings)") << std::endl;
    return 0;
}
