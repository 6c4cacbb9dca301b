#include "GUI/LockArmature.h"

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "anim/Armature.h"
#include "ui/Widget.h"

using namespace eng;

Armature* LockArmature::attach(Widget* lock, int aniID, bool visible, MovementEventCallback onMovement,
                               int tag) {
    Player* player = EntityMgr::getInstance()->getPlayer();
    Armature* armature = player ? player->getAnimationArmature(aniID) : nullptr;
    if (armature == nullptr) {
        return nullptr;
    }
    const Size size = lock->getContentSize();
    armature->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    armature->setVisible(visible);
    armature->getAnimation()->setMovementEventCallFunc(std::move(onMovement));
    lock->addChild(armature, 3, tag);
    return armature;
}

void LockArmature::play(Armature* armature, int aniID) {
    // Needs an armature that already has a parent, as attach gives it.
    armature->getParent()->setOpacity(0);
    armature->getAnimation()->play(EntityMgr::getInstance()->getPlayer()->getAnimationName(aniID), -1, -1);
}

bool LockArmature::shake(Widget* lock, MovementEventCallback onMovement) {
    auto* armature = dynamic_cast<Armature*>(lock->getChildByTag(SHAKE_TAG));
    if (armature == nullptr) {
        // The callback is taken only when the armature is first made; later shakes keep that first
        // one.
        armature = attach(lock, ANI_SHAKE, true, std::move(onMovement), SHAKE_TAG);
    }
    if (armature == nullptr) {
        return false;
    }
    play(armature, ANI_SHAKE);
    return true;
}
