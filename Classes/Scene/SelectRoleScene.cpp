#include "Scene/SelectRoleScene.h"

SelectRoleScene* SelectRoleScene::create() { return eng::createInitialized<SelectRoleScene>(); }

bool SelectRoleScene::init() { return Scene::init(); }
