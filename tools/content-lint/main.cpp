// content-lint RESOURCES_DIR [--rules DIR] [-v]: exit 0 when every reference holds, 1 otherwise,
// with one line per problem. What is still missing from screens marked pending is counted in the
// summary; -v lists it.
#include <iostream>
#include <string>

#include "ContentLint.h"
#include "core/Log.h"

#ifndef CONTENT_LINT_RULES_DIR
#define CONTENT_LINT_RULES_DIR ""
#endif

int main(int argc, char** argv) {
    std::string dir, rules = CONTENT_LINT_RULES_DIR;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rules" && i + 1 < argc)
            rules = argv[++i];
        else if (arg == "-v")
            verbose = true;
        else if (dir.empty())
            dir = arg;
        else
            dir.clear(), i = argc;
    }
    if (dir.empty()) {
        std::cerr << "usage: content-lint RESOURCES_DIR [--rules DIR] [-v]\n";
        return 2;
    }
    // The engine's readers log what they refuse; the report says it once, in the same words.
    eng::setLogLevel(eng::LogLevel::Silent);
    const tools::LintReport report = tools::lintResources(dir, rules);
    // Pending screens are work in progress: their gaps are listed when something is wrong, or on asking.
    if (verbose || !report.clean()) {
        for (const auto& w : report.warnings) std::cout << "[content-lint] warning: " << w << "\n";
    }
    for (const auto& p : report.problems) std::cerr << "[content-lint] " << p << "\n";
    if (!report.clean()) {
        std::cerr << "[content-lint] " << report.problems.size() << " problem(s) in " << dir << std::endl;
        return 1;
    }
    std::cout << "[content-lint] " << dir << ": clean";
    if (!report.warnings.empty() && !verbose) {
        std::cout << " (" << report.warnings.size()
                  << " gaps in screens still pending; content-lint -v lists them)";
    }
    std::cout << std::endl;
    return 0;
}
