/*
 * Reads, writes, lists and hashes files for the other tools. Writing goes through a temporary file
 * beside the target, and hashing a file builds on the same read function. Failures come back as
 * false, an empty list or a placeholder in the hash.
 */
#include "Files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace tools {

bool readFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool writeFile(const fs::path& path, const std::string& data, std::string& error) {
    std::error_code ec;
    // A failure here is not reported on its own; it shows when the stream below can't be opened.
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), ec);
    // In the target's own directory, so the rename stays within one file system.
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    // The block above has closed the stream by now; the rename must not come earlier.
    fs::rename(tmp, path, ec);
    if (ec) {
        error = "cannot write " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::vector<fs::path> listFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return files;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec))
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

Hasher& Hasher::add(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h_ ^= p[i];
        h_ *= 1099511628211ull;
    }
    return *this;
}

Hasher& Hasher::add(const std::string& s) {
    const uint64_t n = s.size();
    // The length goes in first, so adding "ab" then "c" differs from "a" then "bc".
    add(&n, sizeof n);
    return add(s.data(), s.size());
}

Hasher& Hasher::addFile(const fs::path& path) {
    std::string bytes;
    // An unreadable file still gives a stable hash instead of an error.
    if (!readFile(path, bytes))
        bytes = "<unreadable>";
    return add(bytes);
}

std::string Hasher::hex() const {
    // Sixteen digits, padded with zeros, and the terminator.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h_));
    return buf;
}

std::string relativeName(const fs::path& path, const fs::path& base) {
    return path.lexically_relative(base).generic_string();
}

}  // namespace tools
