#pragma once

#include "ui/Widget.h"

// Which tool a finger holds. One tool at a time: a second finger on another tool would take the
// screen into a phase where the first tool's touches no longer count, and leave that tool held
// in mid-air. Touches on any other tool are ignored until the holding finger lifts.
class HeldTool {
public:
    // True when the touch event on `tool` belongs to the held tool; a touch that begins while no
    // tool is held takes that tool, and the end of its touch lets it go.
    bool admit(int tool, eng::TouchEventType type);

private:
    int held = -1;
};
