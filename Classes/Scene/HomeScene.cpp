#include "Scene/HomeScene.h"

HomeScene* HomeScene::create() { return eng::createInitialized<HomeScene>(); }

bool HomeScene::init() { return Scene::init(); }
