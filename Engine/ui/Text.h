#pragma once

#include <string>

#include "render/Label.h"
#include "ui/Widget.h"

namespace eng {

// A line (or lines, at '\n') of text in the shipped font. The widget's colour is the text colour.
// The content size follows the text; with a fixed size the text wraps at the box's width and sits
// in the box by its horizontal alignment, centred vertically.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, float fontSize);
    // Makes the shipped font ready at that size (its glyph atlas, and the glyphs of `characters`),
    // so that the first screen showing text at that size does not pay for them in its first frame.
    static void prepareFont(float fontSize, const std::string& characters);
    ~Text() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return alignment_; }
    std::size_t getLineCount() const;

    void setContentSize(const Size& size) override;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Text() = default;
    Size contentNaturalSize() const override;

private:
    void rebuild();
    void applyWrap();

    std::string text_;
    float fontSize_ = 24;
    TextHAlignment alignment_ = TextHAlignment::Left;
    Label* label_ = nullptr;  // retained; nullptr when the font could not be loaded
};

}  // namespace eng
