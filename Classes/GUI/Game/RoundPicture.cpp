#include "GUI/Game/RoundPicture.h"

#include <algorithm>
#include <cmath>

#include "render/BlendFunc.h"
#include "render/Sprite.h"
#include "ui/ImageView.h"

using namespace eng;

namespace {

constexpr int SIDES = 48;
constexpr float PI = 3.14159265358979f;
constexpr float OUTER_MARGIN = 1.03f;

// Side 0 lies to the right of the centre and side 12 a quarter turn on, at 7.5 degrees a side.
Vec2 around(const Vec2& centre, float radius, int side) {
    const float angle = 2.0f * PI * static_cast<float>(side) / SIDES;
    return Vec2(centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius);
}

}  // namespace

RoundPicture* RoundPicture::attach(ImageView* view, float clear, float opaque, int zOrder) {
    Sprite* shown = view != nullptr ? view->getPictureSprite() : nullptr;
    // An empty picture is refused because pointAt divides by its width and height.
    if (shown == nullptr || shown->getContentSize().width <= 0 || shown->getContentSize().height <= 0) {
        return nullptr;
    }
    auto* round = new RoundPicture();
    if (!round->init()) {
        // `picture` is still null here, so the destructor releases nothing.
        delete round;
        return nullptr;
    }
    round->autorelease();
    round->picture = shown;
    // Balanced by the release in the destructor. draw reads the sprite's texture, program state
    // and blend function every time, so it has to live as long as this node.
    shown->retain();
    shown->setVisible(false);
    // `picture` has to be set by now, since build reads the sprite's quad through pointAt.
    round->build(view->getContentSize(), clear, opaque);
    view->addChild(round, zOrder);
    return round;
}

RoundPicture::~RoundPicture() {
    if (picture != nullptr) {
        picture->release();
    }
}

RenderVertex RoundPicture::pointAt(const Vec2& p) const {
    // The view stretches the picture's content over its own size.
    const Size size = picture->getContentSize();
    // In a view 200 wide showing a picture 100 wide, p.x = 150 becomes 75. If the quad spans 10 to
    // 90, `across` is 65 / 80 = 0.8125. The point found is then scaled back by 200 / 100 into the
    // view's space.
    const Vec2 local(p.x * size.width / viewSize.width, p.y * size.height / viewSize.height);
    const RenderVertex* quad = picture->getQuad();  // bottom-left, bottom-right, top-left, top-right
    const float across = std::clamp((local.x - quad[0].x) / (quad[1].x - quad[0].x), 0.0f, 1.0f);
    const float up = std::clamp((local.y - quad[0].y) / (quad[2].y - quad[0].y), 0.0f, 1.0f);
    RenderVertex point = picture->getQuadPoint(across, up);
    point.x = point.x * viewSize.width / size.width;
    point.y = point.y * viewSize.height / size.height;
    return point;
}

void RoundPicture::build(const Size& size, float clear, float opaque) {
    viewSize = size;
    const Vec2 centre(size.width / 2, size.height / 2);
    const float edge = std::min(size.width, size.height) / 2;
    // The inner edge's corners lie on its circle (its sides inside it); the outer edge's sides
    // lie a little outside the edge's circle, for a rim drawn out to the picture's border and its
    // smoothing (corners further out are cut back to the picture).
    const float inner = std::clamp(std::max(clear, opaque), 0.0f, edge);
    const float outer = edge * OUTER_MARGIN / std::cos(PI / SIDES);
    if (opaque > 0.0f) {
        disc.push_back(pointAt(centre));
        for (int side = 0; side < SIDES; ++side) {
            disc.push_back(pointAt(around(centre, inner, side)));
            const auto next = static_cast<uint16_t>(1 + (side + 1) % SIDES);
            discIndices.insert(discIndices.end(), {0, static_cast<uint16_t>(1 + side), next});
        }
    }
    for (int side = 0; side < SIDES; ++side) {
        ring.push_back(pointAt(around(centre, inner, side)));
        ring.push_back(pointAt(around(centre, outer, side)));
        const auto in = static_cast<uint16_t>(2 * side);
        const auto nextIn = static_cast<uint16_t>(2 * ((side + 1) % SIDES));
        ringIndices.insert(ringIndices.end(),
                           {in, static_cast<uint16_t>(in + 1), static_cast<uint16_t>(nextIn + 1), in,
                            static_cast<uint16_t>(nextIn + 1), nextIn});
    }
}

void RoundPicture::add(std::vector<RenderVertex>& to, const std::vector<RenderVertex>& vertices,
                       const std::vector<uint16_t>& indices, const Mat4& transform, const Color4B& colour,
                       const BlendFunc& blend, Renderer* renderer) {
    if (vertices.empty()) {
        return;
    }
    // Both parts share this buffer, so the renderer has to be done with the disc's vertices before
    // the ring is added.
    to = vertices;
    for (RenderVertex& v : to) {
        transform.transformPoint(v.x, v.y, &v.x, &v.y);
        v.color = colour;
    }
    renderer->addTriangles(to.data(), to.size(), indices.data(), indices.size(), picture->getTexture(),
                           picture->getGLProgramState(), blend);
}

void RoundPicture::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    Node* view = getParent();
    if (renderer == nullptr || view == nullptr) {
        return;
    }
    // The colour and opacity the view would give its picture.
    const uint8_t opacity = view->getDisplayedOpacity();
    const Color3B tint = view->getDisplayedColor();
    const Color4B colour(static_cast<uint8_t>(tint.r * opacity / 255),
                         static_cast<uint8_t>(tint.g * opacity / 255),
                         static_cast<uint8_t>(tint.b * opacity / 255), opacity);
    const BlendFunc& blend = picture->getBlendFunc();
    add(drawn, disc, discIndices, transform, colour, opacity == 255 ? BlendFunc::DISABLE : blend, renderer);
    add(drawn, ring, ringIndices, transform, colour, blend, renderer);
}
