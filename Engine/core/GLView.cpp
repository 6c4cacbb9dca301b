/*
 * Maps the design space onto the frame and holds host input until it is dispatched. Changes to the
 * frame size, design size or policy end in updateDesignResolution, which derives the scales and
 * viewport that the conversions and visible-area getters read. Touches are converted on arrival
 * and wait in queue_ with the keys until dispatchQueuedInput replays them.
 */
#include "core/GLView.h"

#include <algorithm>

#include "core/EventDispatcher.h"
#include "core/Log.h"

namespace eng {

GLView::GLView() = default;
GLView::~GLView() = default;

GLView* GLView::create(const Size& frameSize) {
    auto* view = new GLView();
    view->setFrameSize(frameSize.width, frameSize.height);
    view->autorelease();
    return view;
}

void GLView::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    // Until a design size is set it follows the frame, so one design unit stays one pixel.
    if (!designSizeSet_) {
        designSize_ = frameSize_;
    }
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Rejected before any field changes, because both sizes become divisors of the scales.
    if (width <= 0.0f || height <= 0.0f) {
        ENG_ASSERT(width > 0.0f && height > 0.0f);
        return;
    }
    designSize_ = Size(width, height);
    designSizeSet_ = true;
    policy_ = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    if (designSize_.width <= 0.0f || designSize_.height <= 0.0f) {
        scaleX_ = scaleY_ = 1.0f;
        viewportRect_ = Rect(Vec2::ZERO, frameSize_);
        return;
    }
    scaleX_ = frameSize_.width / designSize_.width;
    scaleY_ = frameSize_.height / designSize_.height;
    // Example: a 1920x1080 frame and a 960x640 design give scales 2 and 1.6875. NoBorder takes 2,
    // making the viewport 1920x1280; ShowAll takes 1.6875, making it 1620x1080.
    if (policy_ == ResolutionPolicy::NoBorder) {
        scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
    } else if (policy_ == ResolutionPolicy::ShowAll) {
        scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
    }
    const float width = designSize_.width * scaleX_;
    const float height = designSize_.height * scaleY_;
    // Centres the viewport. In the example above, NoBorder gets origin y -100 (cropped) and
    // ShowAll gets origin x 150 (side bars).
    viewportRect_ =
        Rect((frameSize_.width - width) * 0.5f, (frameSize_.height - height) * 0.5f, width, height);
}

// Only NoBorder crops; the other policies show the whole design. The example above leaves 960x540
// visible, with its origin at (0, 50).
Size GLView::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NoBorder && scaleX_ > 0.0f && scaleY_ > 0.0f) {
        return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    }
    return designSize_;
}

Vec2 GLView::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NoBorder) {
        const Size visible = getVisibleSize();
        return Vec2((designSize_.width - visible.width) * 0.5f, (designSize_.height - visible.height) * 0.5f);
    }
    return Vec2::ZERO;
}

// Flips y first, since the viewport is measured from the bottom. With NoBorder in the example,
// frame point (0, 0) becomes design (0, 590), the top of the visible area.
Vec2 GLView::frameToDesign(float x, float y) const {
    const float yUp = frameSize_.height - y;
    return Vec2((x - viewportRect_.origin.x) / scaleX_, (yUp - viewportRect_.origin.y) / scaleY_);
}

Vec2 GLView::designToFrame(const Vec2& p) const {
    const float yUp = viewportRect_.origin.y + p.y * scaleY_;
    return Vec2(viewportRect_.origin.x + p.x * scaleX_, frameSize_.height - yUp);
}

// Converts with the mapping in force on arrival, so a resize before dispatch does not move touches
// already queued.
void GLView::queueTouch(InputKind kind, int id, float x, float y) {
    queue_.push_back(QueuedInput{kind, id, frameToDesign(x, y), KeyCode::None});
}

void GLView::handleTouchBegin(int id, float x, float y) {
    queueTouch(InputKind::TouchBegin, id, x, y);
}
void GLView::handleTouchMove(int id, float x, float y) {
    queueTouch(InputKind::TouchMove, id, x, y);
}
void GLView::handleTouchEnd(int id, float x, float y) {
    queueTouch(InputKind::TouchEnd, id, x, y);
}
void GLView::handleTouchCancel(int id, float x, float y) {
    queueTouch(InputKind::TouchCancel, id, x, y);
}

void GLView::handleKey(KeyCode key, bool pressed) {
    queue_.push_back(QueuedInput{pressed ? InputKind::KeyDown : InputKind::KeyUp, 0, Vec2::ZERO, key});
}

void GLView::dispatchQueuedInput(EventDispatcher& dispatcher) {
    std::vector<QueuedInput> pending;
    // The queue is swapped out first, so input queued by a callback cannot disturb this loop; it
    // waits for the next call.
    pending.swap(queue_);
    for (const QueuedInput& input : pending) {
        switch (input.kind) {
            case InputKind::TouchBegin:
                dispatcher.dispatchTouchBegan(input.id, input.location);
                break;
            case InputKind::TouchMove:
                dispatcher.dispatchTouchMoved(input.id, input.location);
                break;
            case InputKind::TouchEnd:
                dispatcher.dispatchTouchEnded(input.id, input.location);
                break;
            case InputKind::TouchCancel:
                dispatcher.dispatchTouchCancelled(input.id, input.location);
                break;
            case InputKind::KeyDown:
                dispatcher.dispatchKey(input.key, true);
                break;
            case InputKind::KeyUp:
                dispatcher.dispatchKey(input.key, false);
                break;
        }
    }
}

}  // namespace eng
