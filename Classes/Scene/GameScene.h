#pragma once

#include "core/Scene.h"

// The treatment scene: it loads the current role's ailments and clears the tools' use for the
// treatment, and plays the treatment music for as long as it lives.
class GameScene : public eng::Scene {
public:
    static GameScene* create();
    GameScene();
    ~GameScene() override;
    bool init() override;
};
