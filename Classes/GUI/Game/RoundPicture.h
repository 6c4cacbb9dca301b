#pragma once

#include <cstdint>
#include <vector>

#include "core/Node.h"
#include "render/Renderer.h"

namespace eng {
class ImageView;
class Sprite;
}  // namespace eng

// A round picture of an inside view (the close-up, the lens) drawn in rings round its centre: the
// disc where it covers fully without blending, the ring out to its edge blended, and nothing of a
// see-through middle. It takes over the drawing of an image view's picture; the view keeps its
// size, its place and its children. Every point is textured as the picture's own quad, so it looks
// exactly like the picture drawn whole.
class RoundPicture : public eng::Node {
public:
    // Over `view`'s picture, as its child at `zOrder`: see-through within `clear` units of the
    // centre, covering fully within `opaque` (0: nowhere), shown out to its edge (half its smaller
    // side). nullptr when the view shows no picture.
    static RoundPicture* attach(eng::ImageView* view, float clear, float opaque, int zOrder);
    ~RoundPicture() override;

    void draw(eng::Renderer* renderer, const eng::Mat4& transform, uint32_t flags) override;

private:
    RoundPicture() = default;
    void build(const eng::Size& size, float clear, float opaque);
    // The picture's point at `p` of the view, clamped to the picture.
    eng::RenderVertex pointAt(const eng::Vec2& p) const;
    void add(std::vector<eng::RenderVertex>& to, const std::vector<eng::RenderVertex>& vertices,
             const std::vector<uint16_t>& indices, const eng::Mat4& transform, const eng::Color4B& colour,
             const eng::BlendFunc& blend, eng::Renderer* renderer);

    eng::Sprite* picture = nullptr;  // retained; hidden in its view, drawn here
    eng::Size viewSize;
    std::vector<eng::RenderVertex> disc, ring;  // in the view's space
    std::vector<uint16_t> discIndices, ringIndices;
    std::vector<eng::RenderVertex> drawn;  // the last drawn part in world units
};
