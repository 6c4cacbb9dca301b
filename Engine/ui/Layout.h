#pragma once

#include "ui/Widget.h"

namespace eng {

class LayerColor;

// A panel holding other widgets, optionally filled with a colour. Its anchor defaults to the
// lower-left corner; it does not clip its children.
class Layout : public Widget {
public:
    static Layout* create();
    ~Layout() override;
    bool init() override;

    void setBackgroundColor(const Color3B& color);
    void setBackgroundOpacity(uint8_t opacity);
    void removeBackground();
    bool hasBackground() const { return background_ != nullptr; }
    const Color3B& getBackgroundColor() const { return backgroundColor_; }
    uint8_t getBackgroundOpacity() const { return backgroundOpacity_; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Layout() = default;

private:
    LayerColor* background_ = nullptr;  // retained, drawn by draw(); nullptr without a colour
    Color3B backgroundColor_;
    uint8_t backgroundOpacity_ = 255;
};

}  // namespace eng
