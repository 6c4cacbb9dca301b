#include "HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Writes width and height only when the whole text is valid, so a failed call leaves the caller's
// values as they were.
bool parseSize(const char* text, int& width, int& height) {
    const char* x = std::strchr(text, 'x');
    if (x == nullptr)
        return false;
    char* end = nullptr;
    errno = 0;
    const long w = std::strtol(text, &end, 10);
    // The first number must end exactly at the 'x', which rejects "10a0x1920". With "x1920" strtol
    // reads no digits and also stops there, but w is then 0 and the range check below refuses it;
    // "1080x" fails the same way through h.
    if (end != x || errno != 0)
        return false;
    const long h = std::strtol(x + 1, &end, 10);
    if (*end != '\0' || errno != 0)
        return false;
    // A phone or tablet frame: anything from a stamp to a large tablet.
    if (w < 16 || h < 16 || w > 8192 || h > 8192)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool parseCount(const char* text, long& count) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // Empty text needs its own test: strtol would return 0 with end at the terminator, which looks
    // like a valid count of 0. errno catches a number too large for long.
    if (*text == '\0' || *end != '\0' || errno != 0 || value < 0)
        return false;
    count = value;
    return true;
}

}  // namespace

const char* hostUsage() {
    return "usage: pomerle [options]\n"
           "Plays Pomerle in a 540 x 960 window. The mouse is the finger; Escape, Backspace and the\n"
           "keyboard's Back key (AC Back) are the phone's back key.\n"
           "\n"
           "  --size WxH        the screen size in pixels of the phone or tablet to emulate (e.g. "
           "1080x1920)\n"
           "  --headless        no window and no sound device (SDL offscreen video, dummy audio)\n"
           "  --data-dir DIR    where settings and pictures go (default: the user's XDG data folder)\n"
           "  --resources DIR   the game's Resources folder (default: next to the program or in the build "
           "tree)\n"
           "  --script FILE     plays a driver script (docs/driver.md) at a fixed 1/60 s, then exits\n"
           "  --shots DIR       where the script's screenshots go (default: the current folder); with\n"
           "                    --frames and no script, the last frame goes there as last-frame.png\n"
           "  --frames N        stops after N frames (headless, each is 1/60 s of the game); a script\n"
           "                    cut short fails\n"
           "  --no-java         does not start a Java VM for the host services (the game uses its "
           "fallbacks)\n"
           "  --timings         prints when the first frame and the home screen were shown, once the\n"
           "                    GPU has drawn them (milliseconds on the system's monotonic clock)\n"
           "  --help            shows this text\n"
           "\n"
           "Closing the window, Ctrl-C (SIGINT) and SIGTERM end the game cleanly, its settings saved.\n"
           "\n"
           "Exit codes: 0 done, 1 a script step failed or the script was cut short, 2 bad command line,\n"
           "script or data folder, 3 the Resources folder is missing or broken, 4 no usable display,\n"
           "window or GL context.\n";
}

bool parseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = option + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (option == "--headless") {
            options.headless = true;
        } else if (option == "--timings") {
            options.timings = true;
        } else if (option == "--no-java") {
            options.noJava = true;
        } else if (option == "--size") {
            if (!value(text))
                return false;
            if (!parseSize(text.c_str(), options.width, options.height)) {
                error = "--size takes WIDTHxHEIGHT in pixels, 16 to 8192 each, not '" + text + "'";
                return false;
            }
            options.sizeGiven = true;
        } else if (option == "--frames") {
            if (!value(text))
                return false;
            if (!parseCount(text.c_str(), options.frames)) {
                error = "--frames takes a number of frames, not '" + text + "'";
                return false;
            }
        } else if (option == "--data-dir") {
            if (!value(options.dataDir))
                return false;
        } else if (option == "--resources") {
            if (!value(options.resources))
                return false;
        } else if (option == "--script") {
            if (!value(options.script))
                return false;
        } else if (option == "--shots") {
            if (!value(options.shots))
                return false;
        } else {
            error = "unknown option '" + option + "'";
            return false;
        }
    }
    return true;
}
