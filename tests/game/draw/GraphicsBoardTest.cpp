// The colouring canvas drawn for real through the offscreen GL view, with the game's own shaders.
#include <gtest/gtest.h>

#include "../../engine/render/RenderTestSupport.h"
#include "GUI/Game/GraphicsBoard.h"
#include "GUI/Game/GraphicsBoardTool.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/Scene.h"
#include "core/Scheduler.h"
#include "render/GLProgram.h"
#include "render/LayerColor.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"

namespace {

using eng::Color4B;
using eng::Vec2;
using eng::test::near;
using eng::test::Rgba;

// The opaque colours are matched against composed pictures, where kBlue is the backdrop showing
// through. kClear has zero alpha, so it can only match the raw stroke texture: the backdrop makes
// every composed pixel opaque.
const Rgba kBlue{0, 0, 255, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kClear{0, 0, 0, 0};

// Pixels by bottom-left coordinates, like world points on the board.
Rgba at(const eng::Image& image, int x, int y) {
    // Image rows count down from the top, so y is flipped: in a picture 64 high, y = 40 reads row
    // 23.
    return eng::test::rgbaAt(image, x, image.height() - 1 - y);
}

eng::Sprite* solidSprite(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    return eng::Sprite::createWithTexture(
        eng::Texture2D::createWithImage(eng::test::solidImage(w, h, r, g, b, 255)));
}

// Gives each test a GL context, the asset folder and two brush frames. Tests paint through the
// board's brush calls, then check either the composed picture with onScreen() and at(), or the
// bare stroke texture with stroke(). Only tests that depend on scheduled work need run() and
// frames().
class GraphicsBoardDraw : public eng::test::GLTest {
protected:
    void SetUp() override {
        eng::FileUtils::getInstance()->setResourceRoot(POMERLE_SOURCE_DIR "/assets");
        eng::FileUtils::getInstance()->setSearchPaths({""});
        // The frame sizes set the stroke widths that the probes below rely on: a drawn stroke
        // reaches 0.3 of the brush size to each side, so 7.2 for this 24 pixel pen and 14.4 for
        // the 48 pixel eraser.
        addFrame("pen_brush_1.png", solidSprite(24, 24, 255, 255, 255)->getTexture());
        addFrame("clean_brush.png", solidSprite(48, 48, 255, 255, 255)->getTexture());
    }

    void TearDown() override {
        // The scene exists only in tests that called run(). It is left and released first, then
        // the shared caches are emptied before the base class tears down, so no frame or shader of
        // this test reaches the next one.
        if (scene != nullptr) {
            scene->onExit();
            scene->release();
        }
        eng::SpriteFrameCache::destroyInstance();
        eng::GLProgram::purgeCache();
        GLTest::TearDown();
    }

    static void addFrame(const std::string& name, eng::Texture2D* texture, const eng::Rect& rect) {
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(eng::SpriteFrame::create(texture, rect), name);
    }
    // Makes the whole texture one frame; the overload with a rectangle is for a frame cut out of a
    // larger sheet.
    static void addFrame(const std::string& name, eng::Texture2D* texture) {
        addFrame(name, texture, eng::Rect(0, 0, texture->getPixelsWide(), texture->getPixelsHigh()));
    }

    // A blank canvas in the drawing screen's way: at the origin, anchor (0, 0).
    static GraphicsBoard* blankBoard(int w, int h, const Color4B& colour) {
        GraphicsBoard* board = GraphicsBoard::Create(eng::Rect(0, 0, w, h), "pen_brush_1.png", colour);
        // A failed Create passes through as null, so the calling test can assert on it.
        if (board != nullptr)
            board->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        return board;
    }

    // The board over a blue backdrop, as the child sees it.
    static eng::Image onScreen(GraphicsBoard* board, int w, int h) {
        eng::Node* screen = eng::Node::create();
        // Order -1 keeps the backdrop behind the board, which is added at the default order.
        screen->addChild(eng::LayerColor::create(Color4B(0, 0, 255, 255), w, h), -1);
        // The extra reference keeps the board alive while it has no parent, between leaving one
        // node and joining the next. It is given back once the board is in its old place again, so
        // a test can take several pictures of the same board.
        board->retain();
        eng::Node* parent = board->getParent();
        if (parent != nullptr)
            board->removeFromParentAndCleanup(false);
        screen->addChild(board);
        eng::Image image = renderToImage(screen, w, h);
        board->removeFromParentAndCleanup(false);
        if (parent != nullptr)
            parent->addChild(board);
        board->release();
        return image;
    }

    // Puts the board in a running scene, so its scheduled callbacks run with the scheduler.
    void run(GraphicsBoard* board) {
        scene = eng::Scene::create();
        // Balanced by the release in TearDown. The scene is entered by hand before the board is
        // added, so the board joins a scene that is already running.
        scene->retain();
        scene->onEnter();
        scene->addChild(board);
    }

    static void frames(int n) {
        // The fixed step makes time exact: 30 frames are half a second, whatever the speed of the
        // machine.
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->getScheduler()->update(1.0f / 60.0f);
    }

    // The stroke texture in screen orientation (it is stored upside down).
    static Rgba stroke(GraphicsBoard* board, int x, int y) {
        // Unlike at(), no flip is needed here, because the upside-down storage already puts screen
        // y = 0 in the first row.
        const eng::Image image = board->render_texture()->readback();
        return eng::test::rgbaAt(image, x, y);  // row 0 of the readback is screen y = 0
    }

    eng::Scene* scene = nullptr;
};

TEST_F(GraphicsBoardDraw, BlankCanvasShowsTheStrokeColourWhereDrawnAndWhatIsBehindElsewhere) {
    GraphicsBoard* board = blankBoard(64, 64, Color4B(255, 0, 0, 255));
    ASSERT_NE(board, nullptr);
    // The stroke covers y from 32.8 to 47.2, so the probe at 46 is inside and the one at 50
    // outside. The probe at y = 24 is where the stroke would lie if the texture were shown upside
    // down (64 - 40).
    board->BrushMoveByDrawnode(Vec2(10, 40), Vec2(54, 40));  // half-width 0.3 x 24
    const eng::Image image = onScreen(board, 64, 64);
    EXPECT_TRUE(near(at(image, 32, 40), kRed));
    EXPECT_TRUE(near(at(image, 32, 46), kRed)) << "inside the half-width";
    EXPECT_TRUE(near(at(image, 32, 50), kBlue)) << "beyond the half-width";
    EXPECT_TRUE(near(at(image, 32, 24), kBlue)) << "not mirrored to the other half";
    for (const auto& corner : {Vec2(1, 1), Vec2(62, 1), Vec2(1, 62), Vec2(62, 62)}) {
        EXPECT_TRUE(near(at(image, corner.x, corner.y), kBlue)) << corner.x << "," << corner.y;
    }
}

// A blank canvas draws only where something was painted: the strokes show whole across the tiles
// they span, the unpainted area costs no pixels, and a cleared canvas draws nothing at all.
TEST_F(GraphicsBoardDraw, ABlankCanvasFillsOnlyThePixelsAroundWhatWasPainted) {
    constexpr int kSide = 256;
    GraphicsBoard* board = blankBoard(kSide, kSide, Color4B(255, 0, 0, 255));
    ASSERT_NE(board, nullptr);
    eng::Renderer* renderer = eng::Renderer::active();
    ASSERT_NE(renderer, nullptr);
    // The pixels the board fills on top of the backdrop's.
    const auto boardPixels = [&](eng::Image* image) {
        renderer->resetStats();
        renderer->setCountPixels(true);
        *image = onScreen(board, kSide, kSide);
        renderer->setCountPixels(false);
        return renderer->getStats().offscreenPixels - kSide * kSide;
    };
    eng::Image image;
    EXPECT_EQ(boardPixels(&image), 0.0) << "nothing painted";

    board->BrushMoveByDrawnode(Vec2(10, 32), Vec2(246, 32));  // half-width 7.2 across a tile edge
    board->BrushPicture(Vec2(200, 200));                      // a 24 x 24 stamp
    const double painted = boardPixels(&image);
    EXPECT_GT(painted, 0.0);
    EXPECT_LT(painted, kSide * kSide / 3.0);
    for (int x : {12, 63, 64, 128, 244}) {
        for (int y : {27, 32, 38}) {
            EXPECT_TRUE(near(at(image, x, y), kRed)) << x << "," << y;
        }
    }
    EXPECT_TRUE(near(at(image, 200, 210), {255, 255, 255, 255})) << "the stamp, untinted";
    EXPECT_TRUE(near(at(image, 128, 128), kBlue));

    board->ClearRenderTexture();
    EXPECT_EQ(boardPixels(&image), 0.0) << "cleared";
    EXPECT_TRUE(near(at(image, 128, 32), kBlue));

    board->ReplaceDisplay(solidSprite(kSide, kSide, 255, 0, 0));  // a snapshot put back covers all
    EXPECT_NEAR(boardPixels(&image), kSide * kSide, 1.0);
    EXPECT_TRUE(near(at(image, 128, 128), kRed));
}

TEST_F(GraphicsBoardDraw, TheEraserClearsAlongItsPathAndItsClearLeavesTheCanvasBlank) {
    GraphicsBoard* board = blankBoard(64, 64, Color4B(255, 0, 0, 255));
    ASSERT_NE(board, nullptr);
    board->BrushMoveByDrawnode(Vec2(4, 32), Vec2(60, 32));
    board->SetEraser(eng::Sprite::createWithSpriteFrameName("clean_brush.png"), false);
    // With an eraser set, the same call removes paint. This path clears x from 17.6 to 46.4, so 44
    // is erased while 8 and 56 keep their red.
    board->BrushMoveByDrawnode(Vec2(32, 4), Vec2(32, 60));  // half-width 0.3 x 48
    eng::Image image = onScreen(board, 64, 64);
    EXPECT_TRUE(near(at(image, 32, 32), kBlue)) << "erased";
    EXPECT_TRUE(near(at(image, 44, 32), kBlue)) << "erased, inside the eraser's half-width";
    EXPECT_TRUE(near(at(image, 8, 32), kRed)) << "left of the eraser's path";
    EXPECT_TRUE(near(at(image, 56, 32), kRed)) << "right of the eraser's path";

    // The null sprite ends erasing and the true flag empties the canvas. The raw texture is
    // checked as well, since it must end with zero alpha and not opaque black.
    board->SetEraser(nullptr, true);
    image = onScreen(board, 64, 64);
    EXPECT_TRUE(near(at(image, 8, 32), kBlue)) << "a cleared canvas is blank, not black";
    EXPECT_TRUE(near(stroke(board, 8, 32), kClear));
}

// The picture is an atlas frame (the right half of a sheet whose left half is red): its left half
// is opaque white, its right half transparent. A green stroke runs across the top.
TEST_F(GraphicsBoardDraw, EachModeMixesPictureAndStrokeAtTheFrameNotTheSheetOrigin) {
    // The buffer starts all zero, so columns 96 to 127, which the loop leaves alone, stay
    // transparent. They become the right half of the frame.
    std::vector<uint8_t> px(128 * 64 * 4, 0);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 96; ++x) {
            uint8_t* p = &px[(y * 128 + x) * 4];
            p[0] = 255;
            // Columns 0 to 63 are red and lie outside the frame. A board that sampled from the
            // sheet's origin would pick up this red half and miss the expected colours.
            p[1] = p[2] = x < 64 ? 0 : 255;
            p[3] = 255;
        }
    }
    addFrame("picture.png", eng::Texture2D::createWithImage(eng::Image(128, 64, std::move(px), true)),
             eng::Rect(64, 0, 64, 64));
    struct Case {
        EGraphicsBoardMode mode;
        // Inside is the opaque half of the picture, outside the transparent half, where no mode
        // lets the stroke show. The stencil's blank value equals white at a quarter strength over
        // blue: 255 x 0.25 is about 64 in red and green, while blue stays 255.
        Rgba paintedInside, blankInside, paintedOutside, blankOutside;
    } cases[] = {
        {EGraphicsBoardMode_Color, kGreen, kBlue, kBlue, kBlue},
        {EGraphicsBoardMode_ColorWithPalette, kGreen, kWhite, kBlue, kBlue},
        {EGraphicsBoardMode_Stencil, kGreen, {64, 64, 255, 255}, kBlue, kBlue},
    };
    for (const Case& c : cases) {
        GraphicsBoard* board =
            GraphicsBoard::Create("picture.png", "pen_brush_1.png", c.mode, Color4B(0, 255, 0, 255));
        ASSERT_NE(board, nullptr);
        board->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        board->BrushMoveByDrawnode(Vec2(4, 48), Vec2(60, 48));
        const eng::Image image = onScreen(board, 64, 64);
        EXPECT_TRUE(near(at(image, 16, 48), c.paintedInside, 4)) << "mode " << c.mode;
        EXPECT_TRUE(near(at(image, 16, 16), c.blankInside, 4)) << "mode " << c.mode;
        EXPECT_TRUE(near(at(image, 48, 48), c.paintedOutside, 4)) << "mode " << c.mode;
        EXPECT_TRUE(near(at(image, 48, 16), c.blankOutside, 4)) << "mode " << c.mode;
    }
}

TEST_F(GraphicsBoardDraw, StampsLandUprightWhereTheyArePut) {
    GraphicsBoard* board = blankBoard(64, 64, Color4B(255, 255, 255, 255));
    ASSERT_NE(board, nullptr);
    // Red on top, blue below: shown the wrong way up the colours swap.
    eng::Image stamp = eng::test::quadrantImage(16, 16);
    // A white brush colour leaves the stamp's own colours as they are. Centred on (20, 40), the 16
    // x 16 stamp spans x 12 to 28 and y 32 to 48, so y = 44 probes its upper half and y = 36 its
    // lower.
    board->SetBrush(eng::Sprite::createWithTexture(eng::Texture2D::createWithImage(stamp)),
                    Color4B(255, 255, 255, 255));
    board->BrushPicture(Vec2(20, 40));
    board->BrushClick(Vec2(44, 20));
    const eng::Image image = onScreen(board, 64, 64);
    EXPECT_TRUE(near(at(image, 16, 44), kRed));
    EXPECT_TRUE(near(at(image, 16, 36), kBlue));
    EXPECT_TRUE(near(at(image, 40, 24), kRed));
    EXPECT_TRUE(near(at(image, 40, 16), kBlue));
    EXPECT_TRUE(near(at(image, 44, 40), kBlue)) << "nothing between the stamps";
    board->BrushClick(Vec2(80, 20));  // off the canvas: nothing, and nothing wraps round
    // A stamp wrapped round the 64 wide canvas would land at x = 80 - 64 = 16, which is the point
    // probed.
    EXPECT_TRUE(near(at(onScreen(board, 64, 64), 16, 20), kBlue));
}

TEST_F(GraphicsBoardDraw, ALongStampedStrokeIsDrawnOnePieceOfAHundredPerFrameInOrder) {
    GraphicsBoard* board = blankBoard(320, 40, Color4B(255, 0, 0, 255));
    ASSERT_NE(board, nullptr);
    // Queued pieces are drawn by a scheduled callback, so the board must be in a running scene
    // before frames() can move them on.
    run(board);
    board->BrushMoveIntelligent(Vec2(10, 20), Vec2(10.5f, 20));  // under one unit
    EXPECT_TRUE(board->IsBrushIntelligentDone());
    EXPECT_TRUE(near(stroke(board, 10, 20), kClear));

    board->BrushMoveIntelligent(Vec2(10, 20), Vec2(260, 20));   // 0-100, 100-200, 200-250
    // At 40 units this would fit in one piece, but it still waits its turn, which keeps strokes in
    // the order they were made.
    board->BrushMoveIntelligent(Vec2(270, 20), Vec2(310, 20));  // short, but queued behind
    EXPECT_FALSE(board->IsBrushIntelligentDone());
    // One probe for each piece: x 10 to 110, 110 to 210, 210 to 260, then the second stroke from
    // 270 to 310. Each lies more than half a brush (12) beyond the piece before, so it is still
    // clear until its own frame.
    const int probes[] = {60, 160, 240, 290};
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_TRUE(near(stroke(board, probes[frame], 20), kClear)) << "before frame " << frame + 1;
        frames(1);
        EXPECT_TRUE(near(stroke(board, probes[frame], 20), kRed)) << "after frame " << frame + 1;
    }
    EXPECT_TRUE(board->IsBrushIntelligentDone());
}

TEST_F(GraphicsBoardDraw, TheSlowClearEmptiesTheWholeTextureCornersIncludedAndStops) {
    GraphicsBoard* board = blankBoard(96, 40, Color4B(255, 0, 0, 255));
    ASSERT_NE(board, nullptr);
    run(board);
    // Fills the texture to its edges, so the corners have something to lose.
    board->ReplaceDisplay(solidSprite(96, 40, 255, 0, 0));
    ASSERT_TRUE(near(stroke(board, 0, 0), kRed));
    board->ClearRenderTextureSlowly();
    frames(30);
    const Rgba centre = stroke(board, 48, 20);
    EXPECT_LT(centre.a, 200) << "fading";
    EXPECT_TRUE(near(stroke(board, 0, 0), centre)) << "the corner fades with the middle";
    // Together with the first 30 this makes 130 frames, about 2.17 seconds.
    frames(100);  // past two seconds
    for (const auto& p : {Vec2(0, 0), Vec2(95, 0), Vec2(0, 39), Vec2(95, 39), Vec2(48, 20)}) {
        EXPECT_TRUE(near(stroke(board, p.x, p.y), kClear)) << p.x << "," << p.y;
    }
    // The callback must take itself off the scheduler when the fade ends, or it would go on
    // clearing whatever is painted next.
    EXPECT_FALSE(board->isScheduled(ENG_SCHEDULE_SELECTOR(GraphicsBoard::ClearRenderScheduleCallback)));
}

TEST_F(GraphicsBoardDraw, PopRenderRestoresTheLastSnapshotAndAnEmptyStackChangesNothing) {
    GraphicsBoard* board = blankBoard(64, 64, Color4B(255, 0, 0, 255));
    ASSERT_NE(board, nullptr);
    GraphicsBoardTool* tool = GraphicsBoardTool::Create(board);
    ASSERT_NE(tool, nullptr);
    // Nothing has been pushed yet, so this pop must leave the blank canvas alone.
    tool->PopRender();
    EXPECT_TRUE(near(stroke(board, 32, 10), kClear));

    board->BrushMoveByDrawnode(Vec2(4, 10), Vec2(60, 10));
    // The snapshot holds only the stroke at y = 10. Popping it removes the later stroke at y = 50,
    // and a snapshot put back upside down would fail both probes, since the first stroke would
    // then lie around y = 54.
    tool->PushRender();
    board->BrushMoveByDrawnode(Vec2(4, 50), Vec2(60, 50));
    tool->PopRender();
    EXPECT_TRUE(tool->render_sprites().empty());
    EXPECT_TRUE(near(stroke(board, 32, 10), kRed)) << "kept, in place";
    EXPECT_TRUE(near(stroke(board, 32, 50), kClear)) << "undone";
    tool->PopRender();
    EXPECT_TRUE(near(stroke(board, 32, 10), kRed));
}

TEST_F(GraphicsBoardDraw, WithoutAPictureThereIsNoBoardAndWithoutABrushNothingIsDrawn) {
    GraphicsBoard* none =
        GraphicsBoard::Create(eng::Rect(0, 0, 0, 0), "pen_brush_1.png", Color4B(255, 0, 0, 255));
    EXPECT_EQ(none, nullptr);

    // Drops the frames added in SetUp before the board is made, so the board exists but has no
    // brush.
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();  // no brush, and no fallback frame
    eng::test::LogCapture log;
    GraphicsBoard* board = blankBoard(32, 32, Color4B(255, 0, 0, 255));
    ASSERT_NE(board, nullptr);
    // Discards anything logged while the board was created, so the count below covers just the two
    // brush calls, one line for each.
    log.lines.clear();
    board->BrushMoveByDrawnode(Vec2(4, 16), Vec2(28, 16));
    board->BrushMoveIntelligent(Vec2(4, 16), Vec2(28, 16));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("function:BrushMoveByDrawnode line:"), std::string::npos) << log.lines[0];
    EXPECT_TRUE(near(stroke(board, 16, 16), kClear));
}

}  // namespace
