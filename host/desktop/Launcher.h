#pragma once

#include <memory>
#include <string>

#include "HostOptions.h"

class AppDelegate;

namespace eng::testing {
class Driver;
}

// Runs the game on this machine: the window (or SDL's offscreen driver), the Java host when a VM is
// found, the game's delegate, the frame loop with focus changes as background and foreground, and
// the orderly shutdown. With a script the driver plays it at a fixed frame time.
class Launcher {
public:
    explicit Launcher(HostOptions options);
    ~Launcher();
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // The process exit code (HostExit).
    int run();

    // Written by SDL's event watch while events are pumped, read after each frame.
    struct Focus {
        bool lost = false;
        bool changed = false;
        bool closed = false;  // the window's close button, or the desktop ending the session
    };

private:
    int start();
    int play();
    int playScript();
    // One frame of the game; false once it should end.
    bool frame(float dt);
    void applyFocus();
    // With --timings: the moments the first frame and the home screen's first frame were shown.
    void reportTimings();
    void pace();
    void shutdown();
    float windowZoom() const;

    HostOptions options_;
    std::unique_ptr<AppDelegate> app_;
    std::unique_ptr<eng::testing::Driver> driver_;  // with --script
    bool sdlStarted_ = false;
    bool javaStarted_ = false;
    bool background_ = false;
    bool cutShort_ = false;  // --frames or a signal ended the run before it ended by itself
    int stoppedAtLine_ = 0;  // the script's line then
    long framesRun_ = 0;
    std::size_t hostCallsSeen_ = 0;
    double nextFrameAt_ = 0.0;
    bool homeReached_ = false;  // the home screen is running; its first frame is the next one
    bool homeShown_ = false;
    Focus focus_;
};
