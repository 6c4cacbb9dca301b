#pragma once

#include <functional>
#include <utility>

#include "core/BuildSteps.h"
#include "core/Node.h"

namespace eng {

// The root of a screen: fills the window, its position places its bottom-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    // Construction left for the frames before the scene shows (BuildSteps). While a scene that
    // replaces the running one has steps left, the director runs one at the start of each frame
    // and holds the scene back: the running scene goes on, the input that comes meanwhile is
    // dropped.
    void addBuildStep(std::function<void()> step) { buildSteps_.add(std::move(step)); }
    bool hasBuildSteps() const { return !buildSteps_.empty(); }
    bool runNextBuildStep() { return buildSteps_.runNext(); }
    void whenBuilt(std::function<void()> done) { buildSteps_.whenDone(std::move(done)); }

protected:
    Scene();
    bool isReplayable() const override;

private:
    BuildSteps buildSteps_;
};

}  // namespace eng
