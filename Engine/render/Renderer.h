#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Color.h"
#include "core/KeptDrawing.h"
#include "core/Mat4.h"
#include "render/BlendFunc.h"

namespace eng {

class GLProgramState;
class Texture2D;

// One vertex as every program reads it: position in world (design) units,
// premultiplied colour, texture coordinates.
struct RenderVertex {
    float x = 0.0f;
    float y = 0.0f;
    Color4B color;
    float u = 0.0f;
    float v = 0.0f;
};

// Where a command list is drawn: a framebuffer (0 = the screen), its viewport
// in pixels and the projection from world units to it.
struct RenderTarget {
    uint32_t framebuffer = 0;
    int viewportX = 0;
    int viewportY = 0;
    int viewportWidth = 0;
    int viewportHeight = 0;
    Mat4 projection;
};

// The GLES 2.0 renderer. Nodes add already-transformed geometry to the command
// list of the current target while they are visited; the list is drawn when its
// target ends (the screen at the end of the frame, a render texture at its end()).
// Consecutive commands with the same texture, program state and blend function
// are drawn with one draw call. Exists only in the `gl` backend: nodes get a null
// Renderer* in the `none` backend and draw nothing.
//
// One list can be kept (pushTarget with `keep`, the screen's): what it drew stays in place after it
// was drawn, and the next frame is built over it, so that stretches of it that nodes replay
// (KeptDrawing::replay) cost neither a walk nor a copy.
class Renderer : public KeptDrawing {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer of the current GL context, or nullptr (no context / `none`).
    static Renderer* active();
    static void setActive(Renderer* renderer);

    // Quad corners in the order bottom-left, bottom-right, top-left, top-right.
    // texture may be nullptr for programs that read no texture.
    void addQuad(const RenderVertex quad[4], Texture2D* texture, GLProgramState* state,
                 const BlendFunc& blend);
    // The kept list only: writes `quad` over the quad a leaf drew from `from` to `to` in the previous
    // frame, which lies further on in the list and is taken up by a later replay, when the quad joins
    // that batch as it joined it then (texture, program state, blend, tint). False, with nothing
    // written, otherwise.
    bool rewriteQuad(const DrawMark& from, const DrawMark& to, const RenderVertex quad[4], Texture2D* texture,
                     GLProgramState* state, const BlendFunc& blend);
    // Triangles: indices refer to the vertices given.
    void addTriangles(const RenderVertex* vertices, std::size_t vertexCount, const uint16_t* indices,
                      std::size_t indexCount, Texture2D* texture, GLProgramState* state,
                      const BlendFunc& blend);
    // Clears the current target to a (non-premultiplied) colour at this point of the list.
    void addClear(const Color4F& color);
    // Runs GL code of one's own at this point of the list, with the target bound.
    void addCustom(std::function<void()> callback);

    // Starts a new command list for a target; popTarget() draws it into that
    // target at once and returns to the list below. Targets nest. `keep`: the list kept from the
    // previous frame pushed with `keep` is built anew over what it holds (one kept list at a time; a
    // second push with `keep` while it is open gets a list of its own).
    void pushTarget(const RenderTarget& target, bool keep = false);
    void popTarget();
    std::size_t getTargetDepth() const { return active_.size(); }
    // The projection of the current target (identity when none is pushed).
    const Mat4& getProjection() const;

    struct Stats {
        std::size_t drawCalls = 0;
        std::size_t vertices = 0;
        std::size_t commands = 0;
        // Of the vertices drawn, those a replay took up again from the frame before (KeptDrawing).
        std::size_t replayedVertices = 0;
        // Of those, the vertices rewriteQuad() wrote over in place before a replay took them up: the
        // vertices written in the frame are vertices - replayedVertices + rewrittenVertices.
        std::size_t rewrittenVertices = 0;
        // Pixels covered by the triangles drawn, clipped to their target's viewport: on the
        // screen with blending, on the screen without it, and in render textures. Counted only
        // while setCountPixels(true); a clear is not counted.
        double screenPixelsBlended = 0;
        double screenPixelsOpaque = 0;
        double offscreenPixels = 0;
    };
    // Counted since the last resetStats() (the GL backend resets at each frame).
    const Stats& getStats() const { return stats_; }

    DrawMark mark() const override;
    bool replay(const DrawMark& from, const DrawMark& to) override;
    void resetStats() { stats_ = Stats{}; }
    // Counting pixels walks every triangle once more when a list is drawn: off by default, for
    // measuring overdraw.
    void setCountPixels(bool count) { countPixels_ = count; }
    bool isCountingPixels() const { return countPixels_; }

private:
    struct Command;
    template <typename T>
    class Array;
    struct CommandList;
    void flush(CommandList& list);
    void addGeometry(const RenderVertex* vertices, std::size_t vertexCount, const uint16_t* indices,
                     std::size_t indexCount, Texture2D* texture, GLProgramState* state,
                     const BlendFunc& blend, bool quad);
    void countPixels(const CommandList& list, const Command& command);
    // Whether `vertexCount` more vertices drawn so can join the batch of `last`.
    static bool canMerge(const Command& last, uint32_t texture, const GLProgramState* state,
                         const BlendFunc& blend, std::size_t vertexCount);
    CommandList* current();
    // Notes the list on top, and makes the kept list the one being built when it is that one.
    void updateBuilding();

    std::vector<CommandList*> lists_;   // one per depth, reused between frames
    std::vector<CommandList*> active_;  // the pushed lists, the current one last
    CommandList* top_ = nullptr;        // active_.back(), or nullptr: where quads go
    CommandList* kept_ = nullptr;
    bool warnedNoTarget_ = false;
    bool countPixels_ = false;
    Stats stats_;
    uint32_t vertexBuffer_ = 0;
    uint32_t indexBuffer_ = 0;
    uint32_t keptVertexBuffer_ = 0;
    uint32_t keptIndexBuffer_ = 0;
    uint32_t quadIndexBuffer_ = 0;  // the indices of kMaxBatchQuads quads, for batches of quads only
};

}  // namespace eng
