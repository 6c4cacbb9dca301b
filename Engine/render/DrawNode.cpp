#include "render/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "render/GLProgramState.h"

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

// Enough sides that a cap or disc of this radius looks round at one unit per pixel.
unsigned segmentsFor(float radius) {
    // Three quarters of the radius, held between 8 and 64: radius 4 gives 8, radius 20 gives 15,
    // radius 100 gives 64.
    return static_cast<unsigned>(std::clamp(radius * 0.75f, 8.0f, 64.0f));
}

}  // namespace

DrawNode* DrawNode::create(float defaultLineWidth) {
    auto* node = new DrawNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->lineWidth_ = defaultLineWidth;
    node->autorelease();
    return node;
}

// Returns the new vertex's position in the list; the limit the callers check keeps that within 16
// bits.
uint16_t DrawNode::addVertex(const Vec2& p, const Color4F& color) {
    RenderVertex v;
    v.x = p.x;
    v.y = p.y;
    v.color = Color4B(color);
    vertices_.push_back(v);
    return static_cast<uint16_t>(vertices_.size() - 1);
}

void DrawNode::addFan(const Vec2& center, float radius, float startAngle, float sweep, unsigned segments,
                      const Color4F& color) {
    // A fan adds its centre, a first rim point and one more per segment, hence the 2. With at most
    // 65535 vertices the highest index is 65534.
    if (vertices_.size() + segments + 2 > 65535) {
        logError("DrawNode: too many shapes in one node; clear() it");
        return;
    }
    const uint16_t middle = addVertex(center, color);
    uint16_t previous = addVertex(center + Vec2(std::cos(startAngle), std::sin(startAngle)) * radius, color);
    for (unsigned i = 1; i <= segments; ++i) {
        const float a = startAngle + sweep * static_cast<float>(i) / static_cast<float>(segments);
        const uint16_t next = addVertex(center + Vec2(std::cos(a), std::sin(a)) * radius, color);
        indices_.insert(indices_.end(), {middle, previous, next});
        previous = next;
    }
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (radius <= 0)
        return;
    const Vec2 along = to - from;
    const float length = along.length();
    // A zero-length segment is just its two caps: a dot.
    const Vec2 dir = length > 0 ? along / length : Vec2(1, 0);
    const Vec2 normal(-dir.y * radius, dir.x * radius);
    if (vertices_.size() + 4 > 65535) {
        logError("DrawNode: too many shapes in one node; clear() it");
        return;
    }
    const uint16_t a = addVertex(from + normal, color);
    const uint16_t b = addVertex(from - normal, color);
    const uint16_t c = addVertex(to + normal, color);
    const uint16_t d = addVertex(to - normal, color);
    indices_.insert(indices_.end(), {a, b, c, c, b, d});
    const float angle = std::atan2(dir.y, dir.x);
    const unsigned segments = segmentsFor(radius);
    addFan(from, radius, angle + kPi * 0.5f, kPi, segments, color);
    addFan(to, radius, angle - kPi * 0.5f, kPi, segments, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    drawSegment(from, to, lineWidth_ * 0.5f, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
    if (radius <= 0 || segments < 3)
        return;
    addFan(center, radius, angle, 2 * kPi, segments, color);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    if (radius <= 0)
        return;
    addFan(position, radius, 0, 2 * kPi, segmentsFor(radius) * 2, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    if (vertices_.size() + 4 > 65535) {
        logError("DrawNode: too many shapes in one node; clear() it");
        return;
    }
    const uint16_t a = addVertex(origin, color);
    const uint16_t b = addVertex(Vec2(destination.x, origin.y), color);
    const uint16_t c = addVertex(Vec2(origin.x, destination.y), color);
    const uint16_t d = addVertex(destination, color);
    indices_.insert(indices_.end(), {a, b, c, c, b, d});
}

void DrawNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    if (vertices_.size() + 3 > 65535) {
        logError("DrawNode: too many shapes in one node; clear() it");
        return;
    }
    // A braced list is evaluated left to right and before insert runs, so the vertices are stored
    // in the order a, b, c.
    indices_.insert(indices_.end(), {addVertex(a, color), addVertex(b, color), addVertex(c, color)});
}

// Both lists must be emptied together, since the indices are positions in vertices_.
void DrawNode::clear() {
    vertices_.clear();
    indices_.clear();
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer || indices_.empty())
        return;
    const float opacity = displayedOpacity_ / 255.0f;
    scratch_.resize(vertices_.size());
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const RenderVertex& in = vertices_[i];
        RenderVertex& out = scratch_[i];
        transform.transformPoint(in.x, in.y, &out.x, &out.y);
        const float a = in.color.a * opacity;
        out.color = Color4B(static_cast<uint8_t>(std::lround(in.color.r * a / 255.0f)),
                            static_cast<uint8_t>(std::lround(in.color.g * a / 255.0f)),
                            static_cast<uint8_t>(std::lround(in.color.b * a / 255.0f)),
                            static_cast<uint8_t>(std::lround(a)));
    }
    renderer->addTriangles(scratch_.data(), scratch_.size(), indices_.data(), indices_.size(), nullptr,
                           GLProgramState::getDefault(GLProgram::Builtin::Color), blend_);
}

}  // namespace eng
