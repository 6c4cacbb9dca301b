#include "render/LayerColor.h"

#include "core/Director.h"
#include "render/GLProgramState.h"
#include "render/Renderer.h"

namespace eng {

LayerColor* LayerColor::create() {
    auto* layer = new LayerColor();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    // The window size is read once, here; a later change of window size does not resize the layer.
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init())
        return false;
    // A dimming or background layer must not fade or tint what it holds.
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, contentSize_.height));
}

void LayerColor::changeHeight(float height) {
    setContentSize(Size(contentSize_.width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer || displayedOpacity_ == 0)
        return;
    const uint8_t a = displayedOpacity_;
    const Color4B color(static_cast<uint8_t>(displayedColor_.r * a / 255),
                        static_cast<uint8_t>(displayedColor_.g * a / 255),
                        static_cast<uint8_t>(displayedColor_.b * a / 255), a);
    const float corners[4][2] = {
        {0, 0}, {contentSize_.width, 0}, {0, contentSize_.height}, {contentSize_.width, contentSize_.height}};
    RenderVertex quad[4];
    for (int i = 0; i < 4; ++i) {
        transform.transformPoint(corners[i][0], corners[i][1], &quad[i].x, &quad[i].y);
        quad[i].color = color;
    }
    renderer->addQuad(quad, nullptr, GLProgramState::getDefault(GLProgram::Builtin::Color), blend_);
}

}  // namespace eng
