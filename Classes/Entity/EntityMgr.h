#pragma once

#include "Common/Singleton.h"
#include "core/Ref.h"

class Player;

// Owns the one player of the game.
class EntityMgr : public kel::Singleton<EntityMgr, eng::Ref> {
public:
    ~EntityMgr() override;

    // Creates and initialises the player when there is none yet.
    Player* createPlayer();
    void clearPlayer();
    // None until createPlayer (the loading screen calls it).
    Player* getPlayer() const { return player; }

private:
    Player* player = nullptr;
};

// The player of the running game; none until the loading screen creates it.
inline Player* player() {
    return EntityMgr::getInstance()->getPlayer();
}
