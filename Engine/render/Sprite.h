#pragma once

#include <string>

#include "core/Node.h"
#include "render/BlendFunc.h"
#include "render/Renderer.h"

namespace eng {

class GLProgram;
class GLProgramState;
class SpriteFrame;
class Texture2D;

// A textured quad: a whole texture, a rect of it, or a sprite frame (trimmed and
// rotated frames included). The content size is the frame's original size; the
// drawn part sits where the frame's offset puts it. Colour and opacity tint the
// texture (premultiplied). Sprites with the same texture, program state and blend
// function batch into one draw call.
class Sprite : public Node {
public:
    // An empty sprite (no texture, draws nothing until given one).
    static Sprite* create();
    // A PNG through the texture cache; nullptr, with one log line, when missing or damaged.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    // rect in texture pixels, top-left origin.
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // nullptr, with one log line, when the cache has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Keeps the texture rect unless it was empty, then takes the whole texture.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }

    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // Where the drawn rect sits inside the content (bottom-left corner, node space).
    const Vec2& getOffsetPosition() const { return offsetPosition_; }

    // Texture, rect, rotation and trimming of the frame.
    void setSpriteFrame(SpriteFrame* frame);
    // Ignored, with one log line, when the cache has no such frame.
    void setSpriteFrame(const std::string& frameName);
    // The frame on show (retained by the sprite), or nullptr when set from a texture.
    SpriteFrame* getSpriteFrame() const { return frame_; }
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return blend_; }

    // A custom program state (retained); nullptr goes back to the plain sprite program.
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const;
    // A fresh state of the program.
    void setGLProgram(GLProgram* program);

    ~Sprite() override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // The quad's four corners in node space and texture coordinates, in the
    // renderer's order (bottom-left, bottom-right, top-left, top-right). Colours
    // are filled in at draw time.
    const RenderVertex* getQuad() const { return quad_; }
    // A point of the quad by its share of the quad's width and height from the bottom-left corner
    // (0..1 each), in node space with its texture coordinates: for drawing a part of the picture.
    RenderVertex getQuadPoint(float across, float up) const;

protected:
    Sprite();
    void updateQuad();
    bool isReplayable() const override;
    bool drawInPlace(Renderer* renderer, const Mat4& transform, uint32_t flags, const DrawMark& from,
                     const DrawMark& to) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

    // Drawing a sprite that did not change reads the fields from here to the world quad only:
    // they sit together, a few cache lines of a node.
    Texture2D* texture_ = nullptr;            // retained
    GLProgramState* programState_ = nullptr;  // retained; nullptr = plain sprite program

private:
    // The quad as last drawn, in world units with its colour, and the blend it is drawn with, kept
    // while the node-to-world transform, the displayed colour and opacity, the quad, the blend
    // function and the program state stay the same: most sprites of a screen stand still, and then
    // drawing one copies four vertices.
    void updateWorldQuad(const Mat4& transform);
    // The world quad's corners under a new transform.
    void placeWorldQuad(const Mat4& transform);
    // The world quad, colours and blend as they are drawn now under `transform`.
    void prepareWorldQuad(const Mat4& transform, uint32_t flags);
    bool hasQuad_ = false;  // a texture and a rect that is not empty: something to draw
    bool worldQuadValid_ = false;
    bool worldFromVisit_ = false;  // made from (or still true to) modelViewTransform_ of the last visit
    uint8_t worldOpacity_ = 0;
    Color3B worldColor_;
    BlendFunc worldBlend_;
    AffineTransform worldKey_;  // the transform the world quad was made with
    // The quad's edges in node space, for placing its corners.
    float left_ = 0.0f;
    float right_ = 0.0f;
    float bottom_ = 0.0f;
    float top_ = 0.0f;
    RenderVertex worldQuad_[4];

protected:
    SpriteFrame* frame_ = nullptr;  // retained
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 offsetPosition_;
    Vec2 unflippedOffsetFromCenter_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    RenderVertex quad_[4];
};

}  // namespace eng
