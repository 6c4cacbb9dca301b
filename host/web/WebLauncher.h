#pragma once

#include <memory>
#include <string>
#include <vector>

#include "HostOptions.h"
#include "PageHost.h"
#include "core/Vec2.h"

class AppDelegate;

namespace eng::testing {
class Driver;
}

// Runs the game in the page: on its canvas at the canvas's pixel size, one frame per animation
// frame of the browser, the page's host object as the platform host, the page hidden and shown as
// background and foreground, touches and resizes from the page. With a script (the tests') the
// driver plays it at a fixed frame time at once, and the page is told how it went.
class WebLauncher {
public:
    explicit WebLauncher(HostOptions options);
    ~WebLauncher();
    WebLauncher(const WebLauncher&) = delete;
    WebLauncher& operator=(const WebLauncher&) = delete;

    // Starts the game, then either hands the frames to the browser or plays the script. The exit
    // code of a run that could not start (HostExit), else EXIT_OK.
    int start();

    // A finger on the canvas, in canvas pixels (top-left origin): 0 down, 1 moved, 2 up,
    // 3 cancelled.
    void touch(int phase, int id, float x, float y);
    // The canvas now has this many pixels.
    void resize(int width, int height);
    void setHidden(bool hidden);
    // Where a finger touches the node at `path` when it is shown (the driver's touch point, moved
    // by dx, dy design units), in canvas pixels; (-1, -1) when it is not shown. "!PATH" also finds
    // a node faded out.
    eng::Vec2 locate(const std::string& path, float dx, float dy) const;
    // Plays driver commands in the running game at once, each call going on where the last one
    // left off (the tests that reload the page make their progress so): "" when they worked, else
    // what went wrong.
    std::string execute(const std::string& commands);
    // The game thread's milliseconds of each frame since the last call (at most the last
    // kFrameTimesKept), for the benchmark; the record starts empty again.
    std::vector<float> takeFrameTimes();
    static constexpr std::size_t kFrameTimesKept = 20000;

private:
    static void animationFrame(void* launcher);
    int playScript();
    std::unique_ptr<eng::testing::Driver> makeDriver();
    // One frame of the game; false once it should end.
    bool frame(float dt);

    HostOptions options_;
    PageHost pageHost_;
    std::unique_ptr<AppDelegate> app_;
    std::unique_ptr<eng::testing::Driver> driver_;         // with --script
    std::unique_ptr<eng::testing::Driver> commandDriver_;  // for execute()
    double lastFrameAt_ = 0.0;
    std::size_t hostCallsSeen_ = 0;
    bool hidden_ = false;
    std::vector<float> frameTimes_;
};
