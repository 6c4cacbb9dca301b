#pragma once
// A fresh folder of one test's own under /tmp ("/tmp/pomerle-settings-Ab12Cd"), removed with all it
// holds when the helper goes. Needs no test framework, so fuzzing entries use it too.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

class TempFolder {
public:
    // `purpose` names the folder, so that one left behind by a crash tells whose it was.
    explicit TempFolder(const std::string& purpose) {
        std::string pattern = "/tmp/pomerle-" + purpose + "-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& path() const { return path_; }
    // The folder with a slash behind, for the engine's folder settings ("…/data/").
    std::string withSlash() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
