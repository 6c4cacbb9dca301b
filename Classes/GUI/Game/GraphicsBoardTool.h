#pragma once

#include <vector>

#include "core/Ref.h"

namespace eng {
class Sprite;
}
class GraphicsBoard;

// Undo for a colouring canvas: snapshots of its stroke texture on a stack.
class GraphicsBoardTool : public eng::Ref {
public:
    // Autoreleased; none without a board.
    static GraphicsBoardTool* Create(GraphicsBoard* board);
    bool Init(GraphicsBoard* board);
    ~GraphicsBoardTool() override;

    // Keeps a copy of what is painted now.
    void PushRender();
    // Puts the last copy back on the canvas and drops it; nothing when there is none.
    void PopRender();
    void ClearRenders(bool clearBoard);

    const std::vector<eng::Sprite*>& render_sprites() const { return renderSprites; }
    // Nothing measures how much is painted yet; both report the stored rate.
    float last_draw_rate() const { return lastDrawRate; }
    float CountDrawRate() const { return lastDrawRate; }

private:
    void dropSnapshots();

    GraphicsBoard* board = nullptr;           // retained
    std::vector<eng::Sprite*> renderSprites;  // each retained
    float lastDrawRate = 0.0f;
};
