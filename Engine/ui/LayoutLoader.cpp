#include "ui/LayoutLoader.h"

#include "core/FileUtils.h"
#include "core/Log.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"

namespace eng {
namespace {

class Builder {
public:
    Builder(const std::string& fileName, std::vector<LayoutIssue>* issues)
        : fileName_(fileName), issues_(issues) {}

    // Recurses once per tree level. A child that cannot be created is left out with its subtree,
    // and its siblings are still added.
    Widget* widget(const WidgetDesc& d) {
        Widget* w = create(d);
        if (!w) {
            return nullptr;
        }
        w->setName(d.name);
        w->setTag(d.tag);
        if (d.hasSize) {
            // create() has already set the pictures, which size the widget after themselves.
            // Following is switched off first so that a later refresh does not replace the size
            // from the file.
            w->setSizeFollowsContent(false);
            w->setContentSize(Size(d.width, d.height));
        }
        // From here on the description overwrites what init() chose, such as the corner anchor of
        // a Layout or the touch flag of a Button. It must therefore already hold the defaults of
        // its type, which LayoutReader fills in.
        w->setAnchorPoint(Vec2(d.anchorX, d.anchorY));
        w->setPosition(d.x, d.y);
        w->setScale(d.scaleX, d.scaleY);
        w->setRotation(d.rotation);
        w->setVisible(d.visible);
        // The cast needs a value from 0 to 255, a range the reader enforces; 256 would wrap to 0.
        w->setOpacity(static_cast<uint8_t>(d.opacity));
        w->setColor(d.color);
        w->setTouchEnabled(d.touchEnabled);
        w->setEnabled(d.enabled);
        for (const WidgetDesc& child : d.children) {
            if (Widget* c = widget(child)) {
                w->addChild(c, child.zOrder);
            }
        }
        return w;
    }

private:
    Widget* create(const WidgetDesc& d) {
        switch (d.type) {
            case WidgetType::Widget:
                return Widget::create();
            case WidgetType::Layout: {
                Layout* layout = Layout::create();
                if (layout && d.hasBackground) {
                    layout->setBackgroundOpacity(static_cast<uint8_t>(d.backgroundOpacity));
                    layout->setBackgroundColor(d.backgroundColor);
                }
                return layout;
            }
            case WidgetType::ImageView: {
                ImageView* view = ImageView::create();
                if (view) {
                    view->setPicture(picture(d, "image", d.image));
                }
                return view;
            }
            case WidgetType::Button: {
                Button* button = Button::create();
                if (button) {
                    button->setPictures(picture(d, "normal", d.normal), picture(d, "pressed", d.pressed),
                                        picture(d, "disabled", d.disabled));
                    button->setTitleFontSize(d.titleSize);
                    button->setTitleColor(d.titleColor);
                    button->setTitleText(d.title);
                }
                return button;
            }
            case WidgetType::Text: {
                Text* text = Text::create(d.text, d.fontSize);
                if (text) {
                    text->setTextHorizontalAlignment(d.align == TextAlign::Left     ? TextHAlignment::Left
                                                     : d.align == TextAlign::Center ? TextHAlignment::Center
                                                                                    : TextHAlignment::Right);
                }
                return text;
            }
            case WidgetType::LoadingBar: {
                LoadingBar* bar = LoadingBar::create();
                if (bar) {
                    bar->setPicture(picture(d, "image", d.image));
                    bar->setPercent(d.percent);
                    bar->setDirection(d.direction == BarDirection::Left ? LoadingBar::Direction::Left
                                                                        : LoadingBar::Direction::Right);
                }
                return bar;
            }
        }
        return nullptr;
    }

    // nullptr for an empty name; a name that is not found is reported and gives nullptr.
    SpriteFrame* picture(const WidgetDesc& d, const char* key, const std::string& name) {
        if (name.empty()) {
            return nullptr;
        }
        SpriteFrame* frame = Widget::findPicture(name);
        if (!frame) {
            // Extends the widget's path from the file, giving for example
            // "root.children[2].pressed".
            const std::string path = d.path + "." + key;
            logWarning("%s: %s: picture \"%s\" not found", fileName_.c_str(), path.c_str(), name.c_str());
            if (issues_) {
                issues_->push_back({LayoutError::MissingPicture, path, "picture \"" + name + "\" not found"});
            }
        }
        return frame;
    }

    const std::string& fileName_;
    std::vector<LayoutIssue>* issues_;
};

}  // namespace

Widget* LayoutLoader::load(const std::string& file, std::vector<LayoutIssue>* issues) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file);
    if (!files->isFileExist(path)) {
        logError("%s: $: layout file not found", file.c_str());
        if (issues) {
            issues->push_back({LayoutError::FileNotFound, "$", "layout file not found"});
        }
        return nullptr;
    }
    // Messages carry the name as the caller gave it, not the resolved path. The reader's issues
    // are appended before those about missing pictures. A file that cannot be used yields a
    // description without a root, which build() turns into nullptr.
    return build(LayoutReader::parse(files->getStringFromFile(path), file, issues), file, issues);
}

Widget* LayoutLoader::build(const LayoutDesc& desc, const std::string& fileName,
                            std::vector<LayoutIssue>* issues) {
    if (!desc.root) {
        return nullptr;
    }
    return Builder(fileName, issues).widget(*desc.root);
}

}  // namespace eng
