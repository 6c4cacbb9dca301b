#pragma once

#include "core/Scene.h"

// The home screen's scene.
class HomeScene : public eng::Scene {
public:
    static HomeScene* create();
    bool init() override;
};
