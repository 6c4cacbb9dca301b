#include "GUI/Game/HeldTool.h"

bool HeldTool::admit(int tool, eng::TouchEventType type) {
    if (type == eng::TouchEventType::Began) {
        if (held >= 0) {
            return false;
        }
        held = tool;
        return true;
    }
    if (tool != held) {
        return false;
    }
    if (type == eng::TouchEventType::Ended || type == eng::TouchEventType::Canceled) {
        held = -1;
    }
    return true;
}
