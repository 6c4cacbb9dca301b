#pragma once

#include <string>
#include <vector>

#include "core/Node.h"
#include "render/BlendFunc.h"
#include "render/Renderer.h"

namespace eng {

class Texture2D;

namespace detail {
class FontAtlas;
}

enum class TextHAlignment { Left, Center, Right };

// UTF-8 text drawn from a FreeType glyph atlas (one atlas per font file and size,
// shared by every label using them). The glyphs are white; the node's colour and
// opacity tint them. The content size is the laid-out text's box; lines break at
// '\n' and, with a maximum line width, between words.
class Label : public Node {
public:
    // An empty font name means the shipped default font. nullptr, with one log
    // line, when the font cannot be loaded.
    static Label* create(const std::string& text, float fontSize, const std::string& fontFile = "");

    // The shipped font: "Fonts/Comfortaa-Bold.ttf" through the search paths, else
    // the copy in the source tree's assets/Fonts.
    static std::string defaultFontPath();

    bool initWithFont(const std::string& fontFile, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    const std::string& getFontFile() const { return fontFile_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return alignment_; }
    // 0 = no wrapping.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    std::size_t getLineCount() const { return lineCount_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    ~Label() override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Label() = default;
    void layout();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 24.0f;
    TextHAlignment alignment_ = TextHAlignment::Left;
    float maxLineWidth_ = 0.0f;
    std::size_t lineCount_ = 0;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    detail::FontAtlas* atlas_ = nullptr;    // shared, owned by the atlas cache
    std::vector<RenderVertex> glyphQuads_;  // node space, 4 per glyph

private:
    // The glyph quads as last drawn, in world units with their colour, kept while the transform,
    // the colour and the layout stay the same: most text on a screen stands still.
    std::vector<RenderVertex> worldQuads_;
    AffineTransform worldKey_;
    Color4B worldColor_;
    bool worldQuadsValid_ = false;
};

}  // namespace eng
