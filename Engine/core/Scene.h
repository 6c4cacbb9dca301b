#pragma once

#include "core/Node.h"

namespace eng {

// The root of a screen: fills the window, its position places its bottom-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene();
    bool isReplayable() const override;
};

}  // namespace eng
