#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

// Finds content files through an ordered list of search paths and reads them whole.
//
// A relative search path is taken relative to the resource root (set by the host, the
// current directory by default); an absolute one is used as it is. The list starts as
// {""}, the resource root itself, so "Config/Item.json" is found at the root before any
// folder the game appends ("UI", "Ani", "Config").
//
// Process-wide singleton; main thread only.
class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return resourceRoot_; }

    // front = true puts the path before all others. A path already in the list is not
    // added a second time.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // An absolute name is returned unchanged. A relative one is looked up in every search
    // path in order and the first existing file wins; when none has it the name comes
    // back unchanged, so a later error message can still show it (isFileExist tells).
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    static bool isAbsolutePath(const std::string& path);

    // Whole-file reads; a missing or unreadable file reads as empty.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;

    // No file the game reads comes near this; anything larger is refused unread.
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
    // Reads the file at `path` whole, the one way every game file is read. Only a regular
    // file of at most maxBytes is read: a folder, a device, a pipe or a larger file is
    // refused like a missing one. On refusal `why` (when given) says why, for a log line.
    static bool readRegularFile(const std::string& path, std::string& out, std::string* why = nullptr,
                                std::size_t maxBytes = kMaxFileBytes);
    static bool readRegularFile(const std::string& path, std::vector<unsigned char>& out,
                                std::string* why = nullptr, std::size_t maxBytes = kMaxFileBytes);

    // Writes `size` bytes to `path` (created or truncated) and waits until they reach the disk.
    // On failure the file is removed and `why` (when given) says why.
    static bool writeDurably(const std::string& path, const void* data, std::size_t size,
                             std::string* why = nullptr);
    // Makes a rename or a new file in `folder` reach the disk.
    static void syncFolder(const std::string& folder);
    // Replaces the file at `path` whole: the bytes go to a hidden temporary file beside it, which
    // reaches the disk before it takes the name, so a crash or a kill at any moment leaves the
    // old file or the new one under the name, never a part of one.
    static bool replaceFile(const std::string& path, const void* data, std::size_t size,
                            std::string* why = nullptr);
    // The folder part of `path`, ending in '/' ("." when there is none).
    static std::string folderOf(const std::string& path);

    // The folder for the user's data (settings, captured pictures), always ending in '/'.
    // The host sets it (--data-dir); otherwise it is $XDG_DATA_HOME/pomerle/ or
    // ~/.local/share/pomerle/. The folder is created when it is first asked for.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // Creates the folder and its missing parents; true when it exists afterwards.
    static bool createDirectories(const std::string& path);

private:
    FileUtils();
    // The path of the existing file, or "" when there is none.
    std::string findFile(const std::string& filename) const;

    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    mutable std::string writablePath_;
};

}  // namespace eng
