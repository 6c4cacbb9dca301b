#pragma once

#include "GUI/DialogBase.h"

// A message box with yes and no: "no" is reported at once, "yes" once the box has closed.
class Dialog_YesNo : public DialogBase {
public:
    using DialogBase::DialogBase;
    bool init() override;

protected:
    // The back key counts as "no".
    void onDismissed() override;

private:
    void onYes();
    void onNo();
};
