/*
 * Each lookup cross-casts the registered game form to its host interface.
 */
#include "GUI/Game/ItemHost.h"

#include "GUI/UIManager.h"

ItemHost* ItemHost::find() {
    return dynamic_cast<ItemHost*>(UIManager::getInstance()->findForm(WINDOW_ID_GAME));
}

ItemHost::~ItemHost() = default;
