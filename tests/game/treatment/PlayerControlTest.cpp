#include "ContentTestEnv.h"
#include "GUI/Game/PlayerControl.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/Bone.h"
#include "ui/ImageView.h"

namespace {

class PlayerControlTest : public ContentTest {
protected:
    // A patient of the current role on the bare running scene.
    PlayerControl* addPatient() {
        // Creation fails when the current role is not configured. The null is handed back, so
        // callers assert on it before using the patient.
        PlayerControl* patient = PlayerControl::create();
        if (patient != nullptr) {
            scene->addChild(patient);
            step();
        }
        return patient;
    }

    // Returns a reference to the animation's own string, so compare it at once instead of keeping
    // it across an advance.
    static const std::string& movement(PlayerControl* patient) {
        return patient->getArmature()->getAnimation()->getCurrentMovementID();
    }

    static bool shown(PlayerControl* patient, const char* picture) {
        return eng::Widget::seekByName(patient, picture)->isVisible();
    }

    // Which of clothes, clothes shadow, underwear, underwear shadow are shown.
    static std::vector<bool> pictures(PlayerControl* patient) {
        // The order matters to the callers: {false, false, true, true} means underwear and its
        // shadow.
        return {shown(patient, "Image_clothes"), shown(patient, "Image_clothes_yin"),
                shown(patient, "Image_underwear"), shown(patient, "Image_underwear_yin")};
    }

    static eng::Vec2 eyeball(PlayerControl* patient, const char* bone) {
        // This is the bone's own offset, not the place where it is drawn, so it is (0, 0) with the
        // eyes at rest.
        return patient->getArmature()->getBone(bone)->getPosition();
    }
};

TEST_F(PlayerControlTest, EveryRoleMakesAPatientWithItsEyeballsAndPictures) {
    for (int role = 0; role < EGameRoleType_Count; ++role) {
        SCOPED_TRACE("role " + std::to_string(role));
        player()->setCurrRoleID(role);
        PlayerControl* patient = addPatient();
        ASSERT_NE(patient, nullptr);
        EXPECT_EQ(patient->getName(), "PlayerControl");
        EXPECT_NE(patient->getArmature()->getBone("Layer_eyeball_left"), nullptr);
        EXPECT_NE(patient->getArmature()->getBone("Layer_eyeball_right"), nullptr);
        for (const char* name :
             {"Image_clothes", "Image_clothes_yin", "Image_underwear", "Image_underwear_yin"}) {
            auto* picture = eng::Widget::seekByName<eng::ImageView>(patient, name);
            ASSERT_NE(picture, nullptr) << name;
            EXPECT_NE(picture->getPicture(), nullptr) << name;
        }
        patient->removeFromParentAndCleanup(true);
    }
}

TEST_F(PlayerControlTest, WithoutARoleThereIsNoPatient) {
    player()->setCurrRoleID(9);  // not configured
    // Cleared so that the count below covers just the failed creation, which has to log exactly
    // one line.
    logs.clear();
    EXPECT_EQ(PlayerControl::create(), nullptr);
    EXPECT_EQ(logs.size(), 1u);

    // Comes last, because player() has no player to return after this.
    EntityMgr::destroyInstance();  // no player at all
    EXPECT_EQ(PlayerControl::create(), nullptr);
}

TEST_F(PlayerControlTest, ANewPatientWearsUnderwearAndChangesOnlyToSomethingElse) {
    PlayerControl* patient = addPatient();
    ASSERT_NE(patient, nullptr);
    EXPECT_EQ(pictures(patient), (std::vector<bool>{false, false, true, true}));
    // False means that nothing changed: the new patient already wears underwear.
    EXPECT_FALSE(patient->onChangeClothes(CLOTHES_UNDERWEAR));

    EXPECT_TRUE(patient->onChangeClothes(CLOTHES_DRESSED));
    EXPECT_EQ(pictures(patient), (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(patient->onChangeClothes(CLOTHES_DRESSED));
    EXPECT_TRUE(patient->onChangeClothes(CLOTHES_UNDERWEAR));
    EXPECT_EQ(pictures(patient), (std::vector<bool>{false, false, true, true}));
    // Anything else shows neither pair.
    EXPECT_TRUE(patient->onChangeClothes(EClothesType(7)));
    EXPECT_EQ(pictures(patient), (std::vector<bool>{false, false, false, false}));
    // The unknown type is stored even though it has no pictures, so asking for a known type
    // afterwards counts as a change.
    EXPECT_EQ(patient->getClothesType(), 7);
}

TEST_F(PlayerControlTest, AtRestThePatientBlinksEverySixSeconds) {
    PlayerControl* patient = addPatient();
    ASSERT_NE(patient, nullptr);
    EXPECT_EQ(movement(patient), "Ani_normal");
    EXPECT_TRUE(patient->getIsFree());
    advance(5.8f);
    EXPECT_EQ(movement(patient), "Ani_normal");
    // 5.8 + 0.25 = 6.05 s, just past the first blink at 6 s.
    advance(0.25f);
    EXPECT_EQ(movement(patient), "Ani_closeeyes");
    EXPECT_FALSE(patient->getIsFree());
    advance(1.0f);  // the blink completes: back to rest
    EXPECT_EQ(movement(patient), "Ani_normal");
    EXPECT_TRUE(patient->getIsFree());
    // 6.05 + 1 + 5 = 12.05 s: the second blink comes at 12 s, so the six seconds run from blink to
    // blink and not from the end of the last one.
    advance(5.0f);
    EXPECT_EQ(movement(patient), "Ani_closeeyes");

    // A busy patient does not blink.
    advance(1.0f);
    patient->playRoleAnimation(ERoleExpression_Hurt);
    // Played straight on the armature, past the patient, so the busy flag stays set although the
    // movement looks like rest. The next 6 s cross the blink due at 18 s, and the flag is what
    // holds it back.
    patient->getArmature()->getAnimation()->play("Ani_normal");  // keep it busy past the next blink
    advance(6.0f);
    EXPECT_EQ(movement(patient), "Ani_normal");
    EXPECT_FALSE(patient->getIsFree());
}

TEST_F(PlayerControlTest, OnlyAPatientAtRestTakesAnExpressionButARunOneAlwaysPlays) {
    PlayerControl* patient = addPatient();
    ASSERT_NE(patient, nullptr);
    patient->playRoleAnimation(ERoleExpression_Hurt);
    patient->playRoleAnimation(ERoleExpression_Happy);  // ignored: still busy
    EXPECT_EQ(movement(patient), "Ani_hurt");
    EXPECT_FALSE(patient->getIsFree());

    // runRoleAnimation does not ask whether the patient is free: it replaces the hurt movement,
    // and the end of its own movement frees the patient.
    patient->runRoleAnimation(ERoleExpression_Fifth);
    EXPECT_EQ(movement(patient), "Ani_wow");
    EXPECT_FALSE(patient->getIsFree());
    advance(1.5f);
    EXPECT_EQ(movement(patient), "Ani_normal");
    EXPECT_TRUE(patient->getIsFree());
    patient->playRoleAnimation(ERoleExpression_Happy);
    EXPECT_EQ(movement(patient), "Ani_happy");
}

TEST_F(PlayerControlTest, AfterAMovementThePatientReturnsToItsRestingExpression) {
    PlayerControl* patient = addPatient();
    ASSERT_NE(patient, nullptr);
    // Shows the expression at once and also keeps it as the one to return to when a later movement
    // completes.
    patient->setExpression(ERoleExpression_Happy);
    EXPECT_EQ(movement(patient), "Ani_happy");
    // Starts a blink by hand instead of waiting for the six-second one; 0.6 s is enough for it to
    // finish.
    patient->playRoleCloseeyeAni(0);
    EXPECT_EQ(movement(patient), "Ani_closeeyes");
    advance(0.6f);
    EXPECT_EQ(movement(patient), "Ani_happy");
    EXPECT_TRUE(patient->getIsFree());

    // Stopping always shows the normal expression; the resting one waits for the next completion.
    patient->playRoleAnimation(ERoleExpression_Hurt);
    patient->stopRoleAnimation();
    EXPECT_EQ(movement(patient), "Ani_normal");
    EXPECT_TRUE(patient->getIsFree());
    // About 4.6 s in all since the patient was made, so the scheduled blink cannot step in and
    // bring the resting expression back early.
    advance(4.0f);
    EXPECT_EQ(movement(patient), "Ani_normal");
    patient->playRoleCloseeyeAni(0);
    advance(0.6f);
    EXPECT_EQ(movement(patient), "Ani_happy");
}

TEST_F(PlayerControlTest, TheEyesFollowADragInDesignUnitsOnEveryScreen) {
    struct Case {
        float frameW, frameH, designW, designH;
        eng::Vec2 offset, eyeball;
    };
    for (const Case& c : {
             Case{960, 1280, 960, 1280, {320, 320}, {1, 1}},
             Case{960, 1280, 960, 1280, {0, 0}, {0, 0}},
             Case{960, 1280, 960, 1280, {-160, 640}, {-0.5f, 2}},
             // A tall phone: 1080 × 1920 pixels seen as 640 × 1137.78 design units.
             Case{1080, 1920, 640, 640 * 1920 / 1080.0f, {640 / 3.0f, 640 * 1920 / 1080.0f / 4}, {1, 1}},
         }) {
        SCOPED_TRACE(std::to_string(c.frameW) + " offset " + std::to_string(c.offset.x));
        installView(c.frameW, c.frameH);
        eng::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
            c.designW, c.designH, eng::ResolutionPolicy::ExactFit);
        PlayerControl* patient = addPatient();
        ASSERT_NE(patient, nullptr);
        patient->moveRoleEye(c.offset);
        for (const char* bone : {"Layer_eyeball_left", "Layer_eyeball_right"}) {
            EXPECT_NEAR(eyeball(patient, bone).x, c.eyeball.x, 1e-4f) << bone;
            EXPECT_NEAR(eyeball(patient, bone).y, c.eyeball.y, 1e-4f) << bone;
        }
        patient->removeFromParentAndCleanup(true);
    }
}

TEST_F(PlayerControlTest, ABusyPatientKeepsItsEyesWhereTheyAre) {
    installView(960, 1280);
    eng::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(960, 1280,
                                                                           eng::ResolutionPolicy::ExactFit);
    PlayerControl* patient = addPatient();
    ASSERT_NE(patient, nullptr);
    patient->moveRoleEye({320, 0});
    patient->playRoleCloseeyeAni(0);
    patient->moveRoleEye({-320, 320});
    EXPECT_EQ(eyeball(patient, "Layer_eyeball_left"), eng::Vec2(1, 0));
    advance(0.6f);
    patient->moveRoleEye({0, 0});
    EXPECT_EQ(eyeball(patient, "Layer_eyeball_right"), eng::Vec2(0, 0));
}

}  // namespace
