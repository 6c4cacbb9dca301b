#pragma once

#include "GUI/DialogBase.h"

// A message box with one button: the handler hears "yes" as soon as it is pressed.
class Dialog_Yes : public DialogBase {
public:
    using DialogBase::DialogBase;
    bool init() override;

private:
    void onYes();
};
