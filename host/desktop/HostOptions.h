#pragma once

#include <string>

// What the `pomerle` command line asks for.
struct HostOptions {
    int width = 540;  // the frame the game sees, in pixels
    int height = 960;
    bool sizeGiven = false;
    bool headless = false;
    bool noJava = false;
    std::string dataDir;    // empty: the user's XDG data folder
    std::string resources;  // empty: found next to the executable or in the build tree
    std::string script;
    std::string shots;     // empty: the current folder
    long frames = -1;      // -1: until the game ends
    bool timings = false;  // print when the first frame and the home screen were shown
    bool help = false;
};

// The process exit codes, also listed by --help.
enum HostExit {
    EXIT_OK = 0,
    EXIT_SCRIPT_FAILED = 1,
    EXIT_USAGE = 2,
    EXIT_NO_RESOURCES = 3,
    EXIT_NO_WINDOW = 4,
};

// Reads argv; false with `error` set to one line naming the bad option.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error);

const char* hostUsage();
