#pragma once

namespace eng {

class Renderer;

// What the director draws through. beginFrame() returns the renderer for this frame's visit (the
// scene is visited with an identity parent transform, i.e. in design coordinates; the renderer owns
// the projection); endFrame() submits it. The director then calls GLView::swapBuffers().
class RenderBackend {
public:
    virtual ~RenderBackend();
    virtual Renderer* beginFrame() = 0;
    virtual void endFrame() = 0;
};

}  // namespace eng
