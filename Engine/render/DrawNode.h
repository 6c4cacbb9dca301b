#pragma once

#include <vector>

#include "core/Color.h"
#include "core/Node.h"
#include "render/BlendFunc.h"
#include "render/Renderer.h"

namespace eng {

// Filled shapes in node space, drawn in one batch with the colour program.
// Colours are straight (not premultiplied); the node premultiplies them, and its
// displayed opacity scales them.
class DrawNode : public Node {
public:
    static DrawNode* create(float defaultLineWidth = 2.0f);

    // A thick line of half-width `radius` with round caps at both ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // A line of the default width, with round caps.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    // A filled disc; `angle` (radians) turns the polygon of `segments` sides.
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                         const Color4F& color);
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    // Forgets every shape.
    void clear();

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    float getDefaultLineWidth() const { return lineWidth_; }
    void setDefaultLineWidth(float width) { lineWidth_ = width; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    DrawNode() = default;

    // Node-space vertices (colours straight) and their triangles.
    std::vector<RenderVertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<RenderVertex> scratch_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    float lineWidth_ = 2.0f;

private:
    uint16_t addVertex(const Vec2& p, const Color4F& color);
    void addFan(const Vec2& center, float radius, float startAngle, float sweep, unsigned segments,
                const Color4F& color);
};

}  // namespace eng
