#pragma once

#include <string>
#include <vector>

// Finding and checking the game's Resources folder before anything is loaded from it, so that a
// missing or half-built folder is one clear message instead of a black window.
class ResourceFolder {
public:
    // Where the folder is looked for when none is given: next to the program, one and two
    // folders up (build/host/desktop/pomerle → build/Resources), then the build tree the
    // program was built in.
    static std::vector<std::string> candidates(const std::string& executableDir);
    // The first candidate that is a folder, or "".
    static std::string find(const std::string& executableDir);

    // "" when `dir` holds what the first screens need; otherwise what is wrong, in one line.
    // Every file the start-up opens must be there and not empty, the JSON files must parse,
    // and every sheet the loading screen's list names must exist, with a whole, undamaged PNG
    // (its chunks' checksums, not its pixels, are checked) that holds all its frames.
    static std::string check(const std::string& dir);

    static bool isFolder(const std::string& path);

    // The folder of the running program ("" when unknown).
    static std::string executableDir();
};
