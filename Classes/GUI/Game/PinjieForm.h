#pragma once

#include "Entity/GameTypes.h"
#include "GUI/Form.h"
#include "ui/Widget.h"

namespace eng {
class Armature;
class Event;
class ImageView;
class ParticleSystem;
class Touch;
}  // namespace eng

// The puzzle popup a machine's switch opens: a bone or brain jigsaw whose pieces snap onto their
// targets, or a line puzzle in which the child draws from one end of a broken vessel or nerve to
// the other. Once solved, a success button with a bobbing arrow lets the treatment go on.
class PinjieForm : public Form {
public:
    enum PuzzleKind { KIND_NONE = -1, KIND_BONE = 0, KIND_BRAIN = 1, KIND_VESSELS = 2, KIND_NERVES = 3 };
    static constexpr int MAX_PIECES = 6;
    static constexpr int LINE_COUNT = 3;
    static constexpr int END_COUNT = 6;

    explicit PinjieForm(EGameItemType type);
    ~PinjieForm() override;

    // Fails (nothing is shown) for a department and machine that have no puzzle, or a missing layout.
    bool init() override;

    void init_BoneJigsaw();
    void init_BrainJigsaw();
    void init_Line();

    // Jigsaw pieces.
    void onItemTouchListener(eng::Ref* sender, eng::TouchEventType type);
    void TouchBegin();
    void TouchMove();
    void TouchCancel();
    bool CheckTrigger();
    void onHitComplete();

    // Line drawing, through a listener on "Panel_touch".
    bool onTouchBeginListener(eng::Touch* touch, eng::Event* event);
    void onTouchMoveListener(eng::Touch* touch, eng::Event* event);
    void onTouchEndListener(eng::Touch* touch, eng::Event* event);
    bool CheckTrigger_Line(const eng::Vec2& worldPoint);
    void onHitComplete_Line();

    void runTipAnimation(bool on);
    void runHandAnimation(bool on);
    // The success button's arrow.
    void showTips();
    void hideTips();
    void playCompleteAction(float dt);
    void onSuccessButtonClicked(eng::Ref* sender, eng::TouchEventType type);

    int getPuzzleKind() const { return puzzleKind; }
    int getPieceCount() const { return pieceCount; }
    bool isPlaced(int piece) const { return piece >= 0 && piece < pieceCount && placed[piece] == 1; }
    bool isConnected(int end) const { return end >= 0 && end < END_COUNT && connected[end] == 1; }
    bool isTouchDone() const { return touchDone; }

private:
    // The layout of the kind, added at z-order 1, with its dimming panel stretched over the screen.
    bool loadLayout(const char* file);
    // Jigsaw steps shared by both kinds, on the chosen background.
    void initJigsaw(eng::Widget* background);
    // "Image_button" under `parent`: disabled until solved, behind its parent, with its arrow.
    void initSuccessButton(eng::Node* parent);
    void showSolvedJigsaw();
    void showSolvedLines();
    eng::Vec2 handPlace(int end) const;
    // Ends the line being drawn: its trail and its sound.
    void stopDrawing();
    eng::Widget* currentPieceWidget() const;

    EGameItemType pinjieType;
    int puzzleKind = KIND_NONE;
    int pieceCount = 0;
    float heldRotation = 0.0f;
    eng::Widget* pieces[MAX_PIECES] = {};  // non-owning, like every node below: the form's own
    eng::Widget* targets[MAX_PIECES] = {};
    eng::Vec2 homePositions[END_COUNT];
    // Where each piece was when it was picked up: the finger keeps its offset from there, so a
    // piece caught on its way home does not jump.
    eng::Vec2 grabPositions[MAX_PIECES];
    int placed[MAX_PIECES] = {};
    int currentPiece = -1;
    int partnerEnd = -1;
    eng::Widget* guidePicture = nullptr;
    eng::Widget* completePicture = nullptr;
    eng::Widget* successButton = nullptr;
    eng::ImageView* arrow = nullptr;
    eng::Widget* lineBackground = nullptr;
    eng::Widget* lines[LINE_COUNT] = {};
    eng::Widget* connectedLines[LINE_COUNT] = {};
    eng::Widget* endPoints[END_COUNT] = {};
    int connected[END_COUNT] = {};
    eng::Armature* tipArmatures[2] = {};
    eng::ImageView* hand = nullptr;
    eng::ParticleSystem* dragParticle = nullptr;
    // The finger drawing a line; a second finger is refused until it lifts.
    int drawingTouch = -1;
    bool touchDone = false;
    bool completeScheduled = false;
};
