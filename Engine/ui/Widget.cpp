#include "ui/Widget.h"

#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/FileUtils.h"
#include "core/Touch.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace eng {

Widget* Widget::create() {
    auto* widget = new Widget();
    if (!widget->init()) {
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

// The node's own destructor takes the listener out of the dispatcher.
Widget::~Widget() {
    safeRelease(listener_);
}

bool Widget::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (enabled && !listener_) {
        // The listener is made on first use so that panels that never take touches cost nothing.
        listener_ = EventListenerTouchOneByOne::create();
        listener_->retain();
        listener_->setSwallowTouches(swallowTouches_);
        listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
        listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
        listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
        listener_->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_,
                                                                                              this);
    }
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_) {
        listener_->setSwallowTouches(swallow);
    }
}

bool Widget::isSwallowTouches() const {
    return swallowTouches_;
}

void Widget::setSizeFollowsContent(bool follows) {
    sizeFollowsContent_ = follows;
    // Re-applying the size lets a text drop or take up its wrapping before it is measured.
    setContentSize(contentSize_);
    refreshContentSize();
}

void Widget::refreshContentSize() {
    if (sizeFollowsContent_) {
        // A plain widget's natural size is its current size, so this changes nothing for it; a
        // subclass supplies its picture's or text's size.
        setContentSize(contentNaturalSize());
    }
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // The point is brought into the widget's own space, so the unscaled rectangle is enough: a 100
    // x 40 widget at scale 2 under unscaled parents is hit over 200 x 80 world units.
    const Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(p);
}

bool Widget::onTouchBegan(Touch* touch) {
    // One finger at a time: a second one would make a dragged widget jump between the two.
    if (heldTouch_ >= 0 || !touchEnabled_ || !enabled_ || !hitTest(touch->getLocation())) {
        return false;
    }
    // The id and position are stored before the callback runs, so it can read where the touch
    // began.
    heldTouch_ = touch->getId();
    touchBeganPosition_ = touch->getLocation();
    retain();  // the callback may remove the widget
    setHighlighted(true);
    report(TouchEventType::Began);
    release();
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    touchMovePosition_ = touch->getLocation();
    retain();
    // Dragging off the widget drops the highlight and dragging back restores it; the finger stays
    // held throughout.
    setHighlighted(hitTest(touchMovePosition_));
    report(TouchEventType::Moved);
    release();
}

void Widget::onTouchEnded(Touch* touch) {
    // The finger is let go before the callback and before release(), after which the widget may no
    // longer exist.
    heldTouch_ = -1;
    touchEndPosition_ = touch->getLocation();
    // Tested before the highlight changes and the callback runs, since either may move or resize
    // the widget and alter the answer.
    const bool inside = hitTest(touchEndPosition_);
    retain();
    setHighlighted(false);
    report(inside ? TouchEventType::Ended : TouchEventType::Canceled);
    release();
}

void Widget::onTouchCancelled(Touch* touch) {
    heldTouch_ = -1;
    touchEndPosition_ = touch->getLocation();
    retain();
    setHighlighted(false);
    // No hit test here: a touch taken away is reported as cancelled even when it lies inside the
    // widget.
    report(TouchEventType::Canceled);
    release();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted_ != highlighted) {
        // Stored before the hook is called, so an override that reads isHighlighted() sees the new
        // state.
        highlighted_ = highlighted;
        onHighlightChanged();
    }
}

void Widget::report(TouchEventType type) {
    if (touchCallback_) {
        // A copy: the callback may replace itself.
        TouchEventCallback callback = touchCallback_;
        callback(this, type);
    }
}

SpriteFrame* Widget::findPicture(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(name)) {
        return frame;
    }
    if (!FileUtils::getInstance()->isFileExist(name)) {
        return nullptr;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(name);
    if (!texture) {
        return nullptr;
    }
    return SpriteFrame::create(texture, Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                                             static_cast<float>(texture->getPixelsHigh())));
}

void Widget::drawPicture(Sprite* picture, Renderer* renderer, const Mat4& transform, uint32_t flags,
                         const Rect& area) {
    const Size& size = picture->getContentSize();
    // An empty picture has nothing to stretch and would make the scale below divide by zero.
    if (size.width <= 0 || size.height <= 0) {
        return;
    }
    picture->setAnchorPoint(Vec2(0, 0));
    picture->setPosition(area.origin);
    // A 50 x 20 picture over an area of 200 x 20 is scaled by 4 across and 1 down.
    picture->setScale(area.size.width / size.width, area.size.height / size.height);
    picture->setColor(getDisplayedColor());
    picture->setOpacity(getDisplayedOpacity());
    picture->visit(renderer, transform, flags | FLAGS_TRANSFORM_DIRTY);
}

Widget* Widget::seekByName(Node* root, const std::string& name) {
    if (!root) {
        return nullptr;
    }
    // A node that is not a widget never matches, even with the right name, but its children are
    // still searched.
    if (auto* widget = dynamic_cast<Widget*>(root); widget && root->getName() == name) {
        return widget;
    }
    for (Node* child : root->getChildren()) {
        if (Widget* found = seekByName(child, name)) {
            return found;
        }
    }
    return nullptr;
}

Widget* Widget::seekByTag(Node* root, int tag) {
    if (!root) {
        return nullptr;
    }
    if (auto* widget = dynamic_cast<Widget*>(root); widget && root->getTag() == tag) {
        return widget;
    }
    // Each child's whole subtree is searched before the next child, so a deep match under an
    // earlier child wins over a later sibling.
    for (Node* child : root->getChildren()) {
        if (Widget* found = seekByTag(child, tag)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace eng
