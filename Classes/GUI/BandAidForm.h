#pragma once

#include "GUI/ChoiceForm.h"

// The band-aid chooser of the treatment screen. It makes no sound of its own (the treatment screen
// plays the band-aid's); closing it sends the held tool back to the tray.
class BandAidForm : public ChoiceForm {
public:
    BandAidForm();
};
