#pragma once

#include "GUI/Form.h"
#include "core/Vec2.h"
#include "ui/Widget.h"

namespace eng {
class Event;
class ImageView;
class Touch;
}  // namespace eng

class MenuControl;
class PlayerControl;

// The treatment screen of one department: the department's layout with the patient standing in
// it, the tool tray, the medical-record button and the corner menu. Touches on the empty screen
// close an open menu and turn the patient's eyes towards the finger.
class GameForm : public Form {
public:
    GameForm();
    ~GameForm() override;

    bool init() override;
    void onEnter() override;

    eng::Node* getPersonPanel() const { return personPanel; }
    PlayerControl* getPatient() const { return patient; }
    MenuControl* getMenu() const { return menu; }

private:
    // The internal-medicine set-up.
    bool init_Neike();

    // Steps every department shares; each returns false when the layout lacks what it needs.
    bool loadLayout(const char* file);
    void setUpTips();
    void setUpNoteButton(bool visible, int tag);
    void setUpTouchPanel();
    bool setUpPatient();
    void setUpMenu();

    bool onScreenTouchBegan(eng::Touch* touch, eng::Event* event);
    void onScreenTouchMoved(eng::Touch* touch, eng::Event* event);
    void onScreenTouchEnded(eng::Touch* touch, eng::Event* event);

    // Multiplies a layout position by the design scales.
    static void scalePosition(eng::Node* node);

    eng::Widget* layout = nullptr;  // non-owning, like every field below: nodes of this form's tree
    eng::Widget* personPanel = nullptr;
    eng::Widget* propPanel = nullptr;
    eng::Widget* noteButton = nullptr;
    eng::ImageView* tipsImage = nullptr;
    PlayerControl* patient = nullptr;
    MenuControl* menu = nullptr;
};
