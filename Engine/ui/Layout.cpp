#include "ui/Layout.h"

#include "render/LayerColor.h"

namespace eng {

Layout* Layout::create() {
    auto* layout = new Layout();
    if (!layout->init()) {
        delete layout;
        return nullptr;
    }
    layout->autorelease();
    return layout;
}

Layout::~Layout() {
    safeRelease(background_);
}

bool Layout::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0, 0));
    return true;
}

void Layout::setBackgroundColor(const Color3B& color) {
    backgroundColor_ = color;
    if (!background_) {
        background_ =
            LayerColor::create(Color4B(color, backgroundOpacity_), contentSize_.width, contentSize_.height);
        background_->retain();
    }
}

void Layout::setBackgroundOpacity(uint8_t opacity) {
    backgroundOpacity_ = opacity;
}

void Layout::removeBackground() {
    safeRelease(background_);
}

void Layout::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!background_) {
        return;
    }
    background_->changeWidthAndHeight(contentSize_.width, contentSize_.height);
    // Each channel is scaled in integers: 200 under a displayed 128 gives 200 * 128 / 255 = 100,
    // while a displayed 255 changes nothing.
    background_->setColor(Color3B(backgroundColor_.r * getDisplayedColor().r / 255,
                                  backgroundColor_.g * getDisplayedColor().g / 255,
                                  backgroundColor_.b * getDisplayedColor().b / 255));
    background_->setOpacity(static_cast<uint8_t>(backgroundOpacity_ * getDisplayedOpacity() / 255));
    background_->visit(renderer, transform, flags | FLAGS_TRANSFORM_DIRTY);
}

}  // namespace eng
