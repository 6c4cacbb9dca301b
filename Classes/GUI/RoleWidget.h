#pragma once

#include "core/Vec2.h"

namespace eng {
class Widget;
}

// One widget of the role carousel and the place it returns to after every turn.
class RoleWidget {
public:
    // With recordPosition, the widget's current position becomes its initial position.
    void setWidget(eng::Widget* widget, bool recordPosition);
    void setInitialPos(const eng::Vec2& point) { initialPos = point; }
    eng::Widget* widget() const { return roleWidget; }
    const eng::Vec2& getInitialPos() const { return initialPos; }
    void GoInitialPos();

private:
    eng::Widget* roleWidget = nullptr;  // non-owning: it belongs to the layout
    eng::Vec2 initialPos;
};
