#include "render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "core/Log.h"
#include "render/GLProgramState.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace eng {

namespace {

// Shared end of the factories: runs init on a new sprite, deletes it when init fails, and
// otherwise returns it autoreleased, so a caller that wants to keep it must retain it or add it to
// a parent.
template <typename Init>
Sprite* makeSprite(Sprite* sprite, Init&& init) {
    if (!std::forward<Init>(init)(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

// Without a texture the rect is empty, which updateQuad takes as nothing to draw.
Rect wholeTexture(const Texture2D* texture) {
    return texture ? Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                          static_cast<float>(texture->getPixelsHigh()))
                   : Rect::ZERO;
}

}  // namespace

Sprite::Sprite() {
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
}

Sprite::~Sprite() {
    safeRelease(texture_);
    safeRelease(frame_);
    safeRelease(programState_);
}

Sprite* Sprite::create() {
    return makeSprite(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture)
        return nullptr;
    return createWithTexture(texture);
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture)
        return nullptr;
    return createWithTexture(texture, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createWithTexture(texture, wholeTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) {
        logError("Sprite: no texture given");
        return nullptr;
    }
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        logError("Sprite: no sprite frame given");
        return nullptr;
    }
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(name);
    if (!frame) {
        logError("Sprite: no sprite frame named \"%s\"", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    return initWithTexture(nullptr, Rect::ZERO, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init())
        return false;
    if (texture)
        texture->retain();
    safeRelease(texture_);
    texture_ = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated()))
        return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == texture_)
        return;
    if (texture)
        texture->retain();
    safeRelease(texture_);
    texture_ = texture;
    if (rect_.size.width <= 0 || rect_.size.height <= 0) {
        const Rect whole = wholeTexture(texture);
        setTextureRect(whole, false, whole.size);
    } else {
        updateQuad();
    }
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    // Must come before updateQuad, which centres the rect in contentSize_.
    setContentSize(untrimmedSize);
    updateQuad();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        return;
    frame->retain();
    safeRelease(frame_);
    frame_ = frame;
    if (frame->getTexture() != texture_) {
        frame->getTexture()->retain();
        safeRelease(texture_);
        texture_ = frame->getTexture();
    }
    unflippedOffsetFromCenter_ = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(frameName);
    if (!frame) {
        logError("Sprite: no sprite frame named \"%s\"", frameName.c_str());
        return;
    }
    setSpriteFrame(frame);
}

// Compares texture, rect and rotation by value, so another frame object describing the same region
// also counts; offset and original size are not compared.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_ && frame->getRect() == rect_ &&
           frame->isRotated() == rectRotated_;
}

void Sprite::setFlippedX(bool flipped) {
    if (flippedX_ == flipped)
        return;
    flippedX_ = flipped;
    updateQuad();
}

void Sprite::setFlippedY(bool flipped) {
    if (flippedY_ == flipped)
        return;
    flippedY_ = flipped;
    updateQuad();
}

void Sprite::setGLProgramState(GLProgramState* state) {
    if (state)
        state->retain();
    safeRelease(programState_);
    programState_ = state;
    worldQuadValid_ = false;  // the blend drawn with depends on it
    markChanged();
}

void Sprite::setBlendFunc(const BlendFunc& blend) {
    blend_ = blend;
    worldQuadValid_ = false;
    markChanged();
}

// The default state is only reported here; programState_ stays null, and draw passes that null on.
GLProgramState* Sprite::getGLProgramState() const {
    return programState_ ? programState_ : GLProgramState::getDefault(GLProgram::Builtin::Sprite);
}

void Sprite::setGLProgram(GLProgram* program) {
    setGLProgramState(GLProgramState::create(program));
}

// Interpolates along the bottom and top edges by across, then between them by up. With corners at
// x 25 and 85, across 0.5 gives 55. Flips and rotation are already in the corners' texture
// coordinates, so they need no extra handling; the colour is left at its default.
RenderVertex Sprite::getQuadPoint(float across, float up) const {
    const auto mix = [this, across, up](float RenderVertex::*field) {
        const float low = quad_[0].*field + (quad_[1].*field - quad_[0].*field) * across;
        const float high = quad_[2].*field + (quad_[3].*field - quad_[2].*field) * across;
        return low + (high - low) * up;
    };
    RenderVertex point;
    point.x = mix(&RenderVertex::x);
    point.y = mix(&RenderVertex::y);
    point.u = mix(&RenderVertex::u);
    point.v = mix(&RenderVertex::v);
    return point;
}

void Sprite::updateQuad() {
    worldQuadValid_ = false;
    markChanged();
    hasQuad_ = texture_ && rect_.size.width > 0 && rect_.size.height > 0;
    // The drawn rect sits centred in the content, moved by the trimming offset
    // (mirrored with the flips).
    const Vec2 offset(flippedX_ ? -unflippedOffsetFromCenter_.x : unflippedOffsetFromCenter_.x,
                      flippedY_ ? -unflippedOffsetFromCenter_.y : unflippedOffsetFromCenter_.y);
    offsetPosition_ = Vec2((contentSize_.width - rect_.size.width) * 0.5f + offset.x,
                           (contentSize_.height - rect_.size.height) * 0.5f + offset.y);
    const float x1 = offsetPosition_.x;
    const float y1 = offsetPosition_.y;
    const float x2 = x1 + rect_.size.width;
    const float y2 = y1 + rect_.size.height;
    quad_[0].x = x1;
    quad_[0].y = y1;  // bottom-left
    quad_[1].x = x2;
    quad_[1].y = y1;  // bottom-right
    quad_[2].x = x1;
    quad_[2].y = y2;  // top-left
    quad_[3].x = x2;
    quad_[3].y = y2;  // top-right
    left_ = x1;
    right_ = x2;
    bottom_ = y1;
    top_ = y2;

    if (!texture_)
        return;
    const float w = static_cast<float>(texture_->getPixelsWide());
    const float h = static_cast<float>(texture_->getPixelsHigh());
    // Texture coordinates of the upright picture's corners; v grows downwards
    // because rows are stored top first.
    float u[4];
    float v[4];
    if (!rectRotated_) {
        const float left = rect_.origin.x / w;
        const float right = (rect_.origin.x + rect_.size.width) / w;
        const float top = rect_.origin.y / h;
        const float bottom = (rect_.origin.y + rect_.size.height) / h;
        u[0] = left;
        v[0] = bottom;
        u[1] = right;
        v[1] = bottom;
        u[2] = left;
        v[2] = top;
        u[3] = right;
        v[3] = top;
    } else {
        // Stored a quarter turn clockwise: the picture's top-left is the stored
        // top-right, its bottom-left the stored top-left.
        const float left = rect_.origin.x / w;
        const float right = (rect_.origin.x + rect_.size.height) / w;
        const float top = rect_.origin.y / h;
        const float bottom = (rect_.origin.y + rect_.size.width) / h;
        u[0] = left;
        v[0] = top;
        u[1] = left;
        v[1] = bottom;
        u[2] = right;
        v[2] = top;
        u[3] = right;
        v[3] = bottom;
    }
    if (flippedX_) {
        std::swap(u[0], u[1]);
        std::swap(v[0], v[1]);
        std::swap(u[2], u[3]);
        std::swap(v[2], v[3]);
    }
    if (flippedY_) {
        std::swap(u[0], u[2]);
        std::swap(v[0], v[2]);
        std::swap(u[1], u[3]);
        std::swap(v[1], v[3]);
    }
    for (int i = 0; i < 4; ++i) {
        quad_[i].u = u[i];
        quad_[i].v = v[i];
    }
}

void Sprite::updateWorldQuad(const Mat4& transform) {
    const uint8_t opacity = displayedOpacity_;
    const Color4B color(static_cast<uint8_t>(displayedColor_.r * opacity / 255),
                        static_cast<uint8_t>(displayedColor_.g * opacity / 255),
                        static_cast<uint8_t>(displayedColor_.b * opacity / 255), opacity);
    for (int i = 0; i < 4; ++i) {
        worldQuad_[i] = quad_[i];
        worldQuad_[i].color = color;
    }
    placeWorldQuad(transform);
    worldColor_ = displayedColor_;
    worldOpacity_ = opacity;
    // A fully covering picture drawn as it is needs no blending: the cheapest pixels there are.
    const bool opaque = frame_ && frame_->isOpaque() && opacity == 255 && !programState_ &&
                        blend_ == BlendFunc::ALPHA_PREMULTIPLIED && isFrameDisplayed(frame_);
    worldBlend_ = opaque ? BlendFunc::DISABLE : blend_;
    worldQuadValid_ = true;
}

void Sprite::placeWorldQuad(const Mat4& transform) {
    // The quad is a rectangle in node space: its corners share their x and y, so each product of the
    // transform with a coordinate is made once (and the sums are those of Mat4::transformPoint).
    const float* m = transform.m;
    const float xLeft = m[0] * left_, xRight = m[0] * right_, yLeft = m[1] * left_, yRight = m[1] * right_;
    const float xBottom = m[4] * bottom_, xTop = m[4] * top_, yBottom = m[5] * bottom_, yTop = m[5] * top_;
    worldQuad_[0].x = xLeft + xBottom + m[12];
    worldQuad_[0].y = yLeft + yBottom + m[13];
    worldQuad_[1].x = xRight + xBottom + m[12];
    worldQuad_[1].y = yRight + yBottom + m[13];
    worldQuad_[2].x = xLeft + xTop + m[12];
    worldQuad_[2].y = yLeft + yTop + m[13];
    worldQuad_[3].x = xRight + xTop + m[12];
    worldQuad_[3].y = yRight + yTop + m[13];
    worldKey_ = transform.toAffine();
}

bool Sprite::isReplayable() const {
    return typeid(*this) == typeid(Sprite);
}

void Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    if (displayedOpacity_ != worldOpacity_)
        worldQuadValid_ = false;
}

void Sprite::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    if (displayedColor_ != worldColor_)
        worldQuadValid_ = false;
}

void Sprite::prepareWorldQuad(const Mat4& transform, uint32_t flags) {
    // Drawn by its own visit without FLAGS_TRANSFORM_DIRTY, the transform is the last visit's.
    const bool fromVisit = &transform == &modelViewTransform_;
    const bool sameAsLastVisit = fromVisit && worldFromVisit_ && !(flags & FLAGS_TRANSFORM_DIRTY);
    if (!worldQuadValid_) {
        updateWorldQuad(transform);
    } else if (!sameAsLastVisit && !transform.sameAffine(worldKey_)) {
        placeWorldQuad(transform);  // only moved: the colours and the blend stay
    }
    worldFromVisit_ = fromVisit;
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer || !hasQuad_)
        return;
    prepareWorldQuad(transform, flags);
    // nullptr asks the renderer for the plain sprite program.
    renderer->addQuad(worldQuad_, texture_, programState_, worldBlend_);
}

bool Sprite::drawInPlace(Renderer* renderer, const Mat4& transform, uint32_t flags, const DrawMark& from,
                         const DrawMark& to) {
    if (!renderer || !hasQuad_)
        return false;
    prepareWorldQuad(transform, flags);
    return renderer->rewriteQuad(from, to, worldQuad_, texture_, programState_, worldBlend_);
}

}  // namespace eng
