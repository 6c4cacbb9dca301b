#pragma once

#include "Entity/GameTypes.h"

namespace eng {
class ImageView;
class Node;
}  // namespace eng

// The treatment screen as its tools see it: the small tray and the patient. The screen with
// WINDOW_ID_GAME implements it; tools of an inside view reach the same screen, found through
// UIManager when they need it, so a tool holds no pointer to a screen that may have gone.
class ItemHost {
public:
    // The treatment screen when it is open and implements this; none otherwise.
    static ItemHost* find();

    virtual ~ItemHost();

    // The small tray slides in (true) while a tray tool is held, and out again (false).
    virtual void onXiaotuopanAction(bool show) = 0;
    // The small tray's picture, which receives the carried ailment pictures; none without a tray.
    virtual eng::ImageView* getXiaotuopan() = 0;
    // The patient plays the expression at once.
    virtual void runRoleAnimation(ERoleExpression expression) = 0;
    // The patient's node, for the pulse of the blood-pressure cuff; none without a patient.
    virtual eng::Node* getPatientNode() = 0;
};
