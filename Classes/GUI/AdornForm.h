#pragma once

#include "GUI/ChoiceForm.h"

// The adornment chooser of the drawing screen; the drawing screen shows its buttons again when it
// goes, picked or not.
class AdornForm : public ChoiceForm {
public:
    AdornForm();
};
