#pragma once

#include <cstdint>

namespace eng {

// Where a command list stands: its sizes, and the flags of its last command that decide how the
// next geometry joins it.
struct DrawMark {
    uint32_t commands = 0;
    uint32_t vertices = 0;
    uint32_t indices = 0;
    bool quads = false;
    bool tinted = false;
    // Fills the mark to sixteen bytes, which move as two words: fourteen are copied as two
    // overlapping halves, and reading those back from where a mark was just returned stalls.
    uint16_t fill = 0;

    bool operator==(const DrawMark& o) const {
        return commands == o.commands && vertices == o.vertices && indices == o.indices && quads == o.quads &&
               tinted == o.tinted;
    }
};

// A command list kept from one frame to the next (the renderer's screen list). Its geometry stays in
// place after it was drawn, so the next frame, built over it from the start, can take a stretch of it
// up again as it is instead of making it anew: a subtree that did not change since it drew that
// stretch replays it (Node::visit) rather than being walked.
//
// Frames built into a kept list are numbered from one clock, shared by every renderer: a change to a
// node is stamped with the number of the last frame begun, so that a change made after a node's
// drawing was kept (later in that frame, or between frames) is never older than the drawing.
class KeptDrawing {
public:
    // The kept list the current target builds into, or nullptr when the current target is not kept.
    static KeptDrawing* building() { return s_building; }
    // The number of the last kept frame begun, by any renderer: what changes are stamped with.
    static uint32_t stamp() { return s_clock; }

    // The frame being built, and the one built before it into the same list (0: none).
    uint32_t frame() const { return frame_; }
    uint32_t previousFrame() const { return previousFrame_; }

    virtual DrawMark mark() const = 0;
    // When the list stands now as it stood at `from` in the previous frame, takes what was drawn from
    // there to `to` (still in place) as drawn again in this frame, and returns true. False, with
    // nothing changed, otherwise.
    virtual bool replay(const DrawMark& from, const DrawMark& to) = 0;

protected:
    KeptDrawing() = default;
    ~KeptDrawing() = default;
    KeptDrawing(const KeptDrawing&) = delete;
    KeptDrawing& operator=(const KeptDrawing&) = delete;

    // A new frame into this list.
    void beginKeptFrame() {
        previousFrame_ = frame_;
        frame_ = ++s_clock;
    }
    static void setBuilding(KeptDrawing* kept) { s_building = kept; }

private:
    uint32_t frame_ = 0;
    uint32_t previousFrame_ = 0;
    inline static KeptDrawing* s_building = nullptr;
    inline static uint32_t s_clock = 0;
};

}  // namespace eng
