#include "Scene/SelectRoleScene.h"

#include "GUI/SelectRoleForm.h"
#include "GUI/UIFactory.h"

SelectRoleScene* SelectRoleScene::create() {
    return eng::createInitialized<SelectRoleScene>();
}

bool SelectRoleScene::init() {
    if (!Scene::init()) {
        return false;
    }
    if (Form* form = UIFactory::getInstance()->showSelectRoleForm()) {
        addChild(form);
    }
    return true;
}
