#pragma once

#include <vector>

#include "GUI/Form.h"
#include "core/Color.h"
#include "core/Vec2.h"
#include "ui/Widget.h"

namespace eng {
class Event;
class EventListenerTouchOneByOne;
class RenderTexture;
class Scene;
class Touch;
}  // namespace eng
class GraphicsBoard;
class MenuControl;
class PlayerControl;

// The drawing and dress-up screen after a department: the patient, dressed and happy, with a
// colouring canvas over the whole screen, an adornment to pick and drag, a camera, and the ways
// back to department and role selection. Opening it records the department as finished.
class DrawForm : public Form {
public:
    // The drawing screen's colours, by the chosen colour index (alpha always 255).
    static constexpr int BRUSH_COLOUR_COUNT = 9;
    static const eng::Color3B BRUSH_COLOURS[BRUSH_COLOUR_COUNT];
    // Tags of the children looked up later.
    static constexpr int TAG_PARTICLES_LEFT = 100001;
    static constexpr int TAG_PARTICLES_RIGHT = 100002;
    static constexpr int TAG_FLASH = 100;
    static constexpr int TAG_WAITING_CYCLE = 5001;  // the camera button's hop cycle
    // A stroke goes on only from a move this far (whole units) from its last point.
    static constexpr int STROKE_MIN = 11;
    static constexpr int STROKE_MAX = 300;

    DrawForm();
    ~DrawForm() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    eng::RenderTexture* getPictureRender() override;

    void onDrawButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onAdornButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onCameraButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onKeshiButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onReturnButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onEraserButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onBrushButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onPatternButtonClicked(eng::Ref* sender, eng::TouchEventType type);
    void onDrawSthListener(eng::Ref* sender, eng::TouchEventType type);
    void onAdornImgListener(eng::Ref* sender, eng::TouchEventType type);
    bool onTouchBeginListener(eng::Touch* touch, eng::Event* event);

    void setAdornImg(eng::Ref* object);
    void setPictureImg(eng::Ref* object);
    void setBrushColor(eng::Ref* object);
    void closeFormCallBack(eng::Ref* object);
    void openFormCallBack(eng::Ref* object);

    void selectBtnEraser();
    void addParticle();
    void runCameraAction();
    void runDrawBtnMoveOut();
    void runDrawBtnMoveIn();
    void playSound_Jump();
    void moveSelectBtnAction(eng::Widget* button);
    void stopDrawBtnAction();
    void stopBtnAction(bool stop);
    void cameraCallback();
    void photoSetting(bool visible);

    int getSelectedTool() const { return selectedTool; }
    bool isDrawing() const { return drawMode; }
    bool isLineTool() const { return lineTool; }
    GraphicsBoard* getBoard() const { return board; }
    const eng::Color4B& getCreationColour() const { return creationColour; }
    const eng::Vec2& getLastPoint() const { return lastPoint; }

private:
    using ButtonHandler = void (DrawForm::*)(eng::Ref*, eng::TouchEventType);
    // The named widget of the layout with its handler; none (and one log line) when it is missing.
    eng::Widget* bindWidget(eng::Node* parent, const char* name, ButtonHandler handler);
    // The layout position multiplied by the device scales; returns it.
    static eng::Vec2 scaleToDevice(eng::Node* node);
    void addHopHint(eng::Widget* button);
    void addProgressHint();
    void showViewMode(bool view);
    // The button's home, its running moves stopped and its touch back on.
    static void putHome(eng::Widget* button, const eng::Vec2& home);
    // The press squash on began; true on ended, after the scale is put back.
    bool pressed(eng::Ref* sender, eng::TouchEventType type);
    // From the camera's flash until the photo popup opens over the screen.
    bool takingPhoto() const;
    static void addPopup(Form* popup, eng::Scene* scene);
    static eng::Scene* runningScene();

    eng::Widget* rootPanel = nullptr;  // non-owning, like every widget field: children of the form
    int selectedTool = 0;              // 0 colour brush, 1 pattern, 2 eraser
    eng::Widget* drawButton = nullptr;
    eng::Widget* adornButton = nullptr;
    eng::Widget* cameraButton = nullptr;
    eng::Widget* toolPanel = nullptr;
    eng::Widget* selectedPlate = nullptr;  // under the chosen drawing tool
    eng::Widget* returnButton = nullptr;
    eng::Widget* eraserButton = nullptr;
    eng::Widget* brushesButton = nullptr;
    eng::Widget* patternButton = nullptr;
    eng::Widget* keshiButton = nullptr;
    eng::Widget* personPanel = nullptr;
    MenuControl* menu = nullptr;
    eng::Widget* drawPanel = nullptr;
    GraphicsBoard* board = nullptr;
    eng::Vec2 lastPoint;
    eng::Color4B creationColour;
    bool drawMode = false;
    bool lineTool = true;
    eng::Widget* adornImage = nullptr;
    PlayerControl* patient = nullptr;
    eng::Widget* bouncingButton = nullptr;
    eng::Vec2 cameraHome;
    eng::Vec2 drawHome;
    eng::Vec2 adornHome;
    eng::Vec2 bouncingHome;
    eng::Widget* propStrip = nullptr;
    eng::EventListenerTouchOneByOne* touchListener = nullptr;  // owned by the event dispatcher
    std::vector<eng::Node*> covered;  // non-owning: the siblings below, hidden while the form is shown
};
