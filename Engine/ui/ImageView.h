#pragma once

#include <string>

#include "ui/Widget.h"

namespace eng {

// A picture from a sprite frame or an image file; the content size follows the picture.
class ImageView : public Widget {
public:
    static ImageView* create();
    // nullptr never: a missing picture logs one line and leaves the view empty.
    static ImageView* create(const std::string& picture);
    ~ImageView() override;

    // A sprite frame name, else an image file. False, with one log line, when neither exists; the
    // view then keeps its old picture.
    bool loadTexture(const std::string& picture);
    // nullptr clears the picture.
    void setPicture(SpriteFrame* frame);
    SpriteFrame* getPicture() const;
    Sprite* getPictureSprite() const { return sprite_; }
    // Mirrors the picture (kept when the picture changes).
    void setFlippedX(bool flipped);
    bool isFlippedX() const { return flippedX_; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    ImageView() = default;
    Size contentNaturalSize() const override;

private:
    Sprite* sprite_ = nullptr;  // retained, drawn by draw(); nullptr while empty
    bool flippedX_ = false;
};

}  // namespace eng
