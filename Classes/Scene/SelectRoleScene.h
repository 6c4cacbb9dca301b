#pragma once

#include "core/Scene.h"

// The role carousel's scene.
class SelectRoleScene : public eng::Scene {
public:
    static SelectRoleScene* create();
    bool init() override;
};
