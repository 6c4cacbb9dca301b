#include "render/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "render/GLSupport.h"
#include "render/Texture2D.h"

namespace eng::detail {
namespace {

constexpr int kAtlasSize = 1024;

// FreeType is started once, on first use. A failed start is remembered as nullptr, so every later
// init() fails without trying again.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            logError("FontAtlas: FreeType does not start");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

// Shared atlases; whatever is left is released at exit.
struct AtlasCache {
    std::map<std::pair<std::string, int>, FontAtlas*> atlases;
    ~AtlasCache() {
        for (auto& entry : atlases) entry.second->release();
    }
};

std::map<std::pair<std::string, int>, FontAtlas*>& atlases() {
    static AtlasCache cache;
    return cache.atlases;
}

}  // namespace

void resetFontAtlases() {
    FontAtlas::purge();
}

FontAtlas* FontAtlas::get(const std::string& fontPath, int pixelSize) {
    const auto key = std::make_pair(fontPath, pixelSize);
    auto found = atlases().find(key);
    if (found != atlases().end())
        return found->second;
    auto* atlas = new FontAtlas();
    if (!atlas->init(fontPath, pixelSize)) {
        delete atlas;
        return nullptr;
    }
    atlases()[key] = atlas;
    return atlas;
}

void FontAtlas::purge() {
    for (auto& entry : atlases()) entry.second->release();
    atlases().clear();
}

FontAtlas::~FontAtlas() {
    if (face_)
        FT_Done_Face(static_cast<FT_Face>(face_));
    safeRelease(texture_);
}

bool FontAtlas::init(const std::string& fontPath, int pixelSize) {
    FT_Library lib = library();
    if (!lib)
        return false;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, fontPath.c_str(), 0, &face) != 0) {
        logError("FontAtlas: cannot load the font \"%s\"", fontPath.c_str());
        return false;
    }
    face_ = face;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        logError("FontAtlas: \"%s\" has no size %d", fontPath.c_str(), pixelSize);
        return false;
    }
    size_ = pixelSize;
    lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f;
    ascender_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    // Glyphs are coverage only: one byte a pixel, a quarter of a colour atlas.
    std::vector<uint8_t> blank(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    texture_ = Texture2D::createWithData(hasGLContext() ? blank.data() : nullptr, PixelFormat::A8, kAtlasSize,
                                         kAtlasSize);
    if (!texture_)
        return false;
    texture_->retain();
    return true;
}

const FontAtlas::Glyph* FontAtlas::glyph(uint32_t codepoint) {
    auto found = glyphs_.find(codepoint);
    if (found != glyphs_.end())
        return &found->second;

    auto face = static_cast<FT_Face>(face_);
    if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER) != 0)
        return nullptr;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    Glyph g;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.bearingX = static_cast<float>(slot->bitmap_left);
    g.bearingY = static_cast<float>(slot->bitmap_top);
    g.width = static_cast<float>(bitmap.width);
    g.height = static_cast<float>(bitmap.rows);

    const int w = static_cast<int>(bitmap.width);
    const int h = static_cast<int>(bitmap.rows);
    if (w > 0 && h > 0) {
        if (penX_ + w + 1 > kAtlasSize) {
            penX_ = 1;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        if (penY_ + h + 1 > kAtlasSize) {
            if (!fullLogged_) {
                logError("FontAtlas: the %d px atlas is full; further glyphs are not drawn", size_);
                fullLogged_ = true;
            }
        } else {
            std::vector<uint8_t> coverage(static_cast<std::size_t>(w) * h);
            for (int y = 0; y < h; ++y) {
                const uint8_t* row = bitmap.buffer + y * bitmap.pitch;
                std::copy(row, row + w, coverage.begin() + static_cast<std::ptrdiff_t>(y) * w);
            }
            texture_->updateRegion(coverage.data(), penX_, penY_, w, h);
            g.u0 = static_cast<float>(penX_) / kAtlasSize;
            g.v0 = static_cast<float>(penY_) / kAtlasSize;
            g.u1 = static_cast<float>(penX_ + w) / kAtlasSize;
            g.v1 = static_cast<float>(penY_ + h) / kAtlasSize;
            g.hasBitmap = true;
            penX_ += w + 1;
            rowHeight_ = std::max(rowHeight_, h);
        }
    }
    return &glyphs_.emplace(codepoint, g).first->second;
}

float FontAtlas::kerning(uint32_t left, uint32_t right) const {
    auto face = static_cast<FT_Face>(face_);
    if (!FT_HAS_KERNING(face))
        return 0;
    FT_Vector delta{};
    FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT,
                   &delta);
    return static_cast<float>(delta.x) / 64.0f;
}

}  // namespace eng::detail
