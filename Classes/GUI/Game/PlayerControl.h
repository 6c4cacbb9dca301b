#pragma once

#include <string>

#include "Entity/GameTypes.h"
#include "GUI/BaseControl.h"
#include "core/Vec2.h"

namespace eng {
class Armature;
class Bone;
class ImageView;
enum class MovementEventType;
}  // namespace eng

// What the patient wears; any other value shows neither pair of pictures.
enum EClothesType : int {
    CLOTHES_DRESSED = 0,
    CLOTHES_UNDERWEAR = 1,
};

// The patient of the current role: its armature with the expressions, a blink every six seconds
// while at rest, eyes that follow the child's drag, and the clothes or underwear pictures (each
// with its shadow). A new patient rests in underwear.
class PlayerControl : public BaseControl {
public:
    static constexpr float BLINK_INTERVAL = 6.0f;

    PlayerControl() = default;
    ~PlayerControl() override;

    // None when there is no current role or its armature cannot be made.
    static PlayerControl* create();
    bool init() override;

    // Plays the expression at once, busy or not; whether the patient is at rest is unchanged.
    void runRoleAnimation(ERoleExpression expression);
    // Only a patient at rest takes it; it is then busy until the movement completes.
    void playRoleAnimation(ERoleExpression expression);
    // The expression the patient returns to after every movement that completes; played at once.
    void setExpression(ERoleExpression expression);
    // Back to rest on the normal expression (the resting one comes back after the next completion).
    void stopRoleAnimation();
    // The blink timer: a patient at rest closes its eyes.
    void playRoleCloseeyeAni(float);
    void AnimationMovementEventListener(eng::Armature* armature, eng::MovementEventType type,
                                        const std::string& movementName);
    // False, changing nothing, when the patient already wears that.
    bool onChangeClothes(EClothesType type);
    // Turns both eyeballs towards a drag of `offset` design units; ignored while busy.
    void moveRoleEye(const eng::Vec2& offset);
    void setArmatureAnchorPoint(const eng::Vec2& point);

    bool getIsFree() const { return isFree; }
    int getClothesType() const { return clothesType; }
    ERoleExpression getRestingExpression() const { return restingExpression; }
    eng::Armature* getArmature() const { return armature; }

private:
    eng::ImageView* addPicture(const std::string& frame, const char* name, int zOrder);

    bool isFree = true;
    int clothesType = 2;               // neither pair, so that the first change always takes effect
    eng::Bone* eyeballLeft = nullptr;  // non-owning: bones of the armature
    eng::Bone* eyeballRight = nullptr;
    eng::Armature* armature = nullptr;  // non-owning: a child of this control
    eng::ImageView* clothes = nullptr;  // non-owning: the four pictures are children too
    eng::ImageView* underwear = nullptr;
    eng::ImageView* clothesShadow = nullptr;
    eng::ImageView* underwearShadow = nullptr;
    ERoleExpression restingExpression = ERoleExpression_Normal;
};
