#include "ui/LoadingBar.h"

#include <algorithm>

#include "core/Log.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"

namespace eng {

LoadingBar* LoadingBar::create() {
    auto* bar = new LoadingBar();
    if (!bar->init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

LoadingBar* LoadingBar::create(const std::string& picture, float percent) {
    LoadingBar* bar = create();
    if (bar) {
        // The result is not checked: when the picture is not found, the caller still gets a bar,
        // and it draws nothing.
        bar->loadTexture(picture);
        bar->setPercent(percent);
    }
    return bar;
}

LoadingBar::~LoadingBar() {
    safeRelease(frame_);
    safeRelease(sprite_);
}

bool LoadingBar::loadTexture(const std::string& picture) {
    SpriteFrame* frame = findPicture(picture);
    if (!frame) {
        logWarning("loading bar \"%s\": no picture \"%s\"", getName().c_str(), picture.c_str());
        return false;
    }
    setPicture(frame);
    return true;
}

void LoadingBar::setPicture(SpriteFrame* frame) {
    // The new frame is retained before the old one is released, so passing the frame already held
    // cannot destroy it in between.
    if (frame) {
        frame->retain();
    }
    safeRelease(frame_);
    frame_ = frame;
    if (frame_ && !sprite_) {
        sprite_ = Sprite::create();
        sprite_->retain();
    }
    if (frame_) {
        sprite_->setTexture(frame_->getTexture());
    } else {
        // The sprite goes with the frame, which lets draw test frame_ alone.
        safeRelease(sprite_);
    }
    refreshContentSize();
}

void LoadingBar::setPercent(float percent) {
    percent_ = std::clamp(percent, 0.0f, 100.0f);
}

Size LoadingBar::contentNaturalSize() const {
    return frame_ ? frame_->getRect().size : Size();
}

Rect LoadingBar::getShownRect() const {
    // With a content width of 200 at 25 percent the width is 50; x is 0 from the left and 150 from
    // the right.
    const float width = contentSize_.width * percent_ / 100.0f;
    const float x = direction_ == Direction::Left ? 0 : contentSize_.width - width;
    return Rect(x, 0, width, contentSize_.height);
}

void LoadingBar::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!frame_ || percent_ <= 0) {
        return;
    }
    // Crop the frame's texture rect to the shown fraction. A rotated frame lies turned a quarter
    // clockwise in its texture, so its upright x runs down the texture's y.
    const Rect& full = frame_->getRect();
    const float fraction = percent_ / 100.0f;
    // For a frame 80 wide at 25 percent from the right, 60 is skipped and 20 shown. Only the
    // origin's axis depends on rotation; the size stays upright.
    const float skipped = direction_ == Direction::Left ? 0 : full.size.width * (1 - fraction);
    Rect part(full.origin, Size(full.size.width * fraction, full.size.height));
    if (frame_->isRotated()) {
        part.origin.y += skipped;
    } else {
        part.origin.x += skipped;
    }
    sprite_->setTextureRect(part, frame_->isRotated(), part.size);
    drawPicture(sprite_, renderer, transform, flags, getShownRect());
}

}  // namespace eng
