#pragma once

#include <string>
#include <vector>

#include "core/Node.h"
#include "core/Rect.h"
#include "core/Vec2.h"
#include "render/Renderer.h"

namespace eng {
class SpriteFrame;
}

// The dim over the treatment screen behind an inside view: a one-colour picture stretched over a
// rectangle, leaving out a round hole where the view's own opaque close-up lies, so the pixels the
// close-up hides are not blended twice. The picture's colour is sampled at its centre, so the
// cover looks exactly like the picture drawn whole.
class InsideCover : public eng::Node {
public:
    // nullptr (one log line) when the frame is not loaded.
    static InsideCover* create(const std::string& frameName, const eng::Rect& area,
                               const eng::Vec2& holeCentre, float holeRadius);
    ~InsideCover() override;

    void draw(eng::Renderer* renderer, const eng::Mat4& transform, uint32_t flags) override;

    // The cover's triangles in node space (for tests): the rectangle less the hole.
    const std::vector<eng::RenderVertex>& getVertices() const { return vertices; }
    const std::vector<uint16_t>& getIndices() const { return indices; }

private:
    InsideCover() = default;
    bool initCover(eng::SpriteFrame* frame, const eng::Rect& area, const eng::Vec2& holeCentre,
                   float holeRadius);

    eng::SpriteFrame* frame = nullptr;  // retained
    std::vector<eng::RenderVertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<eng::RenderVertex> drawn;  // the vertices as last drawn, in world units
};
