// The selection screens in the real game, from saved progress of an earlier session: a finished
// department earns its star and opens the next floor, and a patient's third department opens the
// next patient.
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GameFlowTestEnv.h"

namespace {

class SelectionFlow : public GameFlowTest {
protected:
    // Launch to the role screen, then the open patient in the centre into the departments.
    void chooseCentrePatient() {
        ASSERT_TRUE(
            driver.execute("wait until visible Button_start 15\n"
                           "tap Button_start\n"
                           "wait until visible SelectRoleForm 10\n"
                           "wait 0.5\n"
                           "tap SelectRoleForm/Image_current\n"
                           "wait until visible SelectKeshiForm 5\n"
                           "wait until hidden SelectKeshiForm/Panel_geceng 5\n",
                           "choose"))
            << driver.getError();
    }

    // What the drawing screen does once the treatment of the current department is over, then its
    // department button.
    static void finishDepartment() {
        // Works on the current player and department, so a test must have gone through a door
        // first. In the first test that is door 2, and boy_NeikeIsOpen is the setting expected to
        // be true afterwards.
        Player* player = EntityMgr::getInstance()->getPlayer();
        player->SetUnlockKeshiAniStatus(false);
        player->openLockNextRole();
        player->setIsFromSelectRole(false);
        // Comes last, so that the player's state is already set when the departments screen is
        // entered and decides what to show.
        Pomerle::getInstance()->onStatusChanged(SCENE_SELECT_KESHI);
    }
};

TEST_F(SelectionFlow, AFinishedDepartmentEarnsItsStarAndOpensTheNextFloorWhenTheChildGoesUp) {
    prepareSettings(R"({"CURR_ROLE": 0, "KeshiUnlockAniIsPlay": true, "boy_XrayIsOpen": true})");
    ASSERT_TRUE(app->launch());
    chooseCentrePatient();
    ASSERT_TRUE(
        driver.execute("expect visible SelectKeshiForm/Image_21\n"
                       "expect hidden Image_keshibg_2/Image_lock\n"
                       "expect visible Image_keshibg_3/Image_lock\n"
                       "tap Image_keshibg_1/Button_up\n"
                       "wait 0.4\n"
                       "tap Image_keshibg_2/Image_door\n"
                       "expect sound opendoor.ogg\n"
                       "wait until gone SelectKeshiForm 5\n"
                       "expect scene 5\n",
                       "into internal medicine"))
        << driver.getError();

    finishDepartment();
    ASSERT_TRUE(
        driver.execute("wait until visible SelectKeshiForm 5\n"
                       "expect setting boy_NeikeIsOpen true\n"
                       "expect setting KeshiUnlockAniIsPlay false\n"
                       "expect hidden SelectKeshiForm/Image_22\n"
                       "wait 0.5\n"
                       "expect sound finishstar.ogg\n"
                       "wait until visible SelectKeshiForm/Image_22 3\n"
                       "expect visible Image_keshibg_3/Image_lock\n"
                       "wait until visible UnlockTipForm 3\n"
                       "wait until gone UnlockTipForm 10\n"
                       "tap Image_keshibg_2/Button_up\n"
                       "expect hidden Image_keshibg_3/Image_zhezhao\n"
                       "wait 0.5\n"
                       "expect sound unlockkeshi.ogg\n"
                       "wait 1.5\n"
                       "expect setting KeshiUnlockAniIsPlay true\n"
                       "tap Image_keshibg_3/Image_door\n"
                       "expect sound opendoor.ogg\n"
                       "wait until gone SelectKeshiForm 5\n"
                       "expect scene 5\n",
                       "the star and the unlock"))
        << driver.getError();
    EXPECT_EQ(EntityMgr::getInstance()->getPlayer()->getCurrKeshi(), 2);
}

TEST_F(SelectionFlow, APatientsThirdDepartmentOpensTheNextPatientOnTheRoleScreen) {
    prepareSettings(R"({"CURR_ROLE": 0, "KeshiUnlockAniIsPlay": true, "boy_XrayIsOpen": true,
                        "boy_NeikeIsOpen": true})");
    ASSERT_TRUE(app->launch());
    chooseCentrePatient();
    ASSERT_TRUE(
        driver.execute("tap Image_keshibg_1/Button_up\n"
                       "wait 0.4\n"
                       "tap Image_keshibg_2/Button_up\n"
                       "wait 0.4\n"
                       "tap Image_keshibg_3/Image_door\n"
                       "wait until gone SelectKeshiForm 5\n"
                       "expect scene 5\n",
                       "into the MRI room"))
        << driver.getError();

    finishDepartment();
    ASSERT_TRUE(
        driver.execute("wait until visible SelectKeshiForm 5\n"
                       "expect setting RoleUnlockAniIsPlay false\n"
                       "expect hidden SelectKeshiForm/Image_23\n"
                       "wait until visible SelectKeshiForm/Image_23 3\n"
                       "expect sound finishstar.ogg\n"
                       "tap SelectKeshiForm/Button_return\n"
                       "wait until visible SelectRoleForm 5\n"
                       // The next patient waits on the right with its lock; once its tip
                       // has come and gone, a hand points at the arrow.
                       "expect visible SelectRoleForm/Panel_geceng\n"
                       "expect visible SelectRoleForm/Image_next/Image_lock\n"
                       "wait until visible UnlockTipForm 2\n"
                       "wait until visible SelectRoleForm/Image_hand 10\n"
                       "expect hidden SelectRoleForm/Panel_geceng\n"
                       "tap SelectRoleForm/Button_right\n"
                       "expect hidden SelectRoleForm/Image_hand\n"
                       "wait 1.2\n"
                       "expect sound unlockkeshi.ogg\n"
                       "wait 1.2\n"
                       "expect hidden SelectRoleForm/Image_current/Image_lock\n"
                       "expect setting RoleUnlockAniIsPlay true\n"
                       "tap SelectRoleForm/Image_current\n"
                       "expect sound select_role.ogg\n"
                       "wait until visible SelectKeshiForm 5\n"
                       "expect setting CURR_ROLE 1\n"
                       "expect setting SEL_ROLE 1\n",
                       "the next patient"))
        << driver.getError();
    EXPECT_EQ(EntityMgr::getInstance()->getPlayer()->getUnlockRoleID(), -1);
}

}  // namespace
