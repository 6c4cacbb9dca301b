#include "ContentTestEnv.h"
#include "GUI/Game/PlayerControl.h"
#include "anim/Armature.h"
#include "anim/Bone.h"
#include "core/Director.h"

namespace {

// The patients as drawn: what the eye following and the treatment rely on in the art itself.
class PatientArtTest : public ContentTest {
protected:
    PlayerControl* addPatient(int role) {
        player()->setCurrRoleID(role);
        PlayerControl* patient = PlayerControl::create();
        if (patient != nullptr) {
            scene->addChild(patient);
            step();
        }
        return patient;
    }

    // Where the bone's picture is drawn, in the armature's space.
    static eng::Vec2 drawnAt(PlayerControl* patient, const char* bone) {
        patient->getArmature()->updateBones();
        const eng::AffineTransform& t = patient->getArmature()->getBone(bone)->getBoneToArmatureTransform();
        return eng::Vec2(t.tx, t.ty);
    }
};

// The following moves a bone one unit per third of the screen dragged: the art has to turn that
// into a movement a child sees, and keep the pupils inside the whites at the longest drag.
TEST_F(PatientArtTest, APupilFollowsADragVisiblyAndStaysInItsEye) {
    installView(640, 960);
    eng::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(640, 960,
                                                                           eng::ResolutionPolicy::ExactFit);
    for (int role = 0; role < EGameRoleType_Count; ++role) {
        SCOPED_TRACE("role " + std::to_string(role));
        PlayerControl* patient = addPatient(role);
        ASSERT_NE(patient, nullptr);
        for (const char* bone : {"Layer_eyeball_left", "Layer_eyeball_right"}) {
            const eng::Vec2 rest = drawnAt(patient, bone);
            patient->moveRoleEye({640 / 3.0f, 0});
            const float third = drawnAt(patient, bone).x - rest.x;
            EXPECT_GE(third, 3.0f) << bone;
            // the farthest a finger gets from where it went down: across the whole screen
            patient->moveRoleEye({640, 960 * 0.5f});
            const eng::Vec2 far = drawnAt(patient, bone) - rest;
            EXPECT_LE(far.x, 14.0f) << bone;
            EXPECT_LE(far.y, 16.0f) << bone;
            patient->moveRoleEye({0, 0});
        }
        patient->removeFromParentAndCleanup(true);
    }
}

}  // namespace
