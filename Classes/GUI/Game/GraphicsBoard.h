#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Node.h"
#include "core/Rect.h"

namespace eng {
class RenderTexture;
class Sprite;
}  // namespace eng

// How the canvas combines its picture with what was painted on it (one shader pair each).
enum EGraphicsBoardMode : int {
    EGraphicsBoardMode_Color = 0,             // paint inside the picture's shape
    EGraphicsBoardMode_ColorWithPalette = 1,  // paint tints the picture, which keeps its shading
    EGraphicsBoardMode_Stencil = 2,           // paint inside the shape over a faint picture
    EGraphicsBoardMode_Count = 3,
};

// The colouring canvas. The picture is shown through the mode's shader, which mixes in the stroke
// texture: an off-screen target holding everything painted, never added to the scene. Points are
// world coordinates; the board lies at the world origin with anchor (0, 0). The stroke texture is
// stored upside down against the screen (a point p is drawn at (p.x, H - p.y)), so the shader
// samples it at the picture's own texture coordinates.
class GraphicsBoard : public eng::Node {
public:
    // Draws one kind of stroke, or a canvas with one mode's program, into a small texture nobody
    // sees: step 0, 1, ... until it returns false (nothing left). A software GL builds a pipeline
    // the first time a program is drawn with a blend into a kind of target (4 ms for the first
    // line stroke on llvmpipe): done while the loading screen waits, a step a frame, that is not
    // the child's first stroke on the drawing screen, nor one long loading frame.
    static bool prepareDriver(int step);

    // A blank canvas of the rectangle's size in mode 0: an opaque black picture (a few pixels,
    // stretched), which the mode-0 shader uses as the paintable area only, so what lies behind the
    // canvas shows through.
    static GraphicsBoard* Create(const eng::Rect& rect, const std::string& brushFrameName,
                                 const eng::Color4B& colour);
    // A canvas showing a sprite frame; an atlas frame is first copied into a texture of its own so
    // that the picture and the stroke texture share texture coordinates.
    static GraphicsBoard* Create(const std::string& pictureFrameName, const std::string& brushFrameName,
                                 EGraphicsBoardMode mode, const eng::Color4B& colour);
    bool InitWithFile(eng::Sprite* picture, eng::Sprite* brush, EGraphicsBoardMode mode,
                      const eng::Color4B& colour);
    ~GraphicsBoard() override;

    // In the paint-only mode an unpainted pixel shows nothing, so only the tiles painted on since the
    // last clear are drawn; the other modes show the whole picture.
    void draw(eng::Renderer* renderer, const eng::Mat4& transform, uint32_t flags) override;

    using eng::Node::setPosition;
    void setPosition(const eng::Vec2& position) override;
    void setAnchorPoint(const eng::Vec2& anchor) override;

    // A new brush (retained) or, with none, the current one recoloured; colour alpha is opacity.
    void SetBrush(eng::Sprite* sprite, const eng::Color4B& colour);
    // The brush becomes an eraser (a new sprite, or the current one); `clear` empties the canvas.
    void SetEraser(eng::Sprite* sprite, bool clear);
    void SetShader(EGraphicsBoardMode mode);

    // One round-capped segment of half-width 0.3 x the brush width in the brush colour: the line
    // tool. With the eraser set it erases along the segment.
    void BrushMoveByDrawnode(const eng::Vec2& from, const eng::Vec2& to);
    // One stamp of the brush picture, untinted, centred on the point.
    void BrushPicture(const eng::Vec2& point);
    // One tinted brush stamp, when the point lies on the canvas.
    void BrushClick(const eng::Vec2& point);
    // Tinted stamps every 0.3 x brush height along the segment; the end point is left to the next.
    void BrushMove(const eng::Vec2& from, const eng::Vec2& to);
    // BrushMove spread over frames in pieces of at most 100 units, in order.
    void BrushMoveIntelligent(const eng::Vec2& from, const eng::Vec2& to);
    bool IsBrushIntelligentDone() const { return segments.empty(); }

    void ClearRenderTexture();
    // Fades every painted pixel out over at most two seconds.
    void ClearRenderTextureSlowly();
    // The strokes are replaced by the sprite, centred.
    void ReplaceDisplay(eng::Sprite* sprite);

    eng::RenderTexture* render_texture() const { return strokes; }
    eng::Sprite* native_sprite() const { return picture; }
    eng::Sprite* graphics_sprite() const { return brush; }

    void BrushMoveIntelligentUpdate(float dt);
    void ClearRenderScheduleCallback(float dt);

    static constexpr float INTELLIGENT_PIECE = 100.0f;

protected:
    GraphicsBoard() = default;

private:
    // Logs the assertion line and answers false when there is nothing to draw with.
    bool canDraw(const char* function, int line) const;
    // The picture as shown: a blank canvas is a small picture stretched.
    eng::Size canvasSize() const;
    // Where a world point lands in the stroke texture.
    eng::Vec2 mapped(const eng::Vec2& point) const;
    // A sprite showing the brush's picture (its frame, or its part of the texture).
    eng::Sprite* stampOfBrush() const;
    // Draws `node` into the stroke texture; `area` (stroke-texture coordinates) is what it may cover.
    void paint(eng::Node* node, const eng::Rect& area);
    void markPainted(const eng::Rect& area);
    void drawPaintedTiles(eng::Renderer* renderer, const eng::Mat4& transform);
    void replaceBrush(eng::Sprite* sprite);

    eng::Sprite* picture = nullptr;         // a child of the board
    eng::Sprite* brush = nullptr;           // retained, never in the scene
    eng::RenderTexture* strokes = nullptr;  // retained, never in the scene
    float clearLevel = 1.0f;
    EGraphicsBoardMode mode = EGraphicsBoardMode_Color;
    // Tiles of the picture painted on, rows from its bottom, while only those are drawn.
    static constexpr float TILE = 32.0f;
    int tileColumns = 0;
    int tileRows = 0;
    std::vector<bool> paintedTiles;
    std::deque<std::array<float, 4>> segments;  // from x, from y, to x, to y
};
