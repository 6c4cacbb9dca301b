#pragma once

#include <string>
#include <vector>

#include "core/KeyCode.h"
#include "core/Rect.h"
#include "core/Ref.h"
#include "core/Size.h"
#include "core/Vec2.h"

namespace eng {

class EventDispatcher;

// How the design resolution fills the frame.
enum class ResolutionPolicy {
    ExactFit,  // stretch to the whole frame (x and y scales may differ)
    ShowAll,   // keep the aspect ratio, all visible, bars where the frame is wider or taller
    NoBorder,  // keep the aspect ratio, fill the frame, crop what overflows
};

// The surface the game draws on: its frame in pixels, the design resolution mapped onto it, and the
// host's input entry points. This base class has no GL context (the `none` backend and tests use
// it as it is); the platform layer subclasses it for a real window.
class GLView : public Ref {
public:
    // A view without a window; frame and design size both `frameSize`.
    static GLView* create(const Size& frameSize);
    ~GLView() override;

    virtual bool isOpenGLReady() const { return false; }
    virtual void swapBuffers() {}
    // Reads the platform's pending input into handle*() calls (nothing here).
    virtual void pollEvents() {}
    // Called by Director::end(): a windowed view closes its window here.
    virtual void end() {}

    virtual void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    void setFrameZoomFactor(float zoom) { frameZoomFactor_ = zoom; }
    float getFrameZoomFactor() const { return frameZoomFactor_; }
    void setViewName(const std::string& name) { viewName_ = name; }
    const std::string& getViewName() const { return viewName_; }

    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size (the director's window size); the frame size until one is set.
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Pixels per design unit.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The part of the design space that is on screen, and its bottom-left corner.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Where the design space lands in the frame, in pixels, bottom-left origin (may overflow the
    // frame with NoBorder).
    const Rect& getViewportRect() const { return viewportRect_; }

    // Frame pixels (top-left origin, y down) to design coordinates (bottom-left origin, y up), and back.
    Vec2 frameToDesign(float x, float y) const;
    Vec2 designToFrame(const Vec2& designPoint) const;

    // Input from the host, in frame pixels with a top-left origin; queued and delivered by the
    // director's next mainLoop.
    void handleTouchBegin(int id, float x, float y);
    void handleTouchMove(int id, float x, float y);
    void handleTouchEnd(int id, float x, float y);
    void handleTouchCancel(int id, float x, float y);
    void handleKey(KeyCode key, bool pressed);

    // Hands the queued input to `dispatcher` in arrival order and clears the queue.
    void dispatchQueuedInput(EventDispatcher& dispatcher);
    std::size_t getQueuedInputCount() const { return queue_.size(); }
    // Forgets the queued input unread.
    void dropQueuedInput() { queue_.clear(); }

protected:
    GLView();
    void updateDesignResolution();

private:
    enum class InputKind { TouchBegin, TouchMove, TouchEnd, TouchCancel, KeyDown, KeyUp };
    struct QueuedInput {
        InputKind kind;
        int id;
        Vec2 location;
        KeyCode key;
    };
    void queueTouch(InputKind kind, int id, float x, float y);

    Size frameSize_;
    Size designSize_;
    bool designSizeSet_ = false;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    Rect viewportRect_;
    float frameZoomFactor_ = 1.0f;
    std::string viewName_;
    std::vector<QueuedInput> queue_;
};

}  // namespace eng
