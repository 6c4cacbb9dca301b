#pragma once

#include "GUI/ChoiceForm.h"

// The stamp pattern chooser of the drawing screen.
class PictureForm : public ChoiceForm {
public:
    PictureForm();
};
