#pragma once

#include <string>
#include <vector>

#include "Entity/GameTypes.h"
#include "GUI/Game/ToolTraits.h"
#include "core/Vec2.h"

namespace eng {
class Armature;
class Bone;
class CallFunc;
class ImageView;
class Node;
struct Rect;
enum class MovementEventType;
}  // namespace eng

class Item;
class MonsterWidget;

// What a tool is doing.
enum EItemWidgetState : int {
    ITEM_STATE_REST = 0,          // on the tray, or released
    ITEM_STATE_HELD = 1,          // held by the finger, not yet on an ailment
    ITEM_STATE_HITTING = 2,       // rubbing an ailment; the hit animation's end reports a hit
    ITEM_STATE_HIT_REPORTED = 3,  // a hit was reported; the next move over the ailment re-arms
    ITEM_STATE_ANCHORED = 4,      // flown onto the ailment, waiting for a second touch
    ITEM_STATE_ACTING = 5,        // performing its one action; the hit animation's end reports
};

// One treatment tool on a tray. It gives the tool's picture (a layout image view the owning
// screen routes touches from) its behaviour: following the finger within the tool's area,
// reaching its ailments, its animations, sounds and hints, the hits it reports to the ailments
// and its flight home. Everything that differs between tools is the tool's row of traits
// (ToolTraits.h); the rest comes from its configuration record.
//
// The screen embeds one per tool id and calls init() for the tools it shows; every operation of
// a tool that was not initialised does nothing. The widget is not a node of the scene graph: it
// works on the picture, its armature and hints, which it keeps a reference on while it lives.
class ItemWidget {
public:
    ItemWidget() = default;
    ~ItemWidget();
    ItemWidget(const ItemWidget&) = delete;
    ItemWidget& operator=(const ItemWidget&) = delete;

    // False, with one log line, for a missing picture or a tool id that is not configured.
    bool init(eng::ImageView* image, EGameItemType id);
    // The ailments this tool treats, in the order they were added (ties in reach go to the first).
    void addMonsterWidget(MonsterWidget* monster);

    // Touches on the picture while no tool is anchored.
    void TouchBegin();
    void TouchMove();
    // The finger lifts from a held tool: where it lifts counts as one more move, so a tool let go
    // on its ailment reaches it. Called before the end is routed, which the reach may change.
    void ReleaseMove();
    void TouchEnd();
    // Touches on the anchored tool's own picture.
    void TargetBegin();
    void TargetMove();
    void TargetEnd();

    void showTips();
    void hideTips();
    // The tool jumps 200 units left of its home and glides back.
    void moveUp();
    // The band-aid chooser opens: the band-aid animation is hidden meanwhile.
    void moveChuangketie();
    // A band-aid was chosen: it is stuck on the target.
    void bandAidEnd();
    // Hits the target still needs (the cuff's progress); 3 without a target.
    int GetMonsterDoneNum() const;
    // Pose of the plaster animation.
    void setShigaoSize(float scale, float rotation, bool flip);

    // The ailment m was cured (a frame after its last hit): its record and widget go, and an
    // emptied list makes the tool used.
    void removeHitMonster(MonsterWidget* m);

    EGameItemType getItemType() const { return itemType; }
    const Item* getItem() const { return item; }
    eng::ImageView* getImage() const { return image; }
    eng::Armature* getArmature() const { return armature; }
    EItemWidgetState getState() const { return state; }
    MonsterWidget* getTarget() const { return target; }
    const std::vector<MonsterWidget*>& getMonsters() const { return monsters; }
    const eng::Vec2& getOriginalPos() const { return originalPos; }
    // The last progress percentage the screen showed for this tool.
    float getLastPercent() const { return lastPercent; }
    void setLastPercent(float percent) { lastPercent = percent; }

private:
    bool CheckTrigger();
    void CheckItemMoveRange(eng::Vec2& p) const;
    bool CheckXiaotuopanTrigger() const;
    bool onTriggerMomster();
    void carryTargetPicture();
    void MoveTarget(eng::CallFunc* arrival = nullptr);
    void TurnPos(const eng::Vec2& p, eng::CallFunc* arrival = nullptr);
    void onItemTouch();
    void onItemTrigger();
    void onItemHit();
    void runHitEffect(ToolHitEffect effect);
    void onItemRelease();
    void runTipAnimation(int which, bool on);
    void propUserEnd();
    void setUserComplete();
    void AnimationMovementEventListener(eng::Armature* armature, eng::MovementEventType type,
                                        const std::string& movementName);
    void onFrameEventListener(eng::Bone* bone, const std::string& eventName, int originFrame,
                              int currentFrame);

    const ToolTraits& traits() const;
    eng::Rect workingRect() const;
    // The ailment's point lies in the working rectangle and it still takes hits.
    bool inReach(const MonsterWidget* m) const;
    // The picture's position for a finger at `finger`: where it was taken plus the finger's travel.
    eng::Vec2 fingerPosition(const eng::Vec2& finger) const;
    // The held tool follows the finger within its area, reaching any ailment on its way.
    void followFinger(const eng::Vec2& finger);
    void placeAt(const eng::Vec2& p);
    void showPicture();
    void setAside();
    bool isPlaying() const;
    bool isActing() const;
    void playMovement(int aniID);
    void onActingHitEnd();
    void addParticle(const char* file, int tag, const eng::Vec2& at);
    void carryToTray();
    void giveBackCarried();
    void hurtPatient();
    void forEachMonster(void (MonsterWidget::*op)(bool), bool on);
    void addHints();
    void addArmature();
    void dropNodes();

    eng::ImageView* image = nullptr;  // the layout's picture (retained)
    EGameItemType itemType = EGameItemType_None;
    const Item* item = nullptr;           // not owned: the player's tool list
    eng::Armature* armature = nullptr;    // sibling of the picture (retained); none without one
    eng::ImageView* tipImage = nullptr;   // child of the picture (retained)
    eng::ImageView* upArrow = nullptr;    // the needles' (retained)
    eng::ImageView* downArrow = nullptr;  // the pumps' (retained)
    eng::Vec2 tipPos;
    eng::Vec2 tipMove;  // the hint's bobbing
    eng::Vec2 originalPos;
    eng::Vec2 grabPos;  // where the finger took the tool: its home, or where it was caught flying
    std::vector<MonsterWidget*> monsters;  // not owned: children of the patient or a view
    MonsterWidget* target = nullptr;
    EItemWidgetState state = ITEM_STATE_REST;
    bool blocked = false;
    float shigaoScale = 1.0f;
    float shigaoRotation = 0.0f;
    bool shigaoFlip = false;
    float lastPercent = 0.0f;
};
