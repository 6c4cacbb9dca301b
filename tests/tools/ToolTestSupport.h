#pragma once
// Scratch folders for the tool tests: a fresh one per test, removed afterwards.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../support/TempFolder.h"

namespace tooltest {

namespace fs = std::filesystem;

inline fs::path fixtures() {
    return fs::path(POMERLE_FIXTURES_DIR) / "tools";
}

// A fresh scratch folder per test, removed afterwards.
class ScratchDir : public testsupport::TempFolder {
public:
    ScratchDir() : TempFolder("tools") {}
};

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void spit(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

}  // namespace tooltest
