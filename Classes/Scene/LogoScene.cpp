#include "Scene/LogoScene.h"

#include "GUI/LogoForm.h"
#include "GUI/UIFactory.h"

LogoScene* LogoScene::create() {
    return eng::createInitialized<LogoScene>();
}

bool LogoScene::init() {
    if (!Scene::init()) {
        return false;
    }
    if (Form* form = UIFactory::getInstance()->showLogoForm()) {
        addChild(form);
    }
    return true;
}
