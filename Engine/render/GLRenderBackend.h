#pragma once

#include <memory>
#include <string>

#include "core/Color.h"
#include "core/RenderBackend.h"
#include "render/Image.h"
#include "render/Renderer.h"

namespace eng {

class GLView;

// The `gl` backend: draws each frame into the view's default framebuffer with the
// design resolution mapped onto the view's viewport. Needs a current GL context
// for its whole life (the platform view provides it). While it lives it is the
// active renderer, so render textures work outside frames too.
class GLRenderBackend : public RenderBackend {
public:
    // view is not owned and must outlive the backend.
    explicit GLRenderBackend(GLView* view);
    ~GLRenderBackend() override;
    GLRenderBackend(const GLRenderBackend&) = delete;
    GLRenderBackend& operator=(const GLRenderBackend&) = delete;

    Renderer* beginFrame() override;
    void endFrame() override;

    Renderer* getRenderer() const { return renderer_.get(); }
    // The colour each frame starts from (straight, 0..1); opaque black by default.
    void setClearColor(const Color4F& color) { clearColor_ = color; }

    // Keeps a copy of every finished frame (read back before the buffers swap)
    // for screenshots and pixel probes. Off by default: readback costs time.
    void setKeepLastFrame(bool keep) { keepLastFrame_ = keep; }
    // The last finished frame in frame pixels, rows top to bottom; empty when
    // frames are not kept.
    const Image& getLastFrame() const { return lastFrame_; }
    bool saveLastFrame(const std::string& path) const;

    // Draw calls, vertices, commands (and pixels, when counted) of the last
    // finished frame, with the render textures drawn since the frame before it.
    const Renderer::Stats& getLastFrameStats() const { return lastStats_; }

    // Reads the current framebuffer's pixels (rows top to bottom).
    static Image readFramebuffer(int x, int y, int width, int height);

private:
    static void dropContextObjects();
    // A driver builds a program's pipeline for the state it is drawn with when it is first drawn
    // so (a software one takes milliseconds). One pixel drawn opaque and one blended with the
    // built-in sprite programs, as every first frame starts, moves that into the launch, which
    // has a worker decoding the first screen's picture meanwhile.
    void warmUp();

    GLView* view_;
    std::unique_ptr<Renderer> renderer_;
    Color4F clearColor_{0.0f, 0.0f, 0.0f, 1.0f};
    bool keepLastFrame_ = false;
    bool inFrame_ = false;
    Image lastFrame_;
    Renderer::Stats lastStats_;
};

}  // namespace eng
