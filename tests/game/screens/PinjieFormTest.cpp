#include "../../support/Finger.h"
#include "Common/SoundMapping.h"
#include "GUI/Game/PinjieForm.h"
#include "GUI/NotifyName.h"
#include "ScreensTestEnv.h"
#include "core/NotificationCenter.h"
#include "render/SpriteFrameCache.h"

namespace {

using eng::Vec2;

// The puzzles on the game's real content, played with fingers through the view's touch entry.
class PinjieFormTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        loadGameSheets();
        EntityMgr::getInstance()->createPlayer();
        eng::NotificationCenter::getInstance()->addObserver(
            static_cast<const void*>(this), [this](eng::Ref*) { ++nextPosts; },
            NotifyName::OnNextButtonClicked);
    }

    void TearDown() override {
        // The observer captures this fixture, so it has to go before the fixture does; otherwise a
        // later post would write into a destroyed object.
        eng::NotificationCenter::getInstance()->removeAllObservers(this);
        ScreensTest::TearDown();
    }

    std::string fixtureRoot() const override { return POMERLE_BINARY_DIR "/Resources"; }

    // Role and department are stored before the popup is requested, since the factory is given
    // nothing but the machine number. The result is null when the combination has no puzzle.
    PinjieForm* open(int role, int keshi, int machine) {
        player()->setCurrRoleID(role);
        player()->setCurrKeshi(keshi);
        return place(UIFactory::getInstance()->showPinjieForm(machine));
    }

    // Asks the manager each time, so a popup that has closed itself shows up as null and no stale
    // pointer is used.
    static PinjieForm* liveForm() {
        return dynamic_cast<PinjieForm*>(UIManager::getInstance()->findForm(WINDOW_ID_PINJIE));
    }

    static eng::Widget* widget(const std::string& path) { return seekPath(liveForm(), path); }

    // Converts the middle of the node's content box to world space, so the point stays right when
    // the node or its parents are moved or rotated.
    static Vec2 centre(const eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }

    // Finger `id` at a world point, then a frame.
    static void touch(testsupport::Touch phase, const Vec2& p, int id) {
        testsupport::touch(phase, p, id);
        step();
    }
    static void down(const Vec2& p, int id = 0) { touch(testsupport::Touch::Down, p, id); }
    static void moveTo(const Vec2& p, int id = 0) { touch(testsupport::Touch::Move, p, id); }
    static void up(const Vec2& p, int id = 0) { touch(testsupport::Touch::Up, p, id); }

    // Holds piece n (from 1) and moves it so that its lower-left corner lands at the target's
    // corner + `fromCorner`, the finger still down.
    static void holdPieceAt(int n, const Vec2& fromCorner) {
        eng::Widget* piece = widget(pieceName(n));
        const Vec2 grab = centre(piece);
        down(grab);
        const Vec2 cornerOffset =
            piece->convertToWorldSpace(Vec2::ZERO) - centre(piece);  // held rotation applied
        const Vec2 corner = widget(targetName(n))->convertToWorldSpace(Vec2::ZERO);
        moveTo(grab + (corner + fromCorner - cornerOffset - grab) * 0.5f);
        moveTo(corner + fromCorner - cornerOffset);
    }
    static void dropPieceAt(int n, const Vec2& fromCorner) {
        holdPieceAt(n, fromCorner);
        up(centre(widget(pieceName(n))));
    }
    // A piece dropped straight onto its target (the held rotation's corner shift included).
    static void placePiece(int n, const Vec2& fromCorner = Vec2(10, 10)) { dropPieceAt(n, fromCorner); }

    static std::string pieceName(int n) { return backgroundPrefix + "Image_" + std::to_string(n); }
    static std::string targetName(int n) {
        return backgroundPrefix + "Panel_dise/Image_2" + std::to_string(n);
    }
    static eng::Widget* endPoint(int j) { return widget("Image_2" + std::to_string(j + 1)); }

    // A line drawn from end point `from` to end point `to` (counted from 0), through the middle.
    static void drawLine(int from, int to, int id = 0) {
        // Both centres are read before the finger goes down, so changes to the widgets while the
        // line is drawn cannot shift the path.
        const Vec2 a = centre(endPoint(from)), b = centre(endPoint(to));
        down(a, id);
        moveTo(a + (b - a) * 0.5f, id);
        moveTo(b, id);
        up(b, id);
    }

    int effects(RES_SOUND_ID id) const {
        int n = 0;
        for (const auto& call : recorder->callsOf("playEffect")) {
            // The comparison adds 1 for each recorded path that contains the mapped one and 0
            // otherwise.
            n += call.path.find(SoundMapping::getSoundPath(id)) != std::string::npos;
        }
        return n;
    }

    // Static so that the static helpers can read it, which also means the value carries over into
    // the next test. Each test that moves pieces must set it first, to an empty string if the
    // pieces sit directly under the root.
    static inline std::string backgroundPrefix;
    int nextPosts = 0;
};

// ---- choosing the puzzle -------------------------------------------------------------------------------

TEST_F(PinjieFormTest, EachDepartmentAndMachineOpensItsPuzzleAndOtherPairsOpenNothing) {
    struct Case {
        // A piece count of 0 marks a line puzzle, which also decides where its button is found.
        int keshi, machine, kind, pieces;
    };
    const Case cases[] = {{0, 22, PinjieForm::KIND_BONE, 5},
                          {2, 23, PinjieForm::KIND_BRAIN, 6},
                          {1, 23, PinjieForm::KIND_VESSELS, 0},
                          {2, 22, PinjieForm::KIND_NERVES, 0}};
    for (const Case& c : cases) {
        PinjieForm* form = open(0, c.keshi, c.machine);
        ASSERT_NE(form, nullptr) << c.keshi << "/" << c.machine;
        EXPECT_EQ(form->getName(), "PinjieForm");
        EXPECT_EQ(form->getPuzzleKind(), c.kind);
        EXPECT_EQ(form->getPieceCount(), c.pieces);
        EXPECT_FALSE(widget(c.pieces > 0 ? "Image_button" : "Image_waikuang/Image_button")->isEnabled());
        // The popup has to be gone before the next case opens, because one that is still
        // registered would stand in the way.
        form->removeFromParentAndCleanup(true);
        step();
    }
    // Each number in these pairs looks plausible by itself, and machines 22 and 23 do open puzzles
    // elsewhere. It is the combination that has to be refused.
    for (const auto& [keshi, machine] : {std::pair{0, 23}, {1, 22}, {2, 24}}) {
        EXPECT_EQ(open(0, keshi, machine), nullptr);
        EXPECT_EQ(liveForm(), nullptr);  // nothing left behind that would block the next puzzle
    }
}

TEST_F(PinjieFormTest, EachRoleGetsItsBoneAndRoleFiveHasFourPieces) {
    const char* backgrounds[] = {"Image_bg_nantuigu", "Image_bg_nvbigu",  "Image_bg_nvbigu",
                                 "Image_bg_nantuigu", "Image_bg_nanbigu", "Image_bg_nvtuigu"};
    for (int role = 0; role < 6; ++role) {
        PinjieForm* form = open(role, 0, 22);
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(widget(backgrounds[role])->isVisible()) << role;
        EXPECT_EQ(form->getPieceCount(), role == 5 ? 4 : 5) << role;
        // Only the patient's own bone is in the popup, so "Image_1" is always its first piece.
        EXPECT_EQ(widget("Image_1")->getParent(), widget(backgrounds[role])) << role;
        form->removeFromParentAndCleanup(true);
        step();
    }
}

// ---- jigsaws ----------------------------------------------------------------------------------------

TEST_F(PinjieFormTest, ABonePieceSnapsOnlyWithItsCornerInTheSmallSquareAndOtherwiseFliesHome) {
    backgroundPrefix = "Image_bg_nantuigu/";
    PinjieForm* form = open(0, 0, 22);
    ASSERT_NE(form, nullptr);
    // Names count pieces from 1 and isPlaced() counts from 0, so piece 2 is index 1 in the checks
    // below.
    eng::Widget* piece = widget(pieceName(2));
    const Vec2 home = piece->getPosition();

    dropPieceAt(2, Vec2(25, 5));  // 25 units off the corner: outside the 20 x 20 square
    EXPECT_FALSE(form->isPlaced(1));
    // The rotation is back at -90 degrees right after the drop, while the way home takes time and
    // is checked 0.6 s later.
    EXPECT_FLOAT_EQ(piece->getRotation(), -90.0f);
    advance(0.6f);
    EXPECT_EQ(piece->getPosition(), home);
    EXPECT_TRUE(piece->isVisible());
    EXPECT_EQ(effects(RES_SOUND_ID_ITEM_COMPLETE), 0);

    holdPieceAt(2, Vec2(12, 8));  // inside: it snaps at once, the finger still down
    EXPECT_TRUE(form->isPlaced(1));
    EXPECT_FALSE(piece->isVisible());
    // A placed piece is swapped, not moved: the dragged widget is hidden and the one drawn at the
    // target becomes visible.
    EXPECT_TRUE(widget(targetName(2))->isVisible());
    EXPECT_EQ(effects(RES_SOUND_ID_ITEM_COMPLETE), 1);
    moveTo(centre(widget(targetName(2))) + Vec2(3, 3));  // sliding on counts nothing more
    up(centre(widget(targetName(2))));
    EXPECT_EQ(effects(RES_SOUND_ID_ITEM_COMPLETE), 1);
    // One placed piece must not bring up the finished picture.
    EXPECT_FALSE(widget(backgroundPrefix + "Panel_dise/Image_wanzheng")->isVisible());
}

// A brain piece is placed when its middle is over its own slot, on every screen shape: laid exactly
// on its slot (on a tall phone the corners then differ by a rounding error), a little below-left
// of it, but not when it only grazes the slot's far corner or lies on another piece's slot.
TEST_F(PinjieFormTest, ABrainPiecePlacesWhenItsMiddleIsOverItsOwnTarget) {
    backgroundPrefix = "";
    struct Drop {
        const char* what;
        int slot;        // the target whose corner the drop is measured from
        float dx, dy;    // the piece's lower-left corner from that corner
        bool farCorner;  // measured from the target's upper-right corner instead of its lower-left
        bool placed;
    };
    const Drop drops[] = {{"exactly on its slot", 1, 0, 0, false, true},
                          {"6 units below-left", 1, -6, -6, false, true},
                          {"grazing the far corner", 1, -4, -4, true, false},
                          {"on piece 4's slot", 4, 0, 0, false, false}};
    for (const auto& [w, h] : {std::pair{540.0f, 960.0f}, {1080.0f, 2400.0f}, {1536.0f, 2048.0f}}) {
        for (const Drop& drop : drops) {
            emulateScreen(w, h);
            PinjieForm* form = open(0, 2, 23);
            ASSERT_NE(form, nullptr);
            const eng::Widget* slot = widget(targetName(drop.slot));
            const eng::Size size = slot->getContentSize();
            const Vec2 from =
                slot->convertToWorldSpace(drop.farCorner ? Vec2(size.width, size.height) : Vec2::ZERO);
            dropPieceAt(
                1, from - widget(targetName(1))->convertToWorldSpace(Vec2::ZERO) + Vec2(drop.dx, drop.dy));
            EXPECT_EQ(form->isPlaced(0), drop.placed) << drop.what << " at " << w << "x" << h;
            form->removeFromParentAndCleanup(true);
            step();
        }
    }
}

TEST_F(PinjieFormTest, TheBoneOfRoleFiveIsSolvedWithFourPiecesAndCompletesOnceASecondLater) {
    backgroundPrefix = "Image_bg_nvtuigu/";
    PinjieForm* form = open(5, 0, 22);
    ASSERT_NE(form, nullptr);
    // Four placements are enough for this role, so the finished picture must not wait for a fifth
    // piece.
    for (int n = 1; n <= 4; ++n) {
        placePiece(n);
    }
    EXPECT_TRUE(widget(backgroundPrefix + "Panel_dise/Image_wanzheng")->isVisible());
    EXPECT_FALSE(widget(backgroundPrefix + "Panel_dise/Image_zhiyin")->isVisible());
    eng::Widget* button = widget(backgroundPrefix + "Image_button");
    // Solving and completing are separate moments: at 0.9 s the button is still disabled and
    // silent, and at 0.9 + 0.2 = 1.1 s it is enabled and the sound has played once.
    advance(0.9f);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(effects(RES_SOUND_ID_MENU_COMPLETE), 0);
    advance(0.2f);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(effects(RES_SOUND_ID_MENU_COMPLETE), 1);
    EXPECT_TRUE(widget("Image_bg_nvtuigu/Image_button")->getChildrenCount() > 0);
    // Two more seconds would expose a completion that repeats instead of firing once.
    advance(2.0f);
    EXPECT_EQ(effects(RES_SOUND_ID_MENU_COMPLETE), 1);
}

// ---- line puzzles ---------------------------------------------------------------------------------------

TEST_F(PinjieFormTest, ALineToTheWrongEndIsRefusedAndALineJoinsFromEitherEnd) {
    PinjieForm* form = open(0, 1, 23);
    ASSERT_NE(form, nullptr);
    drawLine(0, 2);  // end 2 belongs to the second line
    // A refused line must leave all six ends free, including the one it started from.
    for (int j = 0; j < 6; ++j) {
        EXPECT_FALSE(form->isConnected(j)) << j;
    }
    EXPECT_TRUE(widget("Image_1")->isVisible());
    EXPECT_FALSE(widget("Image_11")->isVisible());

    // Ends pair up as 0-1, 2-3 and 4-5, so this is the second line. Joining it marks both ends,
    // hides "Image_2" and shows "Image_12", whichever end the finger started from.
    drawLine(3, 2);  // backwards: end 3's partner is end 2
    EXPECT_TRUE(form->isConnected(2));
    EXPECT_TRUE(form->isConnected(3));
    EXPECT_FALSE(widget("Image_2")->isVisible());
    EXPECT_TRUE(widget("Image_12")->isVisible());
    EXPECT_EQ(effects(RES_SOUND_ID_ITEM_COMPLETE), 1);

    // Back and forth over the goal of a joined line: no second sound, no second particle.
    const std::size_t children = form->getChildrenCount();
    const Vec2 a = centre(endPoint(2)), b = centre(endPoint(3));
    down(a);
    for (int i = 0; i < 3; ++i) {
        moveTo(b);
        // Moving 80 units away and back makes the finger enter the goal three times, so a reaction
        // to every entry would show in the sound count or the child count.
        moveTo(b + Vec2(0, 80));
    }
    up(b);
    EXPECT_EQ(effects(RES_SOUND_ID_ITEM_COMPLETE), 1);
    EXPECT_EQ(form->getChildrenCount(), children);
}

TEST_F(PinjieFormTest, ATouchOutsideEveryEndIsNotClaimedAndDrawingLoopsItsSoundUntilTheFingerLifts) {
    PinjieForm* form = open(0, 2, 22);
    ASSERT_NE(form, nullptr);
    down(Vec2(320, 40));
    // The child with tag 222222 is present while a line is being drawn, so its absence shows that
    // the touch started nothing.
    EXPECT_EQ(form->getRootLayout()->getChildByTag(222222), nullptr);
    up(Vec2(320, 40));

    down(centre(endPoint(4)));
    EXPECT_NE(form->getRootLayout()->getChildByTag(222222), nullptr);
    EXPECT_EQ(effects(RES_SOUND_ID_XUEGUANLIANJIE), 1);
    // Lifting away from any partner end drops the line: the drawing child is removed and end 4
    // stays free.
    up(Vec2(320, 40));
    EXPECT_EQ(form->getRootLayout()->getChildByTag(222222), nullptr);
    EXPECT_FALSE(form->isConnected(4));
}

TEST_F(PinjieFormTest, ASecondFingerCannotStartALineWhileOneIsBeingDrawn) {
    PinjieForm* form = open(0, 1, 23);
    ASSERT_NE(form, nullptr);
    // Finger 0 stays down on its first end while finger 1 tries a complete line of its own.
    down(centre(endPoint(0)), 0);
    drawLine(4, 5, 1);  // refused: the first finger is still drawing
    EXPECT_FALSE(form->isConnected(4));
    // The first finger's line has to survive the refused attempt and still join when it reaches
    // its partner.
    moveTo(centre(endPoint(1)), 0);
    up(centre(endPoint(1)), 0);
    EXPECT_TRUE(form->isConnected(0));
    drawLine(4, 5, 1);  // now it may
    EXPECT_TRUE(form->isConnected(4));
}

TEST_F(PinjieFormTest, ThreeLinesSolveThePuzzleThenTouchesAreRefusedAndSuccessGoesOn) {
    PinjieForm* form = open(0, 2, 22);
    ASSERT_NE(form, nullptr);
    eng::Widget* button = widget("Image_waikuang/Image_button");
    tap(button);  // disabled until solved
    EXPECT_EQ(liveForm(), form);

    drawLine(0, 1);
    drawLine(2, 3);
    // The last line is drawn backwards, so solving the puzzle does not depend on direction either.
    drawLine(5, 4);
    EXPECT_TRUE(form->isTouchDone());
    // Touches are refused as soon as the third line is joined, about a second before the button is
    // enabled.
    down(centre(endPoint(0)));
    EXPECT_EQ(form->getRootLayout()->getChildByTag(222222), nullptr);
    up(centre(endPoint(0)));

    advance(1.1f);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(effects(RES_SOUND_ID_MENU_COMPLETE), 1);
    tap(button);
    // A press on the enabled button closes the popup and posts the notification once, with one
    // button sound.
    EXPECT_EQ(liveForm(), nullptr);
    EXPECT_EQ(nextPosts, 1);
    EXPECT_EQ(effects(RES_SOUND_ID_BUTTON), 1);
}

TEST_F(PinjieFormTest, AnAlreadyUsedMachineOpensEveryPuzzleSolvedAndDrawingAgainCountsNothing) {
    for (const auto& [keshi, machine] : {std::pair{1, 23}, {2, 22}, {0, 22}, {2, 23}}) {
        // Must be set before the popup opens, since the solved state is expected from the first
        // check on.
        player()->setItemUse(machine, EItemUseType_Used);
        PinjieForm* form = open(0, keshi, machine);
        ASSERT_NE(form, nullptr);
        // The two kinds keep their button under different parents and show a solved state through
        // different calls, so the checks split here.
        const bool lines = form->getPieceCount() == 0;
        eng::Widget* button = widget(lines ? "Image_waikuang/Image_button" : "Image_button");
        EXPECT_TRUE(button->isEnabled());
        if (lines) {
            for (int j = 0; j < 6; ++j) {
                EXPECT_TRUE(form->isConnected(j)) << j;
            }
            EXPECT_TRUE(form->isTouchDone());
            for (int k = 1; k <= 3; ++k) {
                EXPECT_FALSE(widget("Image_" + std::to_string(k))->isVisible());
                EXPECT_TRUE(widget("Image_1" + std::to_string(k))->isVisible());
            }
            // Drawing over a joined line in a solved puzzle must not count as a new success.
            drawLine(0, 1);
        } else {
            EXPECT_TRUE(form->isPlaced(0));
            EXPECT_FALSE(widget("Image_1")->isVisible());
        }
        // Longer than the one-second wait before completion, so a completion wrongly scheduled on
        // opening would be heard by now.
        advance(1.5f);
        EXPECT_EQ(effects(RES_SOUND_ID_ITEM_COMPLETE), 0);
        EXPECT_EQ(effects(RES_SOUND_ID_MENU_COMPLETE), 0);
        tap(button);
        EXPECT_EQ(liveForm(), nullptr);
        // Resetting the machine keeps the next round honest: there, only the machine under test is
        // marked as used.
        player()->setItemUse(machine, EItemUseType_NotUsed);
    }
    // The counter runs across the whole loop, one post for each of the four puzzles.
    EXPECT_EQ(nextPosts, 4);
}

}  // namespace
