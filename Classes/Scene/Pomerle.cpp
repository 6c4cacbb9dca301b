#include "Scene/Pomerle.h"

#include "Common/ConfigDataCenter.h"
#include "Common/JsonReader.h"
#include "Common/SaveManage.h"
#include "Common/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Platform/KelJni.h"
#include "Scene/AppDelegate.h"
#include "Scene/GameScene.h"
#include "Scene/HomeScene.h"
#include "Scene/LogoScene.h"
#include "Scene/PicturePrefetch.h"
#include "Scene/SelectKeshiScene.h"
#include "Scene/SelectRoleScene.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/GLView.h"
#include "core/Log.h"

using eng::Director;

Pomerle::~Pomerle() {
    // The save singleton has to outlive the role check below, which reads CURR_ROLE and may write
    // SEL_ROLE.
    EntityMgr::destroyInstance();
    ConfigDataCenter::destroyInstance();
    // A session that ended on the last role starts the carousel at the first one next time.
    SaveManage* save = SaveManage::getInstance();
    if (save->getIntSave(CURR_ROLE, 0) == 5) {
        save->setIntSave(SEL_ROLE, 0);
    }
    SoundManage::destroyInstance();
    SaveManage::destroyInstance();
    KelJni::destroyInstance();
    UIFactory::destroyInstance();
    JsonReader::destroyInstance();
    UIManager::destroyInstance();
}

void Pomerle::onGameInit() {
    auto* files = eng::FileUtils::getInstance();
    for (const char* path : {"UI", "Ani", "Config"}) {
        files->addSearchPath(path);
    }
    onStartGame();
}

void Pomerle::onStartGame() {
    currentSceneID = SCENE_LOGO;
    runLogoScene();
}

void Pomerle::runLogoScene() {
    eng::Scene* scene = LogoScene::create();
    if (scene == nullptr) {
        eng::logError("Pomerle: the logo scene could not be created");
        return;
    }
    Director* director = Director::getInstance();
    // A director without a running scene has nothing to replace, so the first scene goes through
    // runWithScene; a later return to the logo replaces the scene.
    if (director->getRunningScene() == nullptr) {
        director->runWithScene(scene);
    } else {
        director->replaceScene(scene);
    }
    currentScene = scene;
}

void Pomerle::onStatusChanged(ESceneID id) {
    currentSceneID = id;
    if (relayoutPending) {
        // The last scene kept an older shape: this one is laid out for the frame as it is now.
        relayoutPending = false;
        fitDesignResolutionToFrame();
    }
    switch (id) {
        case SCENE_LOGO:
            runLogoScene();
            break;
        case SCENE_HOME:
            replaceWith(HomeScene::create());
            break;
        case SCENE_SELECT_ROLE:
            replaceWith(SelectRoleScene::create());
            break;
        case SCENE_SELECT_KESHI:
            replaceWith(SelectKeshiScene::create());
            break;
        case SCENE_GAME:
            replaceWith(GameScene::create());
            break;
        default:
            break;
    }
}

void Pomerle::onScreenSizeChanged() {
    switch (currentSceneID) {
        case SCENE_HOME:
        case SCENE_SELECT_ROLE:
        case SCENE_SELECT_KESHI:
            // Everything these screens show comes from saved progress, so a new one for the new
            // shape loses nothing. The old form goes first: only one of each kind may be alive.
            if (currentScene != nullptr)
                currentScene->removeAllChildrenWithCleanup(true);
            fitDesignResolutionToFrame();
            onStatusChanged(currentSceneID);
            break;
        default:
            // The same layout space, whole and centred in the new frame: touches still land on
            // what they touch, and nothing half done is thrown away.
            if (eng::GLView* view = Director::getInstance()->getOpenGLView()) {
                view->setDesignResolutionSize(DESIGN_W, DESIGN_H, eng::ResolutionPolicy::ShowAll);
            }
            relayoutPending = true;
            break;
    }
}

void Pomerle::replaceWith(eng::Scene* scene) {
    if (scene == nullptr) {
        eng::logError("Pomerle: scene %d could not be created; the running scene stays", currentSceneID);
        return;
    }
    // Its pictures are looked for once it is whole.
    scene->whenBuilt([scene] { PicturePrefetch::forScreen(scene); });
    Director::getInstance()->replaceScene(scene);
    currentScene = scene;
}
