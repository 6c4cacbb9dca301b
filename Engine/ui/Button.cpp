#include "ui/Button.h"

#include "core/Log.h"
#include "render/Label.h"
#include "render/Sprite.h"

namespace eng {

Button* Button::create() {
    auto* button = new Button();
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    Button* button = create();
    if (button) {
        button->loadTextures(normal, pressed, disabled);
    }
    return button;
}

Button::~Button() {
    for (Sprite*& look : looks_) {
        safeRelease(look);
    }
    safeRelease(titleLabel_);
}

bool Button::init() {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    const std::string* names[LookCount] = {&normal, &pressed, &disabled};
    SpriteFrame* frames[LookCount] = {};
    bool allFound = true;
    for (int i = 0; i < LookCount; ++i) {
        if (names[i]->empty()) {
            continue;
        }
        frames[i] = findPicture(*names[i]);
        if (!frames[i]) {
            logWarning("button \"%s\": no picture \"%s\"", getName().c_str(), names[i]->c_str());
            allFound = false;
        }
    }
    setPictures(frames[Normal], frames[Pressed], frames[Disabled]);
    return allFound;
}

void Button::setPictures(SpriteFrame* normal, SpriteFrame* pressed, SpriteFrame* disabled) {
    SpriteFrame* frames[LookCount] = {normal, pressed, disabled};
    for (int i = 0; i < LookCount; ++i) {
        // Relies on safeRelease() nulling the pointer, since a look without a new frame must end
        // up empty.
        safeRelease(looks_[i]);
        if (frames[i]) {
            looks_[i] = Sprite::createWithSpriteFrame(frames[i]);
            looks_[i]->retain();
        }
    }
    refreshContentSize();
}

void Button::setTitleText(const std::string& text) {
    title_ = text;
    rebuildTitle();
}

void Button::setTitleFontSize(float size) {
    titleSize_ = size;
    rebuildTitle();
}

void Button::rebuildTitle() {
    // The old label goes first, so an empty title leaves none behind.
    safeRelease(titleLabel_);
    if (title_.empty()) {
        return;
    }
    titleLabel_ = Label::create(title_, titleSize_);
    if (titleLabel_) {
        titleLabel_->retain();
        titleLabel_->setHorizontalAlignment(TextHAlignment::Center);
    }
}

Sprite* Button::getShownSprite() const {
    Look look = Normal;
    // Disabled wins over pressed. With just a normal picture set, all three states show it.
    if (!isEnabled()) {
        look = Disabled;
    } else if (isHighlighted()) {
        look = Pressed;
    }
    return looks_[look] ? looks_[look] : looks_[Normal];
}

Size Button::contentNaturalSize() const {
    return looks_[Normal] ? looks_[Normal]->getContentSize() : Size();
}

void Button::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (Sprite* shown = getShownSprite()) {
        drawPicture(shown, renderer, transform, flags, Rect(Vec2(), contentSize_));
    }
    if (titleLabel_) {
        // Placed on each draw so the title stays centred after a resize: a content size of 200 by
        // 60 puts the label's centre at (100, 30).
        titleLabel_->setAnchorPoint(Vec2(0.5f, 0.5f));
        titleLabel_->setPosition(contentSize_.width / 2, contentSize_.height / 2);
        titleLabel_->setColor(titleColor_);
        titleLabel_->updateDisplayedColor(getDisplayedColor());
        titleLabel_->setOpacity(getDisplayedOpacity());
        titleLabel_->visit(renderer, transform, flags | FLAGS_TRANSFORM_DIRTY);
    }
}

}  // namespace eng
