#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/Ref.h"

namespace eng {
class Texture2D;
}

namespace eng::detail {

// Glyphs of one font file at one pixel size, rasterised by FreeType on first use
// into a shared coverage-only texture (A8, drawn with the text program). Without a GL context the
// metrics still work and the texture is never filled.
class FontAtlas : public Ref {
public:
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates, v0 at the top
        float width = 0, height = 0;           // bitmap size in pixels
        float bearingX = 0, bearingY = 0;      // pen to the bitmap's left / top edge
        float advance = 0;
        bool hasBitmap = false;
    };

    // The shared atlas of a font, or nullptr (one log line) when it cannot be loaded.
    static FontAtlas* get(const std::string& fontPath, int pixelSize);
    // Drops every shared atlas (labels keep the ones they hold).
    static void purge();

    ~FontAtlas() override;

    // nullptr for a code point the font cannot render even as its missing-glyph box.
    const Glyph* glyph(uint32_t codepoint);
    float kerning(uint32_t left, uint32_t right) const;
    float lineHeight() const { return lineHeight_; }
    float ascender() const { return ascender_; }
    Texture2D* texture() const { return texture_; }

private:
    FontAtlas() = default;
    bool init(const std::string& fontPath, int pixelSize);

    void* face_ = nullptr;  // FT_Face
    Texture2D* texture_ = nullptr;
    int size_ = 0;
    float lineHeight_ = 0;
    float ascender_ = 0;
    int penX_ = 1;
    int penY_ = 1;
    int rowHeight_ = 0;
    bool fullLogged_ = false;
    std::unordered_map<uint32_t, Glyph> glyphs_;
};

}  // namespace eng::detail
