#pragma once

#include <functional>
#include <string>

#include "core/Node.h"

namespace eng {

class EventListenerTouchOneByOne;
class Sprite;
class SpriteFrame;
class Touch;

// The touch phases a widget reports: began inside it, moved, ended inside it, and cancelled when
// the finger is lifted outside it or the touch is taken away.
enum class TouchEventType { Began = 0, Moved = 1, Ended = 2, Canceled = 3 };

using TouchEventCallback = std::function<void(Ref* sender, TouchEventType type)>;

// Base of the UI widgets: a node that takes touches on its content rectangle. A touch that begins
// inside a touch-enabled, enabled and visible widget (with all its parents visible) is claimed by
// it, and by default swallowed, so widgets under it do not see it. The hit test goes through the
// widget's full transform (parents, scale, rotation). Positions are in world coordinates. A widget
// holds one finger at a time: a second finger that lands on it while it is held is not claimed.
class Widget : public Node {
public:
    static Widget* create();
    ~Widget() override;
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget takes no new touches (a touch it already has still ends normally).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;

    void addTouchEventListener(TouchEventCallback callback) { touchCallback_ = std::move(callback); }

    // True when the world point lies on the content rectangle, edges included.
    virtual bool hitTest(const Vec2& worldPoint) const;
    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition_; }
    // Held down with the finger over the widget.
    bool isHighlighted() const { return highlighted_; }

    // Pictures and texts: with true (the default) the content size follows the picture or text;
    // false keeps the size set and stretches the picture over it.
    void setSizeFollowsContent(bool follows);
    bool isSizeFollowsContent() const { return sizeFollowsContent_; }

    // A picture by name: the sprite frame of that name when one is loaded, else an image file
    // through the search paths. nullptr, without logging, when neither exists.
    static SpriteFrame* findPicture(const std::string& name);

    // Depth first in child order (z, then order of adding), starting with root itself: the first widget with
    // that name / tag, or nullptr.
    static Widget* seekByName(Node* root, const std::string& name);
    static Widget* seekByTag(Node* root, int tag);
    template <typename T>
    static T* seekByName(Node* root, const std::string& name) {
        return dynamic_cast<T*>(seekByName(root, name));
    }

protected:
    Widget() = default;

    // The look follows the pressed state (buttons).
    virtual void onHighlightChanged() {}
    // The size of the picture or text, taken as the content size while the size follows it.
    virtual Size contentNaturalSize() const { return contentSize_; }
    void refreshContentSize();

    // Draws a picture sprite the widget owns (not a child) stretched over `area` of the content,
    // tinted with the widget's displayed colour and opacity.
    void drawPicture(Sprite* picture, Renderer* renderer, const Mat4& transform, uint32_t flags,
                     const Rect& area);

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    void setHighlighted(bool highlighted);
    void report(TouchEventType type);

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool swallowTouches_ = true;
    bool sizeFollowsContent_ = true;
    int heldTouch_ = -1;                              // the id of the finger the widget holds, -1 for none
    EventListenerTouchOneByOne* listener_ = nullptr;  // registered with the dispatcher while alive
    TouchEventCallback touchCallback_;
    Vec2 touchBeganPosition_;
    Vec2 touchMovePosition_;
    Vec2 touchEndPosition_;
};

}  // namespace eng
