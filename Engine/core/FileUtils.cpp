#include "core/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Log.h"

namespace eng {
namespace {

// Not a static object on purpose: nothing runs at process exit, when the log and the
// libraries it would call may already be gone. The host destroys it in order.
FileUtils* instance = nullptr;

// An empty path stays empty instead of becoming "/", so an unset resource root does not turn
// relative names into paths from the filesystem root.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

template <typename Container>
bool readChecked(const std::string& path, Container& out, std::string* why, std::size_t maxBytes) {
    out.clear();
    auto refuse = [why](std::string reason) {
        if (why != nullptr)
            *why = std::move(reason);
        return false;
    };
    if (path.empty()) {
        return refuse("no file name");
    }
    // Opened without blocking so that a FIFO cannot hang the game; checked on the open
    // descriptor so that what is read is what was checked.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return refuse(std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file");
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return refuse("it is larger than " + std::to_string(maxBytes) + " bytes");
    }
    char buffer[16384];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n < 0)
            continue;
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            out.clear();
            return refuse("it grew larger than " + std::to_string(maxBytes) + " bytes");
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    const int readError = n < 0 ? errno : 0;
    ::close(fd);
    if (readError != 0) {
        out.clear();
        return refuse(std::strerror(readError));
    }
    return true;
}

// An empty path, which is what findFile gives for a missing file, yields an empty result without a
// log line. Only a file that was found but could not be read is logged.
template <typename Container>
Container readWhole(const std::string& path) {
    Container result;
    std::string why;
    if (!path.empty() && !readChecked(path, result, &why, FileUtils::kMaxFileBytes)) {
        logError("cannot read %s: %s", path.c_str(), why.c_str());
    }
    return result;
}

std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is treated as unset, and the choice falls through to HOME.
    if (xdg != nullptr && *xdg == '/') {
        return withSlash(xdg) + "pomerle/";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return withSlash(home) + ".local/share/pomerle/";
    }
    return "./pomerle-data/";
}

}  // namespace

FileUtils::FileUtils() : searchPaths_{""} {}

FileUtils* FileUtils::getInstance() {
    if (instance == nullptr) {
        instance = new FileUtils();
    }
    return instance;
}

// A later getInstance builds a fresh object with the default search list and no resource root;
// pointers obtained earlier dangle.
void FileUtils::destroyInstance() {
    delete instance;
    instance = nullptr;
}

void FileUtils::setResourceRoot(const std::string& root) {
    resourceRoot_ = withSlash(root);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (std::find(searchPaths_.begin(), searchPaths_.end(), path) != searchPaths_.end()) {
        return;
    }
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), path);
    } else {
        searchPaths_.push_back(path);
    }
}

// Repeated entries collapse to the first one: {"UI", "Ani", "UI"} gives {"UI", "Ani"}. The initial
// "" entry is dropped as well, so the resource root itself is searched only if `paths` contains
// "".
void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const std::string& path : paths) {
        addSearchPath(path);
    }
}

bool FileUtils::isAbsolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

std::string FileUtils::findFile(const std::string& filename) const {
    if (filename.empty()) {
        return std::string();
    }
    if (isAbsolutePath(filename)) {
        return isRegularFile(filename) ? filename : std::string();
    }
    for (const std::string& searchPath : searchPaths_) {
        std::string candidate =
            isAbsolutePath(searchPath) ? withSlash(searchPath) : resourceRoot_ + withSlash(searchPath);
        candidate += filename;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (isAbsolutePath(filename)) {
        return filename;
    }
    std::string found = findFile(filename);
    return found.empty() ? filename : found;
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !findFile(filename).empty();
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    return readWhole<std::string>(findFile(filename));
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    return readWhole<std::vector<unsigned char>>(findFile(filename));
}

// Creation is attempted on each call, so a folder deleted in the meantime comes back. The path is
// returned even when creation fails, so writers must still handle errors.
std::string FileUtils::getWritablePath() const {
    if (writablePath_.empty()) {
        writablePath_ = defaultWritablePath();
    }
    if (!createDirectories(writablePath_)) {
        logError("cannot create the data folder %s: %s", writablePath_.c_str(), std::strerror(errno));
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = withSlash(path);
}

bool FileUtils::readRegularFile(const std::string& path, std::string& out, std::string* why,
                                std::size_t maxBytes) {
    return readChecked(path, out, why, maxBytes);
}

bool FileUtils::readRegularFile(const std::string& path, std::vector<unsigned char>& out, std::string* why,
                                std::size_t maxBytes) {
    return readChecked(path, out, why, maxBytes);
}

bool FileUtils::writeDurably(const std::string& path, const void* data, std::size_t size, std::string* why) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (why != nullptr)
            *why = std::strerror(errno);
        return false;
    }
    const char* at = static_cast<const char*>(data);
    std::size_t left = size;
    while (left > 0) {
        const ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    if (left > 0 || ::fsync(fd) != 0) {
        if (why != nullptr)
            *why = std::strerror(errno);
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    ::close(fd);
    return true;
}

void FileUtils::syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool FileUtils::replaceFile(const std::string& path, const void* data, std::size_t size, std::string* why) {
    const std::size_t slash = path.rfind('/');  // npos + 1 is 0: a name without a folder
    const std::string temporary = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".tmp";
    if (!writeDurably(temporary, data, size, why))
        return false;
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        if (why != nullptr)
            *why = std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folderOf(path));
    return true;
}

std::string FileUtils::folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

bool FileUtils::createDirectories(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    std::string partial;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) {
            slash = path.size();
        }
        partial = path.substr(0, slash);
        if (!partial.empty() && !isDirectory(partial) && ::mkdir(partial.c_str(), 0755) != 0 &&
            errno != EEXIST) {
            return false;
        }
        start = slash + 1;
    }
    return isDirectory(path);
}

}  // namespace eng
