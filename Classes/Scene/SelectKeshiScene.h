#pragma once

#include "core/Scene.h"

// The department floors' scene.
class SelectKeshiScene : public eng::Scene {
public:
    static SelectKeshiScene* create();
    bool init() override;
};
