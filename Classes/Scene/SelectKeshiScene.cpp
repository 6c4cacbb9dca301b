#include "Scene/SelectKeshiScene.h"

SelectKeshiScene* SelectKeshiScene::create() { return eng::createInitialized<SelectKeshiScene>(); }

bool SelectKeshiScene::init() { return Scene::init(); }
