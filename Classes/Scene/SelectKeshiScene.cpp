#include "Scene/SelectKeshiScene.h"

#include "GUI/SelectKeshiForm.h"
#include "GUI/UIFactory.h"

SelectKeshiScene* SelectKeshiScene::create() {
    return eng::createInitialized<SelectKeshiScene>();
}

bool SelectKeshiScene::init() {
    if (!Scene::init()) {
        return false;
    }
    if (Form* form = UIFactory::getInstance()->showSelectKeshiForm()) {
        addChild(form);
    }
    return true;
}
