#pragma once

#include "GUI/PopupForm.h"

namespace eng {
class Widget;
}

// The celebration of a finished department: the cheering patient among balloons and sparkles;
// five seconds later it hands over to the drawing screen.
class CompleteForm : public PopupForm {
public:
    CompleteForm();

    bool init() override;
    void updateComplete(float dt);

private:
    void addSparkles(int tag, const char* file, float x, float y);

    eng::Widget* rootPanel = nullptr;  // non-owning: a child of the form
};
