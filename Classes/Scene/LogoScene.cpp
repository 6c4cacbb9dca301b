#include "Scene/LogoScene.h"

LogoScene* LogoScene::create() { return eng::createInitialized<LogoScene>(); }

bool LogoScene::init() { return Scene::init(); }
