#pragma once

#include <functional>
#include <string>

#include "core/Color.h"
#include "core/Node.h"
#include "render/Image.h"
#include "render/Texture2D.h"

namespace eng {

class Sprite;

// An off-screen target. Between begin() and end() every node visited with the
// renderer (or through render(node)) draws into the texture instead of the
// screen, in the target's own space: (0, 0) is its bottom-left pixel, one unit
// per pixel. Targets nest; end() draws what was added at once.
//
// Like every GL texture the picture is stored bottom row first, so a sprite made
// straight from getTexture() shows it upside down; getSprite() is flipped to show
// it upright, and readback() returns it in screen orientation.
//
// As a node it shows its sprite centred on its position. In the `none` backend
// nothing is drawn: readback() gives the last clear colour everywhere.
class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888);

    void begin();
    // Colours straight (not premultiplied), 0..1.
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Clears the whole texture now (begin-with-clear, end).
    void clear(float r, float g, float b, float a);
    // Visits `node` into the texture with an identity parent transform (the node's
    // own position, scale and rotation apply). Call between begin() and end().
    void render(Node* node);

    Texture2D* getTexture() const { return texture_; }
    Sprite* getSprite() const { return sprite_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    PixelFormat getPixelFormat() const { return format_; }

    // The pixels as drawn, rows top to bottom (RGB565 expanded to RGBA8888, opaque).
    Image readback() const;

    using SaveCallback = std::function<void(RenderTexture*, const std::string& fullPath)>;
    // Writes the picture as PNG (with or without alpha). A relative name goes into
    // the writable folder. On success the callback runs before this returns, with
    // the full path of the written file; on failure it logs one line, returns
    // false and the callback is not called.
    bool saveToFile(const std::string& fileName, bool withAlpha, const SaveCallback& callback = nullptr);

    ~RenderTexture() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    RenderTexture() = default;
    bool initWithSize(int width, int height, PixelFormat format);

    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    Texture2D* texture_ = nullptr;  // retained
    Sprite* sprite_ = nullptr;      // retained
    uint32_t framebuffer_ = 0;
    bool begun_ = false;
    Color4F lastClear_{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace eng
