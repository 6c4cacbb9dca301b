#pragma once

#include <deque>
#include <functional>
#include <vector>

namespace eng {

// What is left of a screen's construction, run a step at a time by whoever shows the screen (the
// director for a scene, a form for itself), so that no one frame builds a whole screen. One step a
// frame: the frame a screen shows on does not depend on the machine's speed.
class BuildSteps {
public:
    void add(std::function<void()> step);
    bool empty() const { return steps_.empty(); }
    // Runs the next step; false when none was left.
    bool runNext();
    // Calls `done` in the frame of the last step, right after it (at once when none is left): what
    // needs the whole tree, such as looking for its pictures.
    void whenDone(std::function<void()> done);

private:
    std::deque<std::function<void()>> steps_;
    std::vector<std::function<void()>> whenDone_;
};

}  // namespace eng
