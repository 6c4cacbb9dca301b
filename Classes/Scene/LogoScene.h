#pragma once

#include "core/Scene.h"

// The first scene: the loading screen.
class LogoScene : public eng::Scene {
public:
    static LogoScene* create();
    bool init() override;
};
