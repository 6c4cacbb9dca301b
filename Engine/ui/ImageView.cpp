#include "ui/ImageView.h"

#include "core/Log.h"
#include "render/Sprite.h"

namespace eng {

ImageView* ImageView::create() {
    auto* view = new ImageView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

ImageView* ImageView::create(const std::string& picture) {
    ImageView* view = create();
    if (view) {
        view->loadTexture(picture);
    }
    return view;
}

ImageView::~ImageView() {
    safeRelease(sprite_);
}

bool ImageView::loadTexture(const std::string& picture) {
    SpriteFrame* frame = findPicture(picture);
    if (!frame) {
        // Returning before setPicture() is what keeps the old picture, as a null frame would clear
        // it.
        logWarning("image view \"%s\": no picture \"%s\"", getName().c_str(), picture.c_str());
        return false;
    }
    setPicture(frame);
    return true;
}

void ImageView::setPicture(SpriteFrame* frame) {
    if (!frame) {
        safeRelease(sprite_);
    } else if (sprite_) {
        sprite_->setSpriteFrame(frame);
    } else {
        sprite_ = Sprite::createWithSpriteFrame(frame);
        sprite_->retain();
        // A flip set while the view was empty was only stored, so a new sprite has to take it over
        // here.
        sprite_->setFlippedX(flippedX_);
    }
    refreshContentSize();
}

void ImageView::setFlippedX(bool flipped) {
    flippedX_ = flipped;
    if (sprite_) {
        sprite_->setFlippedX(flipped);
    }
}

SpriteFrame* ImageView::getPicture() const {
    return sprite_ ? sprite_->getSpriteFrame() : nullptr;
}

Size ImageView::contentNaturalSize() const {
    return sprite_ ? sprite_->getContentSize() : Size();
}

void ImageView::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (sprite_) {
        drawPicture(sprite_, renderer, transform, flags, Rect(Vec2(), contentSize_));
    }
}

}  // namespace eng
