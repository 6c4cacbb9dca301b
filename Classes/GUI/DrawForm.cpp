#include "GUI/DrawForm.h"

#include <algorithm>
#include <memory>

#include "Common/SaveManage.h"
#include "Common/SoundManage.h"
#include "Common/Utils.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/AdornForm.h"
#include "GUI/BrushForm.h"
#include "GUI/Game/GraphicsBoard.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/Game/PlayerControl.h"
#include "GUI/NotifyName.h"
#include "GUI/PhotoForm.h"
#include "GUI/PictureForm.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Scene/AppDelegate.h"
#include "Scene/PicturePrefetch.h"
#include "Scene/Pomerle.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "core/ActionInstant.h"
#include "core/ActionInterval.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Scene.h"
#include "particles/ParticleSystem.h"
#include "render/LayerColor.h"
#include "render/RenderTexture.h"
#include "render/Sprite.h"
#include "ui/ImageView.h"
#include "ui/LayoutLoader.h"

using namespace eng;

// Indexed by the player's brush index, so the order must match the chooser's buttons: index 3, the
// fourth button, paints {255, 88, 138}.
const Color3B DrawForm::BRUSH_COLOURS[DrawForm::BRUSH_COLOUR_COUNT] = {
    {242, 255, 83},  {104, 186, 240}, {104, 241, 116}, {255, 88, 138},  {255, 169, 86},
    {108, 236, 188}, {236, 116, 108}, {232, 111, 237}, {115, 106, 236},
};

namespace {

constexpr int ANI_DRAW_HINT = 309;
constexpr int ANI_NEXT_HINT = 323;
constexpr int TAG_BUTTON_MOVE = 5002;  // the draw and adorn buttons sliding aside and back
constexpr float BUTTON_SLIDE = 200.0f;
constexpr float SLIDE_TIME = 0.3f;
constexpr float WAIT_TIME = 3.0f;
constexpr int PATTERN_COUNT = 9;
constexpr const char* PEN = "pen_brush_1.png";
constexpr const char* ERASER = "clean_brush.png";
const Vec2 ADORN_OFFSET(-4.0f, 38.0f);

Size winSize() {
    return Director::getInstance()->getWinSize();
}

void playSound(RES_SOUND_ID id) {
    SoundManage::getInstance()->playSound(id);
}

// Two hops in place, the second lower, with the hop sound.
FiniteTimeAction* hop(float first, float second, DrawForm* form) {
    // The sound starts together with the first jump, and the whole hop lasts 0.4 + 0.3 = 0.7
    // seconds. Both jumps have no net movement, but one that is stopped midway leaves the node in
    // the air, so whoever stops a hop must also restore the position.
    return Spawn::create(Sequence::create(JumpBy::create(0.4f, Vec2::ZERO, first, 1),
                                          JumpBy::create(0.3f, Vec2::ZERO, second, 1)),
                         CallFunc::create([form] { form->playSound_Jump(); }));
}

// Accepts null because bindWidget() returns null for a widget the layout lacks.
void setShown(Node* node, bool shown) {
    if (node != nullptr) {
        node->setVisible(shown);
    }
}

// A looping armature of a configured animation at the centre of `parent`; none when it is not
// configured.
void addLoopingAnimation(Node* parent, int aniID, int zOrder, float scale) {
    Player* current = player();
    Armature* armature =
        current != nullptr && parent != nullptr ? current->getAnimationArmature(aniID) : nullptr;
    if (armature == nullptr) {
        return;
    }
    const Size size = parent->getContentSize();
    armature->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    armature->setScale(scale);
    parent->addChild(armature, zOrder);
    armature->getAnimation()->play(current->getAnimationName(aniID), -1, -1);
}

}  // namespace

DrawForm::DrawForm() : Form(WINDOW_ID_DRAW) {
    // Notifications can arrive as soon as the form is constructed, and init() may leave widgets
    // unset, so the handlers check their widgets before use.
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, &DrawForm::setAdornImg, NotifyName::SetAdornImg);
    centre->addObserver(this, &DrawForm::setPictureImg, NotifyName::SetPictureImg);
    centre->addObserver(this, &DrawForm::setBrushColor, NotifyName::SetBrushColor);
    centre->addObserver(this, &DrawForm::closeFormCallBack, NotifyName::setDrawFormBtnVisible);
    centre->addObserver(this, &DrawForm::openFormCallBack, NotifyName::setDrawFormBtnUNVisible);
}

DrawForm::~DrawForm() {
    // The centre must not keep pointers to a form that is gone.
    NotificationCenter::getInstance()->removeAllObservers(this);
}

// The screen's background covers the whole screen, so what lies below the form (the treatment it
// opens over) cannot be seen: it is hidden while the form is shown instead of being filled in every
// frame under it.
void DrawForm::onEnter() {
    Form::onEnter();
    covered.clear();
    if (Node* below = getParent()) {
        for (Node* sibling : below->getChildren()) {
            if (sibling == this) {
                break;
            }
            // A form still hidden until its pictures are in would be shown under this one.
            if (sibling->isVisible() || PicturePrefetch::stopWaiting(sibling)) {
                sibling->setVisible(false);
                covered.push_back(sibling);
            }
        }
    }
}

void DrawForm::onExit() {
    // Only those still beside the form: a sibling removed meanwhile may be gone.
    if (Node* below = getParent()) {
        const std::vector<Node*>& siblings = below->getChildren();
        for (Node* sibling : covered) {
            // The remembered pointer is compared, not followed, until it is found among the living
            // children.
            if (std::find(siblings.begin(), siblings.end(), sibling) != siblings.end()) {
                sibling->setVisible(true);
            }
        }
    }
    covered.clear();
    Form::onExit();
}

// Finds a child by name and connects a member function to its touches. A null parent counts as a
// missing widget, so the tools of a missing panel come out null too, each with a log line. A null
// handler gives a plain lookup, and whether the widget takes touches is left as it was.
Widget* DrawForm::bindWidget(Node* parent, const char* name, ButtonHandler handler) {
    Widget* widget = parent != nullptr ? Widget::seekByName(parent, name) : nullptr;
    if (widget == nullptr) {
        logError("DrawForm: UI_draw.json has no %s", name);
        return nullptr;
    }
    if (handler != nullptr) {
        widget->addTouchEventListener(
            [this, handler](Ref* sender, TouchEventType type) { (this->*handler)(sender, type); });
    }
    return widget;
}

Vec2 DrawForm::scaleToDevice(Node* node) {
    if (node == nullptr) {
        return Vec2::ZERO;
    }
    scalePosition(node);
    return node->getPosition();
}

bool DrawForm::init() {
    if (!Form::init()) {
        return false;
    }
    setName("DrawForm");
    rootPanel = LayoutLoader::load("UI_draw.json");
    if (rootPanel == nullptr) {
        logError("DrawForm: UI_draw.json cannot be loaded; no drawing screen");
        return false;
    }
    Director* director = Director::getInstance();
    const Size win = winSize();
    // The root takes every touch the screen's widgets leave, so nothing below it reacts.
    rootPanel->setContentSize(win);
    addChild(rootPanel, 1);
    setRootLayout(rootPanel);

    addRoom(rootPanel, -1);

    drawButton = bindWidget(rootPanel, "Button_draw", &DrawForm::onDrawButtonClicked);
    adornButton = bindWidget(rootPanel, "Button_adorn", &DrawForm::onAdornButtonClicked);
    drawHome = scaleToDevice(drawButton);
    adornHome = scaleToDevice(adornButton);
    addHopHint(drawButton);
    addHopHint(adornButton);

    cameraButton = bindWidget(rootPanel, "Button_camera", &DrawForm::onCameraButtonClicked);
    if (cameraButton != nullptr) {
        cameraButton->runAction(RepeatForever::create(Sequence::create(
            ScaleTo::create(1.0f, 1.1f), ScaleTo::create(0.3f, 1.0f), DelayTime::create(WAIT_TIME))));
    }
    cameraHome = scaleToDevice(cameraButton);
    runCameraAction();

    keshiButton = bindWidget(rootPanel, "Button_keshi", &DrawForm::onKeshiButtonClicked);
    scaleToDevice(keshiButton);
    returnButton = bindWidget(rootPanel, "Button_return", &DrawForm::onReturnButtonClicked);
    if (returnButton != nullptr) {
        returnButton->setPositionY(returnButton->getPositionY() * SCALE_H);
    }
    propStrip = bindWidget(rootPanel, "Image_prop_bg", nullptr);
    if (propStrip != nullptr) {
        propStrip->setPositionX(win.width * 0.5f);
        propStrip->setScaleX(SCALE_W);
    }
    toolPanel = bindWidget(rootPanel, "Panel_brush_bg", nullptr);
    eraserButton = bindWidget(toolPanel, "Button_eraser", &DrawForm::onEraserButtonClicked);
    brushesButton = bindWidget(toolPanel, "Button_brushes", &DrawForm::onBrushButtonClicked);
    patternButton = bindWidget(toolPanel, "Button_pattern", &DrawForm::onPatternButtonClicked);
    for (Node* node : {static_cast<Node*>(toolPanel), static_cast<Node*>(eraserButton),
                       static_cast<Node*>(brushesButton), static_cast<Node*>(patternButton)}) {
        if (node != nullptr) {
            node->setPositionX(node->getPositionX() * SCALE_W);
        }
    }
    selectedPlate = bindWidget(toolPanel, "Image_selected", nullptr);
    if (selectedPlate != nullptr) {
        selectedPlate->setVisible(false);
    }
    // The tray under the tool buttons widens with them.
    if (Widget* tray = bindWidget(toolPanel, "Image_tools_bg", nullptr)) {
        tray->setPositionX(tray->getPositionX() * SCALE_W);
        tray->setScaleX(SCALE_W);
    }
    setShown(toolPanel, false);

    Player* current = player();
    creationColour = Color4B(static_cast<uint8_t>(current ? current->getBrushColorR() * 255 : 255),
                             static_cast<uint8_t>(current ? current->getBrushColorG() * 255 : 0),
                             static_cast<uint8_t>(current ? current->getBrushColorB() * 255 : 0), 180);
    // Strokes arrive in world coordinates: the panel lies at the origin, as large as the window.
    drawPanel = bindWidget(rootPanel, "Panel_draw_sth", &DrawForm::onDrawSthListener);
    if (drawPanel != nullptr) {
        drawPanel->setPosition(Vec2::ZERO);
        drawPanel->setContentSize(win);
        drawPanel->setTouchEnabled(false);
        board = GraphicsBoard::Create(Rect(director->getVisibleOrigin(), director->getVisibleSize()), PEN,
                                      creationColour);
        if (board != nullptr) {
            drawPanel->addChild(board);
            board->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        }
    }
    addParticle();

    if (Widget* touchPanel = bindWidget(rootPanel, "Panel_touch", nullptr)) {
        touchPanel->setContentSize(win);
        touchListener = EventListenerTouchOneByOne::create();
        touchListener->setSwallowTouches(false);
        touchListener->onTouchBegan = [this](Touch* touch, Event* event) {
            return onTouchBeginListener(touch, event);
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, touchPanel);
    }

    menu = MenuControl::create();
    if (menu != nullptr) {
        addChild(menu, 3);
        menu->setNextBtnVisible(true);
    }

    personPanel = bindWidget(rootPanel, "Panel_person", nullptr);
    standOnFloor(personPanel);
    patient = PlayerControl::create();
    if (patient != nullptr && personPanel != nullptr) {
        personPanel->addChild(patient);
        patient->onChangeClothes(CLOTHES_DRESSED);
        patient->setExpression(ERoleExpression_Happy);
    }
    adornImage = bindWidget(personPanel, "Image_adorn", &DrawForm::onAdornImgListener);
    setShown(adornImage, false);

    if (current != nullptr) {
        current->SetUnlockKeshiAniStatus(false);
        current->openLockNextRole();
    }
    addProgressHint();
    return true;
}

void DrawForm::addHopHint(Widget* button) {
    addLoopingAnimation(button, ANI_DRAW_HINT, -1, 0.9f);
}

// Points the child to the next step: the menu's next button once the current role has completed
// everything, otherwise the keshi button. Without a player neither hint appears, as
// addLoopingAnimation() needs one.
void DrawForm::addProgressHint() {
    Player* current = player();
    if (current != nullptr && SaveManage::getInstance()->isAllKeshiComplete(current->getCurrRoleID())) {
        if (menu != nullptr) {
            menu->setNextBtnTip();
        }
        return;
    }
    addLoopingAnimation(keshiButton, ANI_NEXT_HINT, 0, 1.0f);
}

// Shared by the animated buttons: a touch that begins starts the press effect, and the result is
// true only for a touch that ends, when the scale is reset. Callers return on false.
bool DrawForm::pressed(Ref* sender, TouchEventType type) {
    if (type == TouchEventType::Began) {
        ButtonAction(static_cast<Node*>(sender), nullptr);
    }
    if (type != TouchEventType::Ended) {
        return false;
    }
    static_cast<Node*>(sender)->setScale(1.0f);
    return true;
}

// Popups join the scene rather than this form, so they do not move or hide with its panels.
void DrawForm::addPopup(Form* popup, Scene* scene) {
    if (popup != nullptr && scene != nullptr) {
        scene->addChild(popup);
    }
}

Scene* DrawForm::runningScene() {
    return Director::getInstance()->getRunningScene();
}

// The single switch between the modes. The two sets of widgets exclude each other, and the drawing
// panel takes touches just while the tools are shown. The prop strip is not part of it.
void DrawForm::showViewMode(bool view) {
    drawMode = !view;
    setShown(toolPanel, !view);
    setShown(returnButton, !view);
    setShown(cameraButton, view);
    setShown(menu, view);
    setShown(drawButton, view);
    setShown(adornButton, view);
    setShown(keshiButton, view);
    if (drawPanel != nullptr) {
        drawPanel->setTouchEnabled(!view);
    }
}

bool DrawForm::takingPhoto() const {
    return getChildByTag(TAG_FLASH) != nullptr;
}

void DrawForm::onDrawButtonClicked(Ref* sender, TouchEventType type) {
    // The photo under way is of the screen as it is: the buttons it hides and shows again are
    // those of the view mode.
    if (!pressed(sender, type) || takingPhoto()) {
        return;
    }
    playSound(RES_SOUND_ID_BUTTON);
    showViewMode(false);
    rootPanel->removeChildByTag(TAG_PARTICLES_LEFT);
    rootPanel->removeChildByTag(TAG_PARTICLES_RIGHT);
    stopDrawBtnAction();
    if (selectedTool == 1) {
        moveSelectBtnAction(patternButton);
    } else if (selectedTool == 0) {
        setBrushColor(nullptr);
    } else {
        moveSelectBtnAction(eraserButton);
    }
    stopBtnAction(true);
}

void DrawForm::onAdornButtonClicked(Ref* sender, TouchEventType type) {
    if (!pressed(sender, type) || takingPhoto()) {
        return;
    }
    stopBtnAction(true);
    playSound(RES_SOUND_ID_BUTTON);
    addPopup(UIFactory::getInstance()->showAdornForm(), runningScene());
}

void DrawForm::onBrushButtonClicked(Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended) {
        return;
    }
    playSound(RES_SOUND_ID_BUTTON);
    // The tool does not change yet: that happens in setBrushColor() when a colour is picked, so
    // closing the chooser keeps the current tool.
    addPopup(UIFactory::getInstance()->showBrushForm(), runningScene());
}

void DrawForm::onPatternButtonClicked(Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended) {
        return;
    }
    playSound(RES_SOUND_ID_BUTTON);
    // As with the brush, the tool changes only when SetPictureImg arrives.
    addPopup(UIFactory::getInstance()->showPictureForm(), runningScene());
}

void DrawForm::onEraserButtonClicked(Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended) {
        return;
    }
    playSound(RES_SOUND_ID_BUTTON);
    // The eraser has no chooser, so it is applied at once.
    selectBtnEraser();
    stopDrawBtnAction();
    moveSelectBtnAction(eraserButton);
    selectedTool = 2;
}

void DrawForm::selectBtnEraser() {
    // The eraser works along the finger's path like the brush. If its frame is missing, the board
    // keeps the brush it had.
    lineTool = true;
    SpriteFrame* frame = Utils::getSpriteFrame(ERASER);
    if (board != nullptr && frame != nullptr) {
        board->SetEraser(Sprite::createWithSpriteFrame(frame), false);
    }
}

void DrawForm::onKeshiButtonClicked(Ref* sender, TouchEventType type) {
    if (!pressed(sender, type)) {
        return;
    }
    static_cast<Widget*>(sender)->setTouchEnabled(false);  // it cannot fire twice
    if (Player* current = player()) {
        current->setIsFromSelectRole(false);
    }
    playSound(RES_SOUND_ID_BUTTON);
    Pomerle::getInstance()->onStatusChanged(SCENE_SELECT_KESHI);
}

// Leaves drawing mode and goes straight on to the photo. The particles that onDrawButtonClicked()
// removed come back, and the waiting cycle is started in case the camera step below does not go
// ahead.
void DrawForm::onReturnButtonClicked(Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended) {
        return;
    }
    playSound(RES_SOUND_ID_BUTTON);
    showViewMode(true);
    setShown(propStrip, true);
    addParticle();
    runCameraAction();
    stopDrawBtnAction();
    // Acts as a tap on the camera. When the photo goes ahead, stopBtnAction() inside it ends the
    // cycle just started.
    onCameraButtonClicked(cameraButton, TouchEventType::Ended);
}

void DrawForm::onCameraButtonClicked(Ref*, TouchEventType type) {
    if (type != TouchEventType::Ended || cameraButton == nullptr) {
        return;
    }
    // Locked while the flash runs, so a second tap cannot start another photo; cameraCallback()
    // unlocks it.
    cameraButton->setTouchEnabled(false);
    // A photo form is already open: unlock and ignore the tap.
    if (UIManager::getInstance()->findForm(WINDOW_ID_PHOTO) != nullptr) {
        cameraButton->setTouchEnabled(true);
        return;
    }
    stopBtnAction(true);
    playSound(RES_SOUND_ID_CAMERA);
    removeChildByTag(TAG_FLASH);
    const Size win = winSize();
    LayerColor* flash = LayerColor::create(Color4B(255, 255, 255, 255), win.width, win.height);
    flash->setPosition(Vec2::ZERO);
    addChild(flash, 100, TAG_FLASH);
    // The photo form opens 0.3 + 0.1 = 0.4 seconds after the tap. The flash carries the sequence
    // and is a child of this form, so it goes when the form does.
    flash->runAction(Sequence::create(FadeOut::create(0.3f), DelayTime::create(0.1f),
                                      CallFunc::create([this] { cameraCallback(); })));
}

void DrawForm::cameraCallback() {
    removeChildByTag(TAG_FLASH, true);
    Scene* scene = Pomerle::getInstance()->getCurrentScene();
    // Falls back to the running scene when Pomerle has no current one.
    addPopup(UIFactory::getInstance()->showPhotoForm(this), scene != nullptr ? scene : runningScene());
    if (cameraButton != nullptr) {
        cameraButton->setTouchEnabled(true);
    }
}

void DrawForm::onDrawSthListener(Ref* sender, TouchEventType type) {
    if (!drawMode || board == nullptr) {
        return;
    }
    auto* panel = static_cast<Widget*>(sender);
    if (type == TouchEventType::Began) {
        lastPoint = panel->getTouchBeganPosition();
        // A pattern is stamped once where the finger lands; the line tools wait for movement.
        if (!lineTool) {
            board->BrushPicture(lastPoint);
        }
    } else if (type == TouchEventType::Moved) {
        const Vec2 point = panel->getTouchMovePosition();
        const int distance = static_cast<int>(lastPoint.distance(point));
        // lastPoint moves only when a piece is drawn, so small steps add up. With a STROKE_MIN of
        // 5, straight moves of 2 units draw at the third, when the distance reaches 6. A gap
        // beyond STROKE_MAX draws nothing.
        if (lineTool && distance >= STROKE_MIN && distance <= STROKE_MAX) {
            board->BrushMoveByDrawnode(lastPoint, point);
            lastPoint = point;
        }
    }
}

void DrawForm::onAdornImgListener(Ref* sender, TouchEventType type) {
    // The adornment can be dragged in view mode only.
    if (drawMode || personPanel == nullptr) {
        return;
    }
    auto* image = static_cast<Widget*>(sender);
    if (type == TouchEventType::Moved) {
        // The touch is in world coordinates, while the image is placed in those of the patient's
        // panel.
        image->setPosition(personPanel->convertToNodeSpace(image->getTouchMovePosition()));
    } else if (type == TouchEventType::Ended) {
        // Ends a wobble still running from an earlier release. The new one uses absolute scales,
        // so it finishes at 1.0 wherever the old one stopped.
        image->stopAllActions();
        image->runAction(Sequence::create(ScaleTo::create(0.1f, 1.3f, 0.7f),
                                          ScaleTo::create(0.1f, 0.7f, 1.3f),
                                          ScaleTo::create(0.1f, 1.0f, 1.0f)));
        playSound(RES_SOUND_ID_BUTTON);
    }
}

bool DrawForm::onTouchBeginListener(Touch*, Event*) {
    if (menu != nullptr && menu->isMenuOpen) {
        menu->MenuClose(0.5f);
        menu->isMenuOpen = false;
    }
    return true;
}

// Shows the picked adornment. Each pick also sets the place anew, so an earlier drag is lost: a
// player position of (100, 200) gives (96, 238) with the offset.
void DrawForm::setAdornImg(Ref*) {
    Player* current = player();
    if (adornImage == nullptr || current == nullptr) {
        return;
    }
    adornImage->setVisible(true);
    static_cast<ImageView*>(adornImage)->loadTexture(current->getAdornImg());
    adornImage->setPosition(current->getAdornPos() + ADORN_OFFSET);
}

// Makes the player's pattern the current tool. The old button must stop bouncing before the new
// one starts, because only one bouncing button is remembered.
void DrawForm::setPictureImg(Ref*) {
    stopDrawBtnAction();
    moveSelectBtnAction(patternButton);
    selectedTool = 1;
    lineTool = false;
    Player* current = player();
    int pattern = current != nullptr ? current->getPictureIndex() : 0;
    // An index outside 0 to 8 falls back to the first pattern.
    if (pattern < 0 || pattern >= PATTERN_COUNT) {
        pattern = 0;
    }
    char file[32];
    // File numbers start at 1: index 4 gives "tuan_05.png".
    std::snprintf(file, sizeof file, "tuan_%02d.png", pattern + 1);
    if (board != nullptr) {
        board->SetBrush(Sprite::create(file), Color4B(255, 255, 255, 255));
    }
}

// Makes the brush the current tool, in the player's colour. It serves both the SetBrushColor
// notification and onDrawButtonClicked(), which passes null; the argument is not used.
void DrawForm::setBrushColor(Ref*) {
    stopDrawBtnAction();
    moveSelectBtnAction(brushesButton);
    lineTool = true;
    selectedTool = 0;
    Player* current = player();
    int index = current != nullptr ? current->getBrushIndex() : 0;
    if (index < 0 || index >= BRUSH_COLOUR_COUNT) {
        index = 0;
    }
    SpriteFrame* frame = Utils::getSpriteFrame(PEN);
    // Without the pen's frame the brush button still counts as selected, but the board keeps its
    // former brush.
    if (board != nullptr && frame != nullptr) {
        const Color3B& c = BRUSH_COLOURS[index];
        board->SetBrush(Sprite::createWithSpriteFrame(frame), Color4B(c.r, c.g, c.b, 255));
    }
}

// Brings back what stopBtnAction(true) put away: the keshi button and the waiting cycle.
void DrawForm::closeFormCallBack(Ref*) {
    setShown(keshiButton, true);
    runCameraAction();
}

void DrawForm::openFormCallBack(Ref*) {
    stopBtnAction(true);
}

void DrawForm::runCameraAction() {
    if (cameraButton == nullptr) {
        return;
    }
    // One cycle at a time, however often the popups report that they closed; one cut short
    // leaves nothing aside.
    cameraButton->stopActionByTag(TAG_WAITING_CYCLE);
    putHome(drawButton, drawHome);
    putHome(adornButton, adornHome);
    // The calls take no time, so the slides overlap the hop: the buttons part at 3.0 seconds as
    // the camera starts to hop, and return from 3.7 to 4.0 while the next wait is already running.
    // One round lasts 3.7 seconds.
    Action* cycle = RepeatForever::create(
        Sequence::create(DelayTime::create(WAIT_TIME), CallFunc::create([this] { runDrawBtnMoveOut(); }),
                         hop(100.0f, 40.0f, this), CallFunc::create([this] { runDrawBtnMoveIn(); })));
    cycle->setTag(TAG_WAITING_CYCLE);
    cameraButton->runAction(cycle);
}

// Makes room for the camera's hop: the adorn button goes left and the draw button right, so a home
// x of 150 becomes -50 for the former.
void DrawForm::runDrawBtnMoveOut() {
    const struct {
        Widget* button;
        Vec2 to;
    } moves[] = {{adornButton, adornHome - Vec2(BUTTON_SLIDE, 0)},
                 {drawButton, drawHome + Vec2(BUTTON_SLIDE, 0)}};
    for (const auto& m : moves) {
        if (m.button != nullptr) {
            // No taps while the button is aside; runDrawBtnMoveIn() or putHome() allows them
            // again.
            m.button->setTouchEnabled(false);
            Action* slide = m.button->runAction(MoveTo::create(SLIDE_TIME, m.to));
            // The tag lets putHome() stop the slide without touching the button's other actions.
            slide->setTag(TAG_BUTTON_MOVE);
        }
    }
}

void DrawForm::runDrawBtnMoveIn() {
    const struct {
        Widget* button;
        // The targets are the stored homes, not offsets from the present place, so rounds cannot
        // add up to a drift.
        Vec2 to;
    } moves[] = {{adornButton, adornHome}, {drawButton, drawHome}};
    for (const auto& m : moves) {
        if (m.button != nullptr) {
            m.button->setTouchEnabled(true);
            Action* slide = m.button->runAction(MoveTo::create(SLIDE_TIME, m.to));
            slide->setTag(TAG_BUTTON_MOVE);
        }
    }
}

void DrawForm::playSound_Jump() {
    playSound(RES_SOUND_ID_DAOJUTANTIAO);
}

void DrawForm::putHome(Widget* button, const Vec2& home) {
    if (button == nullptr) {
        return;
    }
    // The slide has to stop first, or its next step would overwrite the position set here.
    button->stopAllActionsByTag(TAG_BUTTON_MOVE);
    button->setPosition(home);
    button->setTouchEnabled(true);
}

// With true it halts the idle animation and hides the keshi button; with false it starts and shows
// them again.
void DrawForm::stopBtnAction(bool stop) {
    if (!stop) {
        setShown(keshiButton, true);
        runCameraAction();
        return;
    }
    SoundManage::getInstance()->stopSound();
    setShown(keshiButton, false);
    if (cameraButton != nullptr) {
        // Ends both the pulse and the waiting cycle, which run on this button. Either may be cut
        // midway, hence the reset of position and scale.
        cameraButton->stopAllActions();
        cameraButton->setPosition(cameraHome);
        cameraButton->setScale(1.0f);
    }
    // A hop cut short must not leave the buttons aside and untouchable.
    putHome(drawButton, drawHome);
    putHome(adornButton, adornHome);
}

void DrawForm::moveSelectBtnAction(Widget* button) {
    if (button == nullptr) {
        return;
    }
    button->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(WAIT_TIME), hop(80.0f, 30.0f, this))));
    bouncingButton = button;
    bouncingHome = button->getPosition();
    // The chosen drawing tool sits on a bright plate between its hops.
    if (selectedPlate != nullptr && button->getParent() == selectedPlate->getParent()) {
        selectedPlate->setPosition(bouncingHome);
        selectedPlate->setVisible(true);
    }
}

void DrawForm::stopDrawBtnAction() {
    if (bouncingButton == nullptr) {
        return;
    }
    SoundManage::getInstance()->stopSound();
    bouncingButton->stopAllActions();
    bouncingButton->setPosition(bouncingHome);
    bouncingButton = nullptr;
    if (selectedPlate != nullptr) {
        selectedPlate->setVisible(false);
    }
}

// Places the two particle systems beside the centre: on a window 640 wide they stand at x 256 and
// 384.
void DrawForm::addParticle() {
    const Size win = winSize();
    const struct {
        int tag;
        const char* file;
        float x;
    } systems[] = {{TAG_PARTICLES_LEFT, "Particles/paizhao.plist", 0.4f},
                   {TAG_PARTICLES_RIGHT, "Particles/paizhao1.plist", 0.6f}};
    for (const auto& s : systems) {
        // Removing the old system first keeps repeated calls from piling them up.
        rootPanel->removeChildByTag(s.tag);
        ParticleSystem* particles = ParticleSystem::create(s.file);
        if (particles == nullptr) {
            continue;
        }
        particles->setPosition(Vec2(win.width * s.x, win.height * 0.5f));
        rootPanel->addChild(particles, 10, s.tag);
    }
}

// Switches the controls that must not appear in the photo.
void DrawForm::photoSetting(bool visible) {
    for (Node* node : {static_cast<Node*>(drawButton), static_cast<Node*>(adornButton),
                       static_cast<Node*>(cameraButton), static_cast<Node*>(propStrip)}) {
        setShown(node, visible);
    }
}

// Draws the screen into a new picture as large as the window, without the controls. The result is
// null when the texture cannot be created.
RenderTexture* DrawForm::getPictureRender() {
    const Size win = winSize();
    RenderTexture* picture =
        RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height), PixelFormat::RGB565);
    // Checked before anything is hidden, so a failure leaves the screen as it was.
    if (picture == nullptr) {
        return nullptr;
    }
    picture->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    photoSetting(false);
    picture->begin();
    picture->render(rootPanel);
    if (drawPanel != nullptr) {
        picture->render(drawPanel);  // the strokes lie over everything
    }
    picture->end();
    // Shows all four controls whatever their state was before, which suits a photo taken in view
    // mode.
    photoSetting(true);
    return picture;
}
