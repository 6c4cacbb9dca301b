#include "Scene/HomeScene.h"

#include "GUI/HomeForm.h"
#include "GUI/UIFactory.h"

HomeScene* HomeScene::create() {
    return eng::createInitialized<HomeScene>();
}

bool HomeScene::init() {
    if (!Scene::init()) {
        return false;
    }
    if (Form* form = UIFactory::getInstance()->showHomeForm()) {
        addChild(form);
    }
    return true;
}
