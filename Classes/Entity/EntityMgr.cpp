/*
 * Creates the player on first request and gives up the manager's reference on clearing or
 * destruction.
 */
#include "Entity/EntityMgr.h"

#include "Entity/Player.h"

EntityMgr::~EntityMgr() {
    clearPlayer();
}

Player* EntityMgr::createPlayer() {
    if (!player) {
        player = new Player();
        player->init();
    }
    return player;
}

void EntityMgr::clearPlayer() {
    eng::safeRelease(player);
}
