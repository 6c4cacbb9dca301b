#include "GUI/Game/GameForm.h"

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/Game/PlayerControl.h"
#include "Scene/AppDelegate.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/Log.h"
#include "core/Touch.h"
#include "ui/ImageView.h"
#include "ui/LayoutLoader.h"

using namespace eng;

namespace {

constexpr const char* BACKGROUND = "Ani_zhiliao_bg640x960.jpg";
constexpr const char* LAYOUT_NEIKE = "UI_Game_Neike.json";

constexpr int NOTE_TAG_NEIKE = 20003;

Player* player() { return EntityMgr::getInstance()->getPlayer(); }

Size winSize() { return Director::getInstance()->getWinSize(); }

}  // namespace

GameForm::GameForm() : Form(WINDOW_ID_GAME) {}

GameForm::~GameForm() = default;

bool GameForm::init() {
    if (!Form::init()) {
        return false;
    }
    setName("GameForm");
    if (player() == nullptr) {
        logError("GameForm: no player; the treatment cannot be set up");
        return false;
    }
    return init_Neike();
}

void GameForm::onEnter() { Form::onEnter(); }

bool GameForm::init_Neike() {
    if (!loadLayout(LAYOUT_NEIKE)) {
        return false;
    }
    setUpTips();
    setUpNoteButton(true, NOTE_TAG_NEIKE);
    propPanel = Widget::seekByName(layout, "Panel_prop");
    if (propPanel != nullptr) {
        propPanel->setPosition(Vec2((winSize().width - 640.0f) / 2, propPanel->getPositionY() * SCALE_H));
    }
    setUpTouchPanel();
    if (!setUpPatient()) {
        return false;
    }
    setUpMenu();
    return true;
}

bool GameForm::loadLayout(const char* file) {
    layout = LayoutLoader::load(file);
    if (layout == nullptr) {
        logError("GameForm: the layout %s cannot be loaded", file);
        return false;
    }
    addChild(layout, 1);
    setRootLayout(layout);
    if (ImageView* background = ImageView::create(BACKGROUND)) {
        const Size win = winSize();
        background->setPosition(Vec2(win.width / 2, win.height / 2));
        background->setScale(SCALE_W, SCALE_H);
        layout->addChild(background, -2);
    }
    return true;
}

void GameForm::setUpTips() {
    tipsImage = Widget::seekByName<ImageView>(layout, "Image_tips");
    if (tipsImage != nullptr) {
        tipsImage->setVisible(false);
        scalePosition(tipsImage);
    }
}

void GameForm::setUpNoteButton(bool visible, int tag) {
    noteButton = Widget::seekByName(layout, "Image_note");
    if (noteButton == nullptr) {
        return;
    }
    noteButton->setVisible(visible);
    noteButton->setTag(tag);
    scalePosition(noteButton);
}

void GameForm::setUpTouchPanel() {
    Widget* touchPanel = Widget::seekByName(layout, "Panel_touch");
    if (touchPanel == nullptr) {
        logError("GameForm: the layout has no Panel_touch; the eyes will not follow the finger");
        return;
    }
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onScreenTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onScreenTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onScreenTouchEnded(touch, event); };
    listener->onTouchCancelled = listener->onTouchEnded;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, touchPanel);
}

bool GameForm::setUpPatient() {
    personPanel = Widget::seekByName(layout, "Panel_person");
    if (personPanel == nullptr) {
        logError("GameForm: the layout has no Panel_person");
        return false;
    }
    scalePosition(personPanel);
    patient = PlayerControl::create();
    if (patient == nullptr) {
        logError("GameForm: the patient cannot be made");
        return false;
    }
    personPanel->addChild(patient);
    return true;
}

void GameForm::setUpMenu() {
    menu = MenuControl::create();
    if (menu != nullptr) {
        addChild(menu, 3);
    }
}

bool GameForm::onScreenTouchBegan(Touch*, Event*) {
    if (menu != nullptr && menu->isMenuOpen) {
        menu->MenuClose(0.5f);
        menu->isMenuOpen = false;
    }
    return true;
}

void GameForm::onScreenTouchMoved(Touch* touch, Event*) {
    const Vec2 drag = touch->getLocation() - touch->getStartLocation();
    if (patient != nullptr && drag.length() >= 20.0f) {
        patient->moveRoleEye(drag);
    }
}

void GameForm::onScreenTouchEnded(Touch*, Event*) {
    if (patient != nullptr) {
        patient->moveRoleEye(Vec2(0, 0));
    }
}

void GameForm::scalePosition(Node* node) {
    node->setPosition(Vec2(node->getPositionX() * SCALE_W, node->getPositionY() * SCALE_H));
}
