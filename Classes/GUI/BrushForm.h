#pragma once

#include "GUI/ChoiceForm.h"

// The brush colour chooser of the drawing screen.
class BrushForm : public ChoiceForm {
public:
    BrushForm();
};
