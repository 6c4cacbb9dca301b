/*
 * Saves and restores a board's painted strokes as sprites, last in first out. PushRender reads the
 * stroke texture back into a new sprite, and PopRender hands the newest one to the board's
 * ReplaceDisplay, which clears the strokes before drawing it. To undo a stroke, the push has to
 * come before that stroke is painted.
 */
#include "GUI/Game/GraphicsBoardTool.h"

#include "GUI/Game/GraphicsBoard.h"
#include "core/Log.h"
#include "render/RenderTexture.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"

using namespace eng;

GraphicsBoardTool* GraphicsBoardTool::Create(GraphicsBoard* board) {
    auto* tool = new GraphicsBoardTool();
    if (!tool->Init(board)) {
        delete tool;
        return nullptr;
    }
    tool->autorelease();
    return tool;
}

bool GraphicsBoardTool::Init(GraphicsBoard* newBoard) {
    // Old snapshots go even when the new board is null and the call fails.
    dropSnapshots();
    if (newBoard == nullptr) {
        ENG_ASSERT(false);
        return false;
    }
    // Retained before the old board is released, so setting the same board again keeps it alive.
    newBoard->retain();
    safeRelease(board);
    board = newBoard;
    return true;
}

GraphicsBoardTool::~GraphicsBoardTool() {
    dropSnapshots();
    safeRelease(board);
}

void GraphicsBoardTool::dropSnapshots() {
    for (Sprite* sprite : renderSprites) {
        sprite->release();
    }
    renderSprites.clear();
}

void GraphicsBoardTool::PushRender() {
    RenderTexture* strokes = board != nullptr ? board->render_texture() : nullptr;
    if (strokes == nullptr) {
        ENG_ASSERT(false);
        return;
    }
    // The readback keeps the texture's own (upside-down) orientation, which is what
    // ReplaceDisplay draws back.
    Texture2D* texture = Texture2D::createWithImage(strokes->readback());
    Sprite* snapshot = texture != nullptr ? Sprite::createWithTexture(texture) : nullptr;
    if (snapshot == nullptr) {
        ENG_ASSERT(false);
        return;
    }
    snapshot->retain();
    renderSprites.push_back(snapshot);
}

void GraphicsBoardTool::PopRender() {
    if (renderSprites.empty() || board == nullptr) {
        return;
    }
    Sprite* snapshot = renderSprites.back();
    renderSprites.pop_back();
    board->ReplaceDisplay(snapshot);
    // Gives up the reference PushRender took, but only after ReplaceDisplay has used the sprite.
    snapshot->autorelease();
}

void GraphicsBoardTool::ClearRenders(bool clearBoard) {
    dropSnapshots();
    if (clearBoard && board != nullptr && board->render_texture() != nullptr) {
        board->ClearRenderTexture();
    }
}
