#include "Scene/GameScene.h"

#include "Common/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "GUI/Game/GameForm.h"
#include "GUI/UIFactory.h"
#include "core/Log.h"

namespace {

Player* currentPlayer() {
    return EntityMgr::getInstance()->getPlayer();
}

}  // namespace

GameScene* GameScene::create() {
    return eng::createInitialized<GameScene>();
}

GameScene::GameScene() {
    SoundManage::getInstance()->stopMusic();
    SoundManage::getInstance()->playMusic(RES_SOUND_ID_MUSIC_PLAY);
}

GameScene::~GameScene() {
    // The player is looked up afresh, because there may have been none at init and there may be
    // none now.
    if (Player* player = currentPlayer()) {
        player->releaseMonsterList();
    }
    SoundManage::getInstance()->stopMusic();
    SoundManage::getInstance()->playMusic(RES_SOUND_ID_MUSIC_MIAN);
}

bool GameScene::init() {
    if (!Scene::init()) {
        return false;
    }
    Player* player = currentPlayer();
    if (player == nullptr) {
        eng::logError("GameScene: no player yet; the treatment is not prepared");
        return true;
    }
    player->getMonsterList()->initMonsterList();
    player->initUseArr(EItemUseType_NotUsed);
    // The treatment screen is built in the next frame, while the scene waits to show: this frame
    // already started the music and read the ailments.
    addBuildStep([this] {
        // No form when a treatment screen is already alive or it cannot be set up: the scene stays
        // empty.
        if (GameForm* form = UIFactory::getInstance()->showGameForm()) {
            addChild(form);
        }
    });
    return true;
}
