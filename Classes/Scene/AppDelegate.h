#pragma once

#include "platform/Application.h"

// The layout space, fixed once at launch: layouts are authored for 640 × 960 and the space is
// widened (tablets) or heightened (tall phones) to the device's aspect ratio, never shrunk.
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

// The object the engine calls at launch, on background and foreground, and at process end.
class AppDelegate : public eng::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
