#include "render/Label.h"

#include <algorithm>
#include <cmath>

#include "core/FileUtils.h"
#include "core/Log.h"
#include "render/FontAtlas.h"
#include "render/GLProgramState.h"
#include "render/ResourcePath.h"
#include "render/Texture2D.h"

namespace eng {
namespace {

const char* const kDefaultFont = "Fonts/Comfortaa-Bold.ttf";

// Glyph atlases are made at whole pixel sizes. A size from a file may be anything, NaN included;
// far beyond the screen's height a glyph is no use, and rounding such a float to int is undefined.
int atlasPixelSize(float size) {
    constexpr float kLargest = 512.0f;
    if (!(size >= 1.0f))
        return 1;
    return static_cast<int>(std::lround(std::min(size, kLargest)));
}

// Decodes UTF-8; a malformed byte becomes U+FFFD so the text stays readable.
std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        // The lead byte's high bits give the sequence length. 0 marks a byte that cannot start
        // one: a continuation byte (0x80 to 0xBF) or 0xF8 and above.
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || p + length > end) {
            out.push_back(0xFFFD);
            ++p;
            continue;
        }
        // The mask strips the length bits from the lead byte, then each continuation byte adds six
        // bits. For C3 A9: 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 is 0xE9.
        uint32_t cp = length == 1 ? c : c & (0x7F >> length);
        bool ok = true;
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Only the lead byte is skipped, so the bytes after it are decoded afresh: C3 41 gives
        // U+FFFD and then 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++p;
            continue;
        }
        out.push_back(cp);
        p += length;
    }
    return out;
}

}  // namespace

std::string Label::defaultFontPath() {
    FileUtils* files = FileUtils::getInstance();
    if (files->isFileExist(kDefaultFont))
        return files->fullPathForFilename(kDefaultFont);
    return std::string(POMERLE_ASSETS_DIR) + "/" + kDefaultFont;
}

Label* Label::create(const std::string& text, float fontSize, const std::string& fontFile) {
    auto* label = new Label();
    if (!label->initWithFont(fontFile, fontSize)) {
        delete label;
        return nullptr;
    }
    label->setString(text);
    label->autorelease();
    return label;
}

bool Label::initWithFont(const std::string& fontFile, float fontSize) {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    fontFile_ = fontFile.empty() ? defaultFontPath() : detail::resolveResourcePath(fontFile);
    fontSize_ = fontSize;
    atlas_ = detail::FontAtlas::get(fontFile_, atlasPixelSize(fontSize));
    if (!atlas_)
        return false;
    atlas_->retain();
    layout();
    return true;
}

Label::~Label() {
    safeRelease(atlas_);
}

void Label::setString(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    layout();
}

void Label::setFontSize(float size) {
    if (size == fontSize_ || size <= 0)
        return;
    detail::FontAtlas* atlas = detail::FontAtlas::get(fontFile_, atlasPixelSize(size));
    if (!atlas)
        return;
    atlas->retain();
    safeRelease(atlas_);
    atlas_ = atlas;
    fontSize_ = size;
    layout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    layout();
}

void Label::setMaxLineWidth(float width) {
    if (width == maxLineWidth_)
        return;
    maxLineWidth_ = std::max(0.0f, width);
    layout();
}

void Label::layout() {
    glyphQuads_.clear();
    worldQuadsValid_ = false;
    if (!atlas_)
        return;
    const std::vector<uint32_t> text = decodeUtf8(text_);

    // Break into lines: at '\n', and before a word that would pass the maximum width.
    struct Line {
        std::size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    auto advanceOf = [&](uint32_t cp, uint32_t previous) {
        const detail::FontAtlas::Glyph* g = atlas_->glyph(cp);
        return (g ? g->advance : 0.0f) + (previous ? atlas_->kerning(previous, cp) : 0.0f);
    };
    std::size_t lineBegin = 0;
    float width = 0;
    std::size_t lastSpace = std::string::npos;
    float widthAtSpace = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            lines.push_back({lineBegin, i, width});
            lineBegin = i + 1;
            width = 0;
            lastSpace = std::string::npos;
            continue;
        }
        const float advance = advanceOf(text[i], i > lineBegin ? text[i - 1] : 0);
        if (maxLineWidth_ > 0 && width + advance > maxLineWidth_ && i > lineBegin) {
            if (lastSpace != std::string::npos) {
                lines.push_back({lineBegin, lastSpace, widthAtSpace});
                lineBegin = lastSpace + 1;
                i = lineBegin - 1;  // re-measure the moved word on the new line
            } else {
                lines.push_back({lineBegin, i, width});
                lineBegin = i;
                --i;
            }
            width = 0;
            lastSpace = std::string::npos;
            continue;
        }
        if (text[i] == ' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        width += advance;
    }

    float boxWidth = 0;
    for (const Line& line : lines) boxWidth = std::max(boxWidth, line.width);
    if (maxLineWidth_ > 0)
        boxWidth = std::max(boxWidth, maxLineWidth_);
    const float lineHeight = atlas_->lineHeight();
    const float boxHeight = lineHeight * static_cast<float>(lines.size());
    lineCount_ = text_.empty() ? 0 : lines.size();
    setContentSize(text_.empty() ? Size::ZERO : Size(std::ceil(boxWidth), std::ceil(boxHeight)));

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float penX = alignment_ == TextHAlignment::Left     ? 0
                     : alignment_ == TextHAlignment::Center ? (boxWidth - line.width) * 0.5f
                                                            : boxWidth - line.width;
        const float baseline = boxHeight - atlas_->ascender() - lineHeight * static_cast<float>(l);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            if (i > line.begin)
                penX += atlas_->kerning(text[i - 1], text[i]);
            const detail::FontAtlas::Glyph* g = atlas_->glyph(text[i]);
            if (!g)
                continue;
            if (g->hasBitmap) {
                const float x1 = std::round(penX + g->bearingX);
                const float y2 = std::round(baseline + g->bearingY);
                const float x2 = x1 + g->width;
                const float y1 = y2 - g->height;
                RenderVertex quad[4];
                quad[0].x = x1;
                quad[0].y = y1;
                quad[0].u = g->u0;
                quad[0].v = g->v1;
                quad[1].x = x2;
                quad[1].y = y1;
                quad[1].u = g->u1;
                quad[1].v = g->v1;
                quad[2].x = x1;
                quad[2].y = y2;
                quad[2].u = g->u0;
                quad[2].v = g->v0;
                quad[3].x = x2;
                quad[3].y = y2;
                quad[3].u = g->u1;
                quad[3].v = g->v0;
                glyphQuads_.insert(glyphQuads_.end(), quad, quad + 4);
            }
            penX += g->advance;
        }
    }
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer || glyphQuads_.empty())
        return;
    const uint8_t opacity = displayedOpacity_;
    const Color4B color(static_cast<uint8_t>(displayedColor_.r * opacity / 255),
                        static_cast<uint8_t>(displayedColor_.g * opacity / 255),
                        static_cast<uint8_t>(displayedColor_.b * opacity / 255), opacity);
    if (!worldQuadsValid_ || worldColor_ != color || !transform.sameAffine(worldKey_)) {
        worldQuads_ = glyphQuads_;
        for (RenderVertex& corner : worldQuads_) {
            transform.transformPoint(corner.x, corner.y, &corner.x, &corner.y);
            corner.color = color;
        }
        worldKey_ = transform.toAffine();
        worldColor_ = color;
        worldQuadsValid_ = true;
    }
    GLProgramState* state = GLProgramState::getDefault(GLProgram::Builtin::Text);
    for (std::size_t i = 0; i < worldQuads_.size(); i += 4) {
        renderer->addQuad(&worldQuads_[i], atlas_->texture(), state, blend_);
    }
}

}  // namespace eng
