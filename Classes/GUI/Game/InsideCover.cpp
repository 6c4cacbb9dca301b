#include "GUI/Game/InsideCover.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "render/BlendFunc.h"
#include "render/GLProgram.h"
#include "render/GLProgramState.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"

using namespace eng;

namespace {

// With the corners this makes 52 rays, hence 104 vertices and 312 indices, well within the 16-bit
// index type.
constexpr int HOLE_SIDES = 48;  // besides the four towards the rectangle's corners
constexpr float PI = 3.14159265358979f;

// Where the ray from `centre` at `angle` leaves the rectangle.
Vec2 onEdge(const Rect& area, const Vec2& centre, float angle) {
    const float dx = std::cos(angle);
    const float dy = std::sin(angle);
    float reach = 1.0e9f;
    if (dx > 1e-6f)
        reach = std::min(reach, (area.getMaxX() - centre.x) / dx);
    if (dx < -1e-6f)
        reach = std::min(reach, (area.getMinX() - centre.x) / dx);
    if (dy > 1e-6f)
        reach = std::min(reach, (area.getMaxY() - centre.y) / dy);
    if (dy < -1e-6f)
        reach = std::min(reach, (area.getMinY() - centre.y) / dy);
    return Vec2(centre.x + dx * reach, centre.y + dy * reach);
}

}  // namespace

InsideCover* InsideCover::create(const std::string& frameName, const Rect& area, const Vec2& holeCentre,
                                 float holeRadius) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (frame == nullptr || frame->getTexture() == nullptr) {
        logError("InsideCover: the picture %s is not loaded; no dim", frameName.c_str());
        return nullptr;
    }
    auto* cover = new InsideCover();
    if (!cover->initCover(frame, area, holeCentre, holeRadius)) {
        delete cover;
        return nullptr;
    }
    cover->autorelease();
    return cover;
}

InsideCover::~InsideCover() {
    if (frame != nullptr) {
        frame->release();
    }
}

bool InsideCover::initCover(SpriteFrame* picture, const Rect& area, const Vec2& holeCentre,
                            float holeRadius) {
    if (!Node::init()) {
        return false;
    }
    frame = picture;
    frame->retain();
    // Every vertex samples the picture's centre: its one colour, never a neighbour in the sheet.
    const Texture2D* texture = frame->getTexture();
    const Rect& rect = frame->getRect();
    const Size stored = frame->isRotated() ? Size(rect.size.height, rect.size.width) : rect.size;
    const float u = (rect.origin.x + stored.width * 0.5f) / static_cast<float>(texture->getPixelsWide());
    const float v = (rect.origin.y + stored.height * 0.5f) / static_cast<float>(texture->getPixelsHigh());
    const auto vertex = [u, v](const Vec2& p) {
        RenderVertex out;
        out.x = p.x;
        out.y = p.y;
        out.color = Color4B(255, 255, 255, 255);
        out.u = u;
        out.v = v;
        return out;
    };
    // The hole stays inside the rectangle; without room for one the cover is the whole rectangle.
    const Vec2 c(std::clamp(holeCentre.x, area.getMinX(), area.getMaxX()),
                 std::clamp(holeCentre.y, area.getMinY(), area.getMaxY()));
    const float room =
        std::min({c.x - area.getMinX(), area.getMaxX() - c.x, c.y - area.getMinY(), area.getMaxY() - c.y});
    const float radius = std::min(holeRadius, room);
    if (radius <= 1.0f) {
        for (const Vec2& p : {Vec2(area.getMinX(), area.getMinY()), Vec2(area.getMaxX(), area.getMinY()),
                              Vec2(area.getMinX(), area.getMaxY()), Vec2(area.getMaxX(), area.getMaxY())}) {
            vertices.push_back(vertex(p));
        }
        indices = {0, 1, 2, 2, 1, 3};
        return true;
    }
    // Rays from the hole's centre, the four corners among them, so that between two neighbouring
    // rays the rectangle's border is straight: each step is the quad between the hole's edge and
    // the border.
    std::vector<float> angles;
    for (int i = 0; i < HOLE_SIDES; ++i) {
        angles.push_back(2.0f * PI * static_cast<float>(i) / HOLE_SIDES);
    }
    for (const Vec2& corner : {Vec2(area.getMaxX(), area.getMaxY()), Vec2(area.getMinX(), area.getMaxY()),
                               Vec2(area.getMinX(), area.getMinY()), Vec2(area.getMaxX(), area.getMinY())}) {
        float angle = std::atan2(corner.y - c.y, corner.x - c.x);
        angles.push_back(angle < 0.0f ? angle + 2.0f * PI : angle);
    }
    std::sort(angles.begin(), angles.end());
    for (float angle : angles) {
        vertices.push_back(vertex(Vec2(c.x + std::cos(angle) * radius, c.y + std::sin(angle) * radius)));
        vertices.push_back(vertex(onEdge(area, c, angle)));
    }
    const auto count = static_cast<uint16_t>(angles.size());
    for (uint16_t i = 0; i < count; ++i) {
        const auto inner = static_cast<uint16_t>(2 * i);
        const auto next = static_cast<uint16_t>(2 * ((i + 1) % count));
        indices.insert(indices.end(),
                       {inner, static_cast<uint16_t>(inner + 1), static_cast<uint16_t>(next + 1), inner,
                        static_cast<uint16_t>(next + 1), next});
    }
    return true;
}

void InsideCover::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (renderer == nullptr) {
        return;
    }
    const uint8_t opacity = getDisplayedOpacity();
    const Color4B colour(opacity, opacity, opacity, opacity);
    drawn = vertices;
    for (RenderVertex& v : drawn) {
        transform.transformPoint(v.x, v.y, &v.x, &v.y);
        v.color = colour;
    }
    renderer->addTriangles(drawn.data(), drawn.size(), indices.data(), indices.size(), frame->getTexture(),
                           GLProgramState::getDefault(GLProgram::Builtin::Sprite),
                           BlendFunc::ALPHA_PREMULTIPLIED);
}
