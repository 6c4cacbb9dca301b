#pragma once

#include "ui/Widget.h"

// Base of the reusable widgets placed inside forms (the in-game menu, the ailments, the patient).
class BaseControl : public eng::Widget {
public:
    bool init() override;
    void onEnter() override;
    void onExit() override;

protected:
    BaseControl() = default;
};
