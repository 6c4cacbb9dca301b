#include "GUI/Game/GraphicsBoard.h"

#include <algorithm>
#include <cmath>

#include "Common/Utils.h"
#include "core/Log.h"
#include "core/Scheduler.h"
#include "render/BlendFunc.h"
#include "render/DrawNode.h"
#include "render/GLProgram.h"
#include "render/GLProgramState.h"
#include "render/Image.h"
#include "render/RenderTexture.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"

using namespace eng;

namespace {

constexpr BlendFunc BRUSH_BLEND{BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA};
// Only the source's alpha counts: an opaque brush pixel leaves nothing, one of alpha 0.25 leaves
// three quarters of the stroke.
constexpr BlendFunc ERASER_BLEND{BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA};
constexpr BlendFunc FADE_BLEND{BlendFactor::ZERO, BlendFactor::SRC_ALPHA};
// Over a texture just cleared to zero the second term vanishes and the source is copied unchanged,
// alpha included; ReplaceDisplay therefore clears first.
constexpr BlendFunc REPLACE_BLEND{BlendFactor::ONE, BlendFactor::SRC_ALPHA};

constexpr float LINE_RADIUS = 0.3f;    // of the brush's width
constexpr float STAMP_SPACING = 0.3f;  // of the brush's height
constexpr float FADE_PER_SECOND = 0.5f;

const char* const SHADERS[EGraphicsBoardMode_Count][2] = {
    {"Shaders/GraphicsBoard_Color.vsh", "Shaders/GraphicsBoard_Color.fsh"},
    {"Shaders/GraphicsBoard_ColorWithPalette.vsh", "Shaders/GraphicsBoard_ColorWithPalette.fsh"},
    {"Shaders/GraphicsBoard_Stencil.vsh", "Shaders/GraphicsBoard_Stencil.fsh"},
};

Sprite* spriteOfFrame(const std::string& name) {
    SpriteFrame* frame = Utils::getSpriteFrame(name);
    return frame != nullptr ? Sprite::createWithSpriteFrame(frame) : nullptr;
}

// A frame of an atlas drawn into a texture of its own size, rows top first like a picture file.
Sprite* pictureOfFrame(const std::string& name) {
    Sprite* framed = spriteOfFrame(name);
    if (framed == nullptr) {
        return nullptr;
    }
    const Size size = framed->getContentSize();
    RenderTexture* copy = RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (copy == nullptr) {
        return nullptr;
    }
    framed->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    framed->setPosition(Vec2::ZERO);
    copy->beginWithClear(0, 0, 0, 0);
    copy->render(framed);
    copy->end();
    Texture2D* texture = Texture2D::createWithImage(copy->readback());
    return texture != nullptr ? Sprite::createWithTexture(texture) : nullptr;
}

// The blank canvas's picture: a power of two on each side, so that stretching it over a canvas of
// whole units places its corners exactly where a picture of the canvas's size would have them.
constexpr int BLANK_SIDE = 4;
// The pictures standing in for the sheets and the stroke texture while the driver is prepared: not a
// power of two, as those are not; a software GL keys its pipelines on that too.
constexpr int STAND_IN_SIDE = 3;

Texture2D* flatPicture(int side, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < side * side; ++i) {
        pixels.insert(pixels.end(), {r, g, b, a});
    }
    return Texture2D::createWithImage(Image(side, side, std::move(pixels), true));
}

// The blank canvas: the mode-0 shader uses its alpha only, as the paintable area.
Texture2D* opaqueBlack() {
    return flatPicture(BLANK_SIDE, 0, 0, 0, 255);
}

// The box around a segment of that half-width.
Rect around(const Vec2& a, const Vec2& b, float radius) {
    const float x = std::min(a.x, b.x) - radius;
    const float y = std::min(a.y, b.y) - radius;
    return Rect(x, y, std::abs(a.x - b.x) + 2 * radius, std::abs(a.y - b.y) + 2 * radius);
}

// The canvas is drawn on the screen, whose pixels have a format of their own and so a pipeline of
// their own: the node is drawn into the screen's bottom-left corner, before the frame's clear.
void drawOnScreen(Node* node, int side) {
    Renderer* renderer = Renderer::active();
    if (renderer == nullptr) {
        return;
    }
    RenderTarget corner;
    corner.viewportWidth = side;
    corner.viewportHeight = side;
    corner.projection = Mat4::orthographic(0, static_cast<float>(side), 0, static_cast<float>(side), -1, 1);
    renderer->pushTarget(corner);
    node->visit(renderer, Mat4::IDENTITY, Node::FLAGS_DIRTY_MASK);
    renderer->popTarget();
}

}  // namespace

bool GraphicsBoard::prepareDriver(int step) {
    const BlendFunc LINE_BLENDS[] = {BRUSH_BLEND, ERASER_BLEND, FADE_BLEND};
    const BlendFunc STAMP_BLENDS[] = {BRUSH_BLEND, ERASER_BLEND, REPLACE_BLEND};
    constexpr int LINES = 3;
    constexpr int STAMPS = 3;
    if (step < 0 || step >= LINES + STAMPS + EGraphicsBoardMode_Count) {
        return false;
    }
    constexpr int SIDE = 16;
    RenderTexture* target = RenderTexture::create(SIDE, SIDE);
    Texture2D* white = flatPicture(STAND_IN_SIDE, 255, 255, 255, 255);
    if (target == nullptr || white == nullptr) {
        return true;
    }
    const Vec2 middle(SIDE / 2, SIDE / 2);
    Node* drawn = nullptr;
    if (step < LINES) {
        DrawNode* line = DrawNode::create();
        line->setBlendFunc(LINE_BLENDS[step]);
        line->drawSegment(Vec2::ZERO, middle, 2, Color4F(1, 1, 1, 1));
        drawn = line;
    } else {
        const int mode = step - LINES - STAMPS;
        // The paint-only mode shows the blank canvas's picture; the others a sheet's.
        Sprite* sprite = Sprite::createWithTexture(mode == EGraphicsBoardMode_Color ? opaqueBlack() : white);
        sprite->setPosition(middle);
        sprite->setBlendFunc(mode < 0 ? STAMP_BLENDS[step - LINES] : BRUSH_BLEND);
        if (mode >= 0) {
            const auto& files = SHADERS[mode];
            GLProgramState* state = GLProgramState::create(GLProgram::createWithFiles(files[0], files[1]));
            state->setUniformTexture("u_texture1", white);
            sprite->setGLProgramState(state);
        }
        drawn = sprite;
    }
    target->beginWithClear(0, 0, 0, 0);
    target->render(drawn);
    target->end();
    if (step >= LINES + STAMPS) {
        drawOnScreen(drawn, SIDE);  // where the canvas is drawn
    }
    return true;
}

GraphicsBoard* GraphicsBoard::Create(const Rect& rect, const std::string& brushFrameName,
                                     const Color4B& colour) {
    auto* board = new GraphicsBoard();
    // One flat colour: a picture of a few pixels stretched over the rectangle samples the same
    // everywhere as one of the rectangle's size would.
    Sprite* picture = nullptr;
    const int width = static_cast<int>(rect.size.width);
    const int height = static_cast<int>(rect.size.height);
    if (width > 0 && height > 0) {
        picture = Sprite::createWithTexture(opaqueBlack());
        picture->setScale(static_cast<float>(width) / BLANK_SIDE, static_cast<float>(height) / BLANK_SIDE);
    } else {
        logError("GraphicsBoard: a blank canvas of %d x %d is empty", width, height);
    }
    if (!board->InitWithFile(picture, spriteOfFrame(brushFrameName), EGraphicsBoardMode_Color, colour)) {
        delete board;
        return nullptr;
    }
    board->autorelease();
    return board;
}

// A missing picture frame makes the creation fail, but a missing brush frame does not: the board
// then refuses to draw until SetBrush or SetEraser supplies a sprite.
GraphicsBoard* GraphicsBoard::Create(const std::string& pictureFrameName, const std::string& brushFrameName,
                                     EGraphicsBoardMode mode, const Color4B& colour) {
    auto* board = new GraphicsBoard();
    if (!board->InitWithFile(pictureOfFrame(pictureFrameName), spriteOfFrame(brushFrameName), mode, colour)) {
        delete board;
        return nullptr;
    }
    board->autorelease();
    return board;
}

bool GraphicsBoard::InitWithFile(Sprite* pictureSprite, Sprite* brushSprite, EGraphicsBoardMode mode,
                                 const Color4B& colour) {
    if (pictureSprite == nullptr || !Node::init()) {
        return false;
    }
    picture = pictureSprite;
    addChild(picture);
    picture->setBlendFunc(BRUSH_BLEND);
    if (brushSprite != nullptr) {
        brushSprite->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        brushSprite->setPosition(Vec2::ZERO);
    }
    SetBrush(brushSprite, colour);
    const Size size = canvasSize();
    strokes = RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (strokes == nullptr) {
        return false;
    }
    strokes->retain();
    tileColumns = static_cast<int>(std::ceil(size.width / TILE));
    tileRows = static_cast<int>(std::ceil(size.height / TILE));
    ClearRenderTexture();
    SetShader(mode);
    return true;
}

GraphicsBoard::~GraphicsBoard() {
    unscheduleAllCallbacks();
    if (picture != nullptr) {
        picture->removeFromParentAndCleanup(true);
    }
    safeRelease(brush);
    safeRelease(strokes);
}

void GraphicsBoard::setPosition(const Vec2& position) {
    Node::setPosition(position);
    if (strokes != nullptr) {
        // The stroke texture is never drawn; its node only follows the board.
        strokes->setPosition(
            convertToWorldSpace(Vec2(contentSize_.width * 0.5f, contentSize_.height * 0.5f)));
    }
}

void GraphicsBoard::setAnchorPoint(const Vec2& anchor) {
    Node::setAnchorPoint(anchor);
    if (picture != nullptr) {
        picture->setAnchorPoint(anchor);
    }
}

void GraphicsBoard::replaceBrush(Sprite* sprite) {
    // Retained before the old one is released, so that passing the current brush again cannot
    // destroy it in between.
    sprite->retain();
    safeRelease(brush);
    brush = sprite;
    brush->setLocalZOrder(1);
}

// Also ends erasing: the blend is reset even when no sprite is given, so a call with a null sprite
// turns the eraser back into a brush.
void GraphicsBoard::SetBrush(Sprite* sprite, const Color4B& colour) {
    if (sprite != nullptr) {
        replaceBrush(sprite);
    }
    if (brush == nullptr) {
        return;
    }
    brush->setBlendFunc(BRUSH_BLEND);
    brush->setColor(Color3B(colour.r, colour.g, colour.b));
    brush->setOpacity(colour.a);
}

void GraphicsBoard::SetEraser(Sprite* sprite, bool clear) {
    if (sprite != nullptr) {
        replaceBrush(sprite);
    }
    if (brush != nullptr) {
        // BrushMove and BrushMoveByDrawnode copy this blend to what they draw, which is what makes
        // them erase.
        brush->setBlendFunc(ERASER_BLEND);
    }
    if (clear) {
        // Transparent, not black: a black stroke texture would blacken the canvas in every mode.
        ClearRenderTexture();
    }
}

void GraphicsBoard::SetShader(EGraphicsBoardMode chosen) {
    if (chosen < 0 || chosen >= EGraphicsBoardMode_Count || picture == nullptr || strokes == nullptr) {
        ENG_ASSERT(false);
        return;
    }
    GLProgramState* state =
        GLProgramState::create(GLProgram::createWithFiles(SHADERS[chosen][0], SHADERS[chosen][1]));
    state->setUniformTexture("u_texture1", strokes->getTexture());
    picture->setGLProgramState(state);
    mode = chosen;
    // The board draws the picture itself in the paint-only mode, tile by painted tile.
    picture->setVisible(mode != EGraphicsBoardMode_Color);
}

// The hidden picture is not drawn as a child, so its own transform is multiplied in here to place
// the tiles where it would stand.
void GraphicsBoard::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (renderer != nullptr && mode == EGraphicsBoardMode_Color && picture != nullptr) {
        drawPaintedTiles(renderer, transform.mulAffine2D(picture->getNodeToParentTransform()));
    }
}

// Flags are set in every mode, so a later switch to the Color mode finds them right. Erasing does
// not take them back; ClearRenderTexture and the end of the slow fade reset them.
void GraphicsBoard::markPainted(const Rect& area) {
    if (area.size.width <= 0.0f || area.size.height <= 0.0f || strokes == nullptr) {
        return;
    }
    // A margin for the edge pixels that linear filtering spreads, in the texture and when sampled.
    constexpr float MARGIN = 2.0f;
    const float height = static_cast<float>(strokes->getPixelsHigh());
    // The stroke texture runs from the picture's top: its y is the picture's height less y.
    const float bottom = height - (area.origin.y + area.size.height) - MARGIN;
    // With a height of 320, an area from y 10 to 40 gives bottom 278 and top 312, hence rows 8 and
    // 9.
    const float top = height - area.origin.y + MARGIN;
    // Clamping keeps the index inside the vector when a stroke runs off the canvas. An area wholly
    // outside flags the nearest edge tiles, which costs some drawing but shows nothing extra.
    const auto tile = [](float at, int count) {
        return std::clamp(static_cast<int>(std::floor(at / TILE)), 0, count - 1);
    };
    const int column0 = tile(area.origin.x - MARGIN, tileColumns);
    const int column1 = tile(area.origin.x + area.size.width + MARGIN, tileColumns);
    for (int row = tile(bottom, tileRows); row <= tile(top, tileRows); ++row) {
        for (int column = column0; column <= column1; ++column) {
            paintedTiles[static_cast<std::size_t>(row * tileColumns + column)] = true;
        }
    }
}

void GraphicsBoard::drawPaintedTiles(Renderer* renderer, const Mat4& transform) {
    const Size size = canvasSize();
    const uint8_t opacity = picture->getDisplayedOpacity();
    const Color3B tint = picture->getDisplayedColor();
    const Color4B colour(static_cast<uint8_t>(tint.r * opacity / 255),
                         static_cast<uint8_t>(tint.g * opacity / 255),
                         static_cast<uint8_t>(tint.b * opacity / 255), opacity);
    // A point of the picture by its share of the width and height, placed and textured like the
    // picture's own quad.
    const auto vertex = [&](float sx, float sy) {
        RenderVertex v = picture->getQuadPoint(sx, sy);
        transform.transformPoint(v.x, v.y, &v.x, &v.y);
        v.color = colour;
        return v;
    };
    for (int row = 0; row < tileRows; ++row) {
        int column = 0;
        while (column < tileColumns) {
            if (!paintedTiles[static_cast<std::size_t>(row * tileColumns + column)]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < tileColumns &&
                   paintedTiles[static_cast<std::size_t>(row * tileColumns + column)]) {
                ++column;
            }
            // One quad for each run of painted tiles in a row.
            const float x0 = std::min(first * TILE / size.width, 1.0f);
            const float x1 = std::min(column * TILE / size.width, 1.0f);
            const float y0 = std::min(row * TILE / size.height, 1.0f);
            const float y1 = std::min((row + 1) * TILE / size.height, 1.0f);
            const RenderVertex quad[4] = {vertex(x0, y0), vertex(x1, y0), vertex(x0, y1), vertex(x1, y1)};
            renderer->addQuad(quad, picture->getTexture(), picture->getGLProgramState(),
                              picture->getBlendFunc());
        }
    }
}

Size GraphicsBoard::canvasSize() const {
    const Size content = picture->getContentSize();
    return Size(content.width * picture->getScaleX(), content.height * picture->getScaleY());
}

bool GraphicsBoard::canDraw(const char* function, int line) const {
    if (strokes == nullptr || brush == nullptr) {
        assertLine(__FILE__, function, line);
        return false;
    }
    return true;
}

Vec2 GraphicsBoard::mapped(const Vec2& point) const {
    return Vec2(point.x, static_cast<float>(strokes->getPixelsHigh()) - point.y);
}

// Builds a new sprite each time and leaves colour, opacity, blend and scale at their defaults;
// BrushMove copies these from the brush itself.
Sprite* GraphicsBoard::stampOfBrush() const {
    Sprite* stamp = brush->getSpriteFrame() != nullptr
                        ? Sprite::createWithSpriteFrame(brush->getSpriteFrame())
                        : Sprite::createWithTexture(brush->getTexture(), brush->getTextureRect(),
                                                    brush->isTextureRectRotated());
    if (stamp != nullptr) {
        // Stamps go into the upside-down stroke texture, so they are flipped to show upright.
        stamp->setFlippedY(true);
    }
    return stamp;
}

// Strokes, the fade and ReplaceDisplay all go through here, which keeps the tile flags in step
// with the pixels. Too small an area would leave part of the node unseen in the Color mode.
void GraphicsBoard::paint(Node* node, const Rect& area) {
    markPainted(area);
    strokes->begin();
    strokes->render(node);
    strokes->end();
}

void GraphicsBoard::BrushMoveByDrawnode(const Vec2& from, const Vec2& to) {
    if (!canDraw(__func__, __LINE__)) {
        return;
    }
    DrawNode* line = DrawNode::create();
    line->setBlendFunc(brush->getBlendFunc());
    const Color3B c = brush->getColor();
    const float radius = LINE_RADIUS * brush->getContentSize().width;
    line->drawSegment(mapped(from), mapped(to), radius,
                      Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f));
    paint(line, around(mapped(from), mapped(to), radius));
}

void GraphicsBoard::BrushPicture(const Vec2& point) {
    if (!canDraw(__func__, __LINE__)) {
        return;
    }
    Sprite* stamp = stampOfBrush();
    if (stamp == nullptr) {
        return;
    }
    stamp->setPosition(mapped(point));
    paint(stamp, stamp->getBoundingBox());
}

void GraphicsBoard::BrushClick(const Vec2& point) {
    if (!canDraw(__func__, __LINE__)) {
        return;
    }
    // The board's position serves as the canvas's lower left corner, which holds while the anchor
    // is (0, 0) and the parent lies at the world origin. The other tools take points outside as
    // well.
    const Rect canvas(getPosition(), Size(static_cast<float>(strokes->getPixelsWide()),
                                          static_cast<float>(strokes->getPixelsHigh())));
    if (canvas.containsPoint(point)) {
        BrushPicture(point);
    }
}

void GraphicsBoard::BrushMove(const Vec2& from, const Vec2& to) {
    if (!canDraw(__func__, __LINE__)) {
        return;
    }
    const float distance = from.distance(to);
    const float spacing = STAMP_SPACING * brush->getContentSize().height * brush->getScaleY();
    if (distance < 1.0f || spacing <= 0.0f) {
        return;
    }
    // A brush 40 high at scale 1 has a spacing of 12, so a segment of 50 gets 4 stamps, at 0,
    // 12.5, 25 and 37.5 along it: spread evenly, slightly wider than the spacing.
    const int count = static_cast<int>(std::floor(distance / spacing));
    if (count < 1) {
        return;
    }
    Node* stamps = Node::create();
    Rect area;
    for (int k = 0; k < count; ++k) {
        Sprite* stamp = stampOfBrush();
        // Nothing has been painted yet, since paint follows the loop, so a failed stamp drops the
        // whole segment.
        if (stamp == nullptr) {
            return;
        }
        const float t = static_cast<float>(k) / static_cast<float>(count);
        stamp->setColor(brush->getColor());
        stamp->setOpacity(brush->getOpacity());
        stamp->setBlendFunc(brush->getBlendFunc());
        stamp->setScale(brush->getScaleX(), brush->getScaleY());
        stamp->setPosition(mapped(from + (to - from) * t));
        stamps->addChild(stamp);
        area = k == 0 ? stamp->getBoundingBox() : area.unionWithRect(stamp->getBoundingBox());
    }
    paint(stamps, area);
}

// Cuts a segment of 250 into pieces of 100, 100 and 50, which the scheduled update paints one per
// call. Only end points are queued, so a piece is stamped with the brush set at the time it is
// painted.
void GraphicsBoard::BrushMoveIntelligent(const Vec2& from, const Vec2& to) {
    if (!canDraw(__func__, __LINE__)) {
        return;
    }
    const float distance = from.distance(to);
    if (distance < 1.0f) {
        return;
    }
    // A short segment is painted at once only when nothing is waiting; otherwise it queues behind
    // the earlier pieces to keep the order.
    if (distance <= INTELLIGENT_PIECE && segments.empty()) {
        BrushMove(from, to);
        return;
    }
    Vec2 start = from;
    float rest = distance;
    while (rest > INTELLIGENT_PIECE) {
        const Vec2 end = start + (to - start) * (INTELLIGENT_PIECE / rest);
        segments.push_back({start.x, start.y, end.x, end.y});
        start = end;
        rest -= INTELLIGENT_PIECE;
    }
    if (rest > 0.0f) {
        segments.push_back({start.x, start.y, to.x, to.y});
    }
    const SEL_SCHEDULE update = ENG_SCHEDULE_SELECTOR(GraphicsBoard::BrushMoveIntelligentUpdate);
    // The update stays scheduled after the queue runs dry and then returns at once, so later
    // segments find it already running.
    if (!isScheduled(update)) {
        schedule(update, 0.0f);
    }
}

void GraphicsBoard::BrushMoveIntelligentUpdate(float) {
    if (segments.empty()) {
        return;
    }
    const std::array<float, 4> piece = segments.front();
    segments.pop_front();
    BrushMove(Vec2(piece[0], piece[1]), Vec2(piece[2], piece[3]));
}

void GraphicsBoard::ClearRenderTexture() {
    if (strokes != nullptr) {
        strokes->clear(0, 0, 0, 0);
    }
    paintedTiles.assign(static_cast<std::size_t>(tileColumns * tileRows), false);
}

void GraphicsBoard::ClearRenderTextureSlowly() {
    clearLevel = 1.0f;
    schedule(ENG_SCHEDULE_SELECTOR(GraphicsBoard::ClearRenderScheduleCallback), 0.0f);
}

// Each pass multiplies what the last one left, so strokes fade faster than clearLevel alone
// suggests: two steps of 0.25 s have levels 0.875 and 0.75, leaving about 0.66 of a stroke. The
// final pass, at level 0, wipes the rest.
void GraphicsBoard::ClearRenderScheduleCallback(float dt) {
    clearLevel -= FADE_PER_SECOND * dt;
    if (strokes != nullptr) {
        // A rectangle over the whole texture, so the corners fade with the rest.
        DrawNode* fade = DrawNode::create();
        fade->setBlendFunc(FADE_BLEND);
        fade->drawSolidRect(
            Vec2::ZERO,
            Vec2(static_cast<float>(strokes->getPixelsWide()), static_cast<float>(strokes->getPixelsHigh())),
            Color4F(0, 0, 0, std::max(clearLevel, 0.0f)));
        paint(fade, Rect());  // fading covers nothing new
    }
    // The flags go only now, because the tiles still have to be drawn while they fade.
    if (clearLevel <= 0.0f) {
        unschedule(ENG_SCHEDULE_SELECTOR(GraphicsBoard::ClearRenderScheduleCallback));
        paintedTiles.assign(paintedTiles.size(), false);  // faded to nothing
    }
}

// Draws the sprite without flipping it, so its picture must already be upside down like the
// strokes. The sprite's blend, anchor and position are overwritten.
void GraphicsBoard::ReplaceDisplay(Sprite* sprite) {
    if (strokes == nullptr || sprite == nullptr) {
        ENG_ASSERT(false);
        return;
    }
    ClearRenderTexture();
    sprite->setBlendFunc(REPLACE_BLEND);
    sprite->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    sprite->setPosition(Vec2(strokes->getPixelsWide() * 0.5f, strokes->getPixelsHigh() * 0.5f));
    paint(sprite, sprite->getBoundingBox());
}
