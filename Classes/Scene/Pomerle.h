#pragma once

#include "Common/Singleton.h"
#include "Common/SingletonBase.h"

namespace eng {
class Scene;
}

// The top-level scenes; 0 means none has been started yet.
enum ESceneID : int {
    SCENE_NONE = 0,
    SCENE_LOGO = 1,
    SCENE_HOME = 2,
    SCENE_SELECT_ROLE = 3,
    SCENE_SELECT_KESHI = 4,
    SCENE_GAME = 5,
};

// The game controller: every change of top-level scene goes through onStatusChanged. Its destructor
// tears the game's singletons down in a fixed order.
class Pomerle : public kel::Singleton<Pomerle, kel::SingletonBase> {
public:
    ~Pomerle() override;

    // Adds the asset search paths and runs the logo scene.
    void onGameInit();
    // Runs the logo scene as the first scene.
    void onStartGame();
    // Records the id, then starts its scene: 1 runs the logo scene, 2–5 replace the running scene.
    // Any other id is only recorded.
    void onStatusChanged(ESceneID id);
    // The frame changed size: the selection screens are laid out anew for it; the loading screen
    // and a treatment or drawing in progress keep their layout, letterboxed, until the next scene.
    void onScreenSizeChanged();

    ESceneID getCurrentSceneID() const { return currentSceneID; }
    // The scene most recently started here (popups are added to it); owned by the director.
    eng::Scene* getCurrentScene() const { return currentScene; }

private:
    friend class kel::Singleton<Pomerle, kel::SingletonBase>;
    Pomerle() = default;

    void runLogoScene();
    // Keeps the running scene when the new one could not be made.
    void replaceWith(eng::Scene* scene);

    ESceneID currentSceneID = SCENE_NONE;
    bool relayoutPending = false;        // the frame changed under a scene that kept its layout space
    eng::Scene* currentScene = nullptr;  // non-owning
};
