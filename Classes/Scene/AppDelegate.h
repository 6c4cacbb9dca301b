#pragma once

#include <memory>

#include "platform/Application.h"

// The layout space: layouts are authored for 640 × 960 and the space is widened (tablets) or
// heightened (tall phones) to the frame's aspect ratio, never shrunk. Fixed at launch, and again
// when a screen is laid out for a frame that changed size (docs/game-shell.md, "Resizing").
extern float DESIGN_W;
extern float DESIGN_H;
extern float SCALE_W;  // DESIGN_W / 640
extern float SCALE_H;  // DESIGN_H / 960

struct DesignResolution {
    float width;
    float height;
    float scaleW;
    float scaleH;
};

// The design space for a portrait frame of w × h pixels.
DesignResolution computeDesignResolution(float w, float h);

// Sets the layout space for the view's frame (nothing without a view) and maps it onto the whole
// frame.
void fitDesignResolutionToFrame();

// The object the engine calls at launch, on background and foreground, and at process end.
class AppDelegate : public eng::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationScreenSizeChanged(int width, int height) override;

    // Ends a game that ran, in the host's order: its scenes and forms first, while the services
    // they talk to still exist; then the delegate (the controller's own order); then the engine's
    // services, shader programs included. File paths stay as they are.
    static void shutdown(std::unique_ptr<AppDelegate>& app);
};
