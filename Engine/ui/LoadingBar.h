#pragma once

#include <string>

#include "ui/Widget.h"

namespace eng {

// A progress bar: the part of its picture given by the percentage, from the left edge or from the
// right edge. The content size follows the whole picture.
class LoadingBar : public Widget {
public:
    enum class Direction { Left, Right };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& picture, float percent = 100);
    ~LoadingBar() override;

    // As ImageView::loadTexture.
    bool loadTexture(const std::string& picture);
    void setPicture(SpriteFrame* frame);
    SpriteFrame* getPicture() const { return frame_; }

    // Clamped to 0-100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    // The shown part of the picture in the bar's content space.
    Rect getShownRect() const;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    LoadingBar() = default;
    Size contentNaturalSize() const override;

private:
    SpriteFrame* frame_ = nullptr;  // retained
    Sprite* sprite_ = nullptr;      // retained; shows the cropped part of frame_
    float percent_ = 100;
    Direction direction_ = Direction::Left;
};

}  // namespace eng
