/*
 * Gives a test its own folder and small helpers to fill and read it. The folder lives exactly as
 * long as its ScratchDir object, so keep that object until the last file is used.
 */
#pragma once
// Scratch folders for the tool tests: a fresh one per test, removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tooltest {

namespace fs = std::filesystem;

inline fs::path fixtures() {
    return fs::path(POMERLE_FIXTURES_DIR) / "tools";
}

class ScratchDir {
public:
    // Needs a running test: outside of one current_test_info() is null. One object per test, as a
    // second would get the same path and empty it.
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterized tests have slashes in their names, which would make nested folders.
        for (char& c : name)
            if (c == '/')
                c = '_';
        // The process id keeps test runs at the same time apart.
        path_ = fs::temp_directory_path() / ("pomerle_tools_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        // With an error code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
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
