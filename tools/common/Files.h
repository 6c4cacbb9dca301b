#pragma once
// File helpers shared by the content tools.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

namespace fs = std::filesystem;

bool readFile(const fs::path& path, std::string& out);
// Writes through a temporary file and a rename, so a reader never sees half a file.
bool writeFile(const fs::path& path, const std::string& data, std::string& error);

// Regular files below `dir` (recursively), sorted by path so that every run sees the same order.
std::vector<fs::path> listFiles(const fs::path& dir);

// 64-bit FNV-1a; content hashes only, nothing secret.
class Hasher {
public:
    Hasher& add(const void* data, size_t size);
    Hasher& add(const std::string& s);
    Hasher& addFile(const fs::path& path);  // name-independent: the bytes plus their length
    uint64_t value() const { return h_; }
    std::string hex() const;

private:
    uint64_t h_ = 1469598103934665603ull;
};

// "a/b/c.svg" relative to base, with forward slashes.
std::string relativeName(const fs::path& path, const fs::path& base);

}  // namespace tools
