#include "ui/Text.h"

namespace eng {

Text* Text::create() {
    return create("", 24);
}

Text* Text::create(const std::string& string, float fontSize) {
    auto* text = new Text();
    if (!text->init()) {
        delete text;
        return nullptr;
    }
    text->autorelease();
    text->text_ = string;
    text->fontSize_ = fontSize;
    text->rebuild();
    return text;
}

void Text::prepareFont(float fontSize, const std::string& characters) {
    // The label goes with the frame; the atlas it made stays shared by the size's later labels.
    Label::create(characters, fontSize);
}

Text::~Text() {
    safeRelease(label_);
}

void Text::setString(const std::string& text) {
    text_ = text;
    if (label_) {
        label_->setString(text);
    }
    refreshContentSize();
}

void Text::setFontSize(float size) {
    fontSize_ = size;
    rebuild();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    alignment_ = alignment;
    // Without a label the alignment is still stored, and the next rebuild applies it.
    if (label_) {
        label_->setHorizontalAlignment(alignment);
    }
}

void Text::rebuild() {
    safeRelease(label_);
    label_ = Label::create(text_, fontSize_);
    if (label_) {
        label_->retain();
        label_->setHorizontalAlignment(alignment_);
    }
    // The wrap width must be set before the refresh, which measures the label.
    applyWrap();
    refreshContentSize();
}

std::size_t Text::getLineCount() const {
    return label_ ? label_->getLineCount() : 0;
}

void Text::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    applyWrap();
}

void Text::applyWrap() {
    if (label_) {
        // While the size follows the text, contentSize_.width comes from the previous text and
        // would wrap a longer one, so 0 is passed instead.
        label_->setMaxLineWidth(isSizeFollowsContent() ? 0 : contentSize_.width);
    }
}

Size Text::contentNaturalSize() const {
    return label_ ? label_->getContentSize() : Size();
}

void Text::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!label_) {
        return;
    }
    const Size& textSize = label_->getContentSize();
    // A text of 80 x 20 in a box of 200 x 50 gets x = 60 centred or 120 at the right, and y = 15.
    float x = 0;
    if (alignment_ == TextHAlignment::Center) {
        x = (contentSize_.width - textSize.width) / 2;
    } else if (alignment_ == TextHAlignment::Right) {
        x = contentSize_.width - textSize.width;
    }
    label_->setAnchorPoint(Vec2(0, 0));
    label_->setPosition(x, (contentSize_.height - textSize.height) / 2);
    label_->setColor(getDisplayedColor());
    label_->setOpacity(getDisplayedOpacity());
    // The label was positioned just above, outside any parent's walk, so its transform is flagged
    // as changed.
    label_->visit(renderer, transform, flags | FLAGS_TRANSFORM_DIRTY);
}

}  // namespace eng
