#pragma once

#include "core/Rect.h"
#include "core/Ref.h"
#include "core/Size.h"
#include "core/Vec2.h"

namespace eng {

class Texture2D;

// A picture inside a texture. The rect is in texture pixels with its origin at
// the texture's top-left corner and the frame's upright size; a rotated frame is
// stored in the texture turned a quarter turn clockwise, so it covers
// rect.size.height x rect.size.width pixels there. Trimmed frames keep the size of
// the untrimmed picture (original size) and where the trimmed part sits in it
// (offset of its centre from the picture's centre, y up).
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    // The whole rect, untrimmed and upright.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);

    ~SpriteFrame() override;

    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    // Every pixel of the frame covers fully (the sheet says so), so it may be drawn without blending.
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }

private:
    SpriteFrame() = default;

    Texture2D* texture_ = nullptr;  // retained
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    bool opaque_ = false;
};

}  // namespace eng
