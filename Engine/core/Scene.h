#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "core/Node.h"

namespace eng {

// The root of a screen: fills the window, its position places its bottom-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    // Construction left for the frames before the scene shows, so that no one frame builds a whole
    // screen. While a scene that replaces the running one has steps left, the director runs one at
    // the start of each frame and holds the scene back (the running scene goes on, the input that
    // comes meanwhile is dropped). One step a frame: the frame a screen shows on does not depend
    // on the machine's speed.
    void addBuildStep(std::function<void()> step);
    bool hasBuildSteps() const { return !buildSteps_.empty(); }
    // Runs the next step; false when none was left.
    bool runNextBuildStep();
    // Calls `done` in the frame of the last step, right after it (at once when none is left): what
    // needs the whole tree, such as looking for its pictures.
    void whenBuilt(std::function<void()> done);

protected:
    Scene();
    bool isReplayable() const override;

private:
    std::deque<std::function<void()>> buildSteps_;
    std::vector<std::function<void()>> whenBuilt_;
};

}  // namespace eng
