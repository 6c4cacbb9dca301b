#pragma once

#include <string>

#include "ui/Widget.h"

namespace eng {

class Label;

// A touch-enabled picture with three looks: normal, pressed (while held with the finger on it) and
// disabled; a missing pressed or disabled picture shows the normal one. An optional title is
// centred on it. The content size follows the normal picture.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    ~Button() override;
    bool init() override;

    // Each name is a sprite frame or an image file; "" leaves that look unset. False, with a log
    // line for each, when a given name was not found.
    bool loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    // Any may be nullptr.
    void setPictures(SpriteFrame* normal, SpriteFrame* pressed, SpriteFrame* disabled);

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return title_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleSize_; }
    void setTitleColor(const Color3B& color) { titleColor_ = color; }
    const Color3B& getTitleColor() const { return titleColor_; }

    // The sprite drawn now (nullptr when the button has no pictures).
    Sprite* getShownSprite() const;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Button() = default;
    Size contentNaturalSize() const override;

private:
    enum Look { Normal, Pressed, Disabled, LookCount };
    void rebuildTitle();

    Sprite* looks_[LookCount] = {};  // retained
    std::string title_;
    float titleSize_ = 24;
    Color3B titleColor_;
    Label* titleLabel_ = nullptr;  // retained; nullptr without a title
};

}  // namespace eng
