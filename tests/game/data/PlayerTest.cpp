#include "Common/SaveMapping.h"
#include "DataTestEnv.h"
#include "Entity/ItemList.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "Entity/RoleList.h"
#include "GUI/NotifyName.h"
#include "anim/Armature.h"
#include "anim/ArmatureDataManager.h"
#include "core/AutoreleasePool.h"
#include "core/NotificationCenter.h"

namespace {

class PlayerTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // The callback captures this, so the registration must not outlive the test object. The
        // same target and name are needed to take it off again in TearDown().
        eng::NotificationCenter::getInstance()->addObserver(
            this, [this](eng::Ref*) { ++notePosts; }, NotifyName::onNoteButtonCallback);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp(): the observer goes first, then the base
        // environment.
        eng::NotificationCenter::getInstance()->removeObserver(this, NotifyName::onNoteButtonCallback);
        DataTest::TearDown();
    }

    // Makes the player on the first call and hands back the same one on later calls, until
    // clearPlayer(). Progress that should shape its tables has to be saved before that first call.
    Player* player() { return EntityMgr::getInstance()->createPlayer(); }

    static void completeKeshi(int role, int keshi) {
        SaveManage::getInstance()->setKeshiComplete(role, keshi, true);
    }

    // Starts from 0 in each test, because the framework makes a new fixture object per test.
    int notePosts = 0;
};

TEST_F(PlayerTest, FreshInstall) {
    Player* p = player();
    EXPECT_EQ(EntityMgr::getInstance()->createPlayer(), p);
    for (int role = 0; role < EGameRoleType_Count; ++role) {
        // The X-ray department is open for each role, even a locked one; the other two wait for
        // progress.
        EXPECT_TRUE(p->getKeyIsUnLock(role, EGameKeshiType_Xray));
        EXPECT_FALSE(p->getKeyIsUnLock(role, EGameKeshiType_Neike));
        EXPECT_FALSE(p->getKeyIsUnLock(role, EGameKeshiType_Heci));
        // Role 0 is the one role that can be played from the start.
        EXPECT_EQ(p->getRoleList()->getRoleByID(role)->Lock, role != 0);
    }
    EXPECT_EQ(SaveManage::getInstance()->getIntSave(CURR_ROLE, 0), 0);
    EXPECT_TRUE(SaveManage::getInstance()->getBoolSave(IS_SOUND_ON, true));

    // The current role in memory starts at 3 while CURR_ROLE reads as 0 above, so the two must not
    // be taken for the same value.
    EXPECT_EQ(p->getCurrRoleID(), 3);
    EXPECT_EQ(p->getCurrRole(), p->getRoleList()->getRoleByID(3));
    EXPECT_EQ(p->getCurrKeshi(), 0);
    // -1 means no newly earned role, and for the tip below no item.
    EXPECT_EQ(p->getUnlockRoleID(), -1);
    EXPECT_EQ(p->getTipItemID(), -1);
    EXPECT_EQ(p->getItemNum(), 0);
    EXPECT_EQ(p->getBrushColorR(), 1.0);
    EXPECT_EQ(p->getBrushColorG(), 0.0);
    EXPECT_EQ(p->getBrushColorB(), 0.0);
    EXPECT_TRUE(p->getIsFromSelectRole());
    EXPECT_TRUE(p->getIsPopAd());
    EXPECT_FALSE(p->getIsKeshiEnter());
    EXPECT_FALSE(p->getIsPopAdShown());
    EXPECT_NE(p->getItemList()->getItemByID(0), nullptr);
    EXPECT_EQ(p->getAnimationName(11), "normal");
    // An animation without a name gives an empty string.
    EXPECT_EQ(p->getAnimationName(12), "");
    // The ailment list exists but stays empty until initMonsterList() fills it.
    EXPECT_EQ(p->getMonsterList()->getMonsterType(EGameMonsterScene_XrayPatient), nullptr);
}

TEST_F(PlayerTest, DepartmentTableFollowsTheSavedProgressAtStart) {
    completeKeshi(EGameRoleType_Girl, EGameKeshiType_Xray);
    completeKeshi(EGameRoleType_Man, EGameKeshiType_Xray);
    completeKeshi(EGameRoleType_Man, EGameKeshiType_Neike);
    Player* p = player();
    // A department opens when the one before it is complete. Girl finished X-ray, so Neike opens
    // and Heci stays shut; Man finished both, so Heci opens; Boy finished none.
    EXPECT_TRUE(p->getKeyIsUnLock(EGameRoleType_Girl, EGameKeshiType_Neike));
    EXPECT_FALSE(p->getKeyIsUnLock(EGameRoleType_Girl, EGameKeshiType_Heci));
    EXPECT_TRUE(p->getKeyIsUnLock(EGameRoleType_Man, EGameKeshiType_Heci));
    EXPECT_FALSE(p->getKeyIsUnLock(EGameRoleType_Boy, EGameKeshiType_Neike));
    // A role or a department outside the table reads as locked.
    EXPECT_FALSE(p->getKeyIsUnLock(6, 0));
    EXPECT_FALSE(p->getKeyIsUnLock(0, -1));
}

TEST_F(PlayerTest, TheLastToolPostsTheRecordNotificationEveryTime) {
    Player* p = player();
    // With 13 tools to use, tools 0 to 11 make 12, and using tool 5 a second time adds nothing, so
    // the set stays one short and nothing is posted.
    p->setItemNum(13);
    p->initUseArr(EItemUseType_NotUsed);
    for (int tool = 0; tool < 12; ++tool) {
        p->setItemUse(tool, EItemUseType_Used);
    }
    p->setItemUse(5, EItemUseType_Used);
    EXPECT_EQ(notePosts, 0);
    EXPECT_FALSE(p->getAllItemUse());

    // The thirteenth distinct tool completes the set. Its ID may be larger than the number of
    // tools, since distinct used tools are counted, not IDs up to 13.
    p->setItemUse(20, EItemUseType_Used);
    EXPECT_EQ(notePosts, 1);
    EXPECT_TRUE(p->getAllItemUse());
    // Using a tool again while the set is complete posts again, so observers must cope with
    // repeated posts.
    p->setItemUse(20, EItemUseType_Used);
    EXPECT_EQ(notePosts, 2);
    // Marking a tool as not used posts nothing.
    p->setItemUse(21, EItemUseType_NotUsed);
    EXPECT_EQ(notePosts, 2);

    // Tool IDs outside the table are ignored and read as not used.
    p->setItemUse(38, EItemUseType_Used);
    p->setItemUse(-1, EItemUseType_Used);
    EXPECT_EQ(notePosts, 2);
    EXPECT_EQ(p->getItemUse(38), 0);
    EXPECT_EQ(p->getItemUse(-1), 0);
    EXPECT_EQ(p->getItemUse(20), EItemUseType_Used);

    // Starting over clears both the single marks and the completed state.
    p->initUseArr(EItemUseType_NotUsed);
    EXPECT_FALSE(p->getAllItemUse());
    EXPECT_EQ(p->getItemUse(20), 0);
}

// Completing role 2's MRI room after its other two departments, with role 3 locked.
TEST_F(PlayerTest, CompletingTheLastDepartmentEarnsTheNextRole) {
    completeKeshi(EGameRoleType_Waiter, EGameKeshiType_Xray);
    completeKeshi(EGameRoleType_Waiter, EGameKeshiType_Neike);
    // Set to true first, so that the false read further down must have been written by the unlock
    // and is not a leftover.
    setBool(SaveMapping::ROLE_UNLOCK_ANI_KEY, true);
    Player* p = player();
    p->setCurrRoleID(EGameRoleType_Waiter);
    p->setCurrKeshi(EGameKeshiType_Heci);
    ASSERT_TRUE(p->getRoleList()->getRoleByID(3)->Lock);

    // The order matters: this call also stores the current department as complete, and
    // openLockNextRole() then finds all three done. The other way round it would count only two.
    p->SetUnlockKeshiAniStatus(false);
    p->openLockNextRole();
    EXPECT_EQ(p->getUnlockRoleID(), 3);
    EXPECT_FALSE(p->getRoleList()->getRoleByID(3)->Lock);
    // One completed role opens one further role, not the whole row.
    EXPECT_TRUE(p->getRoleList()->getRoleByID(4)->Lock);

    reopenSettings();
    // The defaults are the opposite of the expected values, so a key that was never written fails
    // the check.
    EXPECT_TRUE(getBool("waiter_HeciIsOpen", false));
    EXPECT_FALSE(getBool(SaveMapping::KESHI_UNLOCK_ANI_KEY, true));
    EXPECT_FALSE(getBool(SaveMapping::ROLE_UNLOCK_ANI_KEY, true));

    // The role selection plays the ceremony, then the department selection its own.
    p->setUnlockRoleID(-1);
    p->SetUnlockRoleAniStatus(true);
    p->SetUnlockKeshiAniStatus(true);
    EXPECT_EQ(p->getUnlockRoleID(), -1);  // role 3 is no longer locked
    reopenSettings();
    EXPECT_TRUE(getBool(SaveMapping::ROLE_UNLOCK_ANI_KEY, false));
    EXPECT_TRUE(getBool(SaveMapping::KESHI_UNLOCK_ANI_KEY, false));
}

TEST_F(PlayerTest, NoRoleIsEarnedBeforeAllThreeOrAfterTheLastRole) {
    Player* p = player();
    p->setCurrRoleID(EGameRoleType_Girl);
    p->setCurrKeshi(EGameKeshiType_Heci);
    // X-ray is saved here and Heci is completed by the next call, which leaves Neike open, so two
    // of three must not unlock role 2.
    completeKeshi(EGameRoleType_Girl, EGameKeshiType_Xray);
    p->SetUnlockKeshiAniStatus(false);
    p->openLockNextRole();
    EXPECT_EQ(p->getUnlockRoleID(), -1);
    EXPECT_TRUE(p->getRoleList()->getRoleByID(2)->Lock);

    // The last role has no successor: the final pass of the loop completes its third department
    // and still no role is pending.
    p->setCurrRoleID(EGameRoleType_Woman);
    for (int keshi = 0; keshi < EGameKeshiType_Count; ++keshi) {
        p->setCurrKeshi(keshi);
        p->SetUnlockKeshiAniStatus(false);
        p->openLockNextRole();
        EXPECT_EQ(p->getUnlockRoleID(), -1);
    }
    // Proves that the loop really completed all three, so the -1 above comes from there being no
    // next role.
    EXPECT_TRUE(SaveManage::getInstance()->isAllKeshiComplete(EGameRoleType_Woman));
}

// The stored key opens the next department at the next start; until then the
// department selection opens it after its unlock animation.
TEST_F(PlayerTest, CompletedDepartmentOpensTheNextOneInMemoryOnlyWhenAsked) {
    Player* p = player();
    p->setCurrRoleID(EGameRoleType_Boy);
    p->setCurrKeshi(EGameKeshiType_Xray);
    p->SetUnlockKeshiAniStatus(false);
    EXPECT_FALSE(p->getKeyIsUnLock(EGameRoleType_Boy, EGameKeshiType_Neike));
    p->setKeyIsUnLock(EGameRoleType_Boy, EGameKeshiType_Neike, true);
    EXPECT_TRUE(p->getKeyIsUnLock(EGameRoleType_Boy, EGameKeshiType_Neike));

    // Dropping the player makes the next player() call build its table anew from the stored keys.
    EntityMgr::getInstance()->clearPlayer();
    EXPECT_EQ(EntityMgr::getInstance()->getPlayer(), nullptr);
    reopenSettings();
    EXPECT_TRUE(player()->getKeyIsUnLock(EGameRoleType_Boy, EGameKeshiType_Neike));
    EXPECT_FALSE(player()->getKeyIsUnLock(EGameRoleType_Boy, EGameKeshiType_Heci));
}

TEST_F(PlayerTest, DrawingChoicesMapToImagesAndPositions) {
    Player* p = player();
    EXPECT_EQ(p->getBandAidImg(), "chuangketie_01.png");
    p->setBandAidIndex(8);
    EXPECT_EQ(p->getBandAidImg(), "chuangketie_09.png");

    const struct {
        int index;
        const char* image;
        eng::Vec2 pos;
        int stored;
    } cases[] = {
        {0, "prop_adorn_01.png", {25, 60}, 0},    {2, "prop_adorn_03.png", {168, -229}, 2},
        {8, "prop_adorn_09.png", {-160, 168}, 8}, {9, "prop_adorn_01.png", {25, 60}, 0},
        {-1, "prop_adorn_01.png", {25, 60}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        p->setAdornIndex(c.index);
        EXPECT_TRUE(p->getAdornPos().equals(c.pos));
        EXPECT_EQ(p->getAdornIndex(), c.stored);
        p->setAdornIndex(c.index);
        EXPECT_EQ(p->getAdornImg(), c.image);
        EXPECT_EQ(p->getAdornIndex(), c.stored);
    }
}

TEST_F(PlayerTest, AilmentListFollowsTheCurrentRole) {
    Player* p = player();
    p->setCurrRoleID(3);
    // Without arguments the list loads the ailments of the player's current role, so the role has
    // to be set first.
    p->getMonsterList()->initMonsterList();
    EXPECT_NE(p->getMonsterList()->getMonster(EGameMonsterScene_Neike, EGameMonsterType(3), 1), nullptr);
    p->releaseMonsterList();
    EXPECT_EQ(p->getMonsterList()->getMonsterType(EGameMonsterScene_Neike), nullptr);

    // A role without its own file plays the ailments of file 0.
    p->setCurrRoleID(7);
    p->getMonsterList()->initMonsterList();
    EXPECT_NE(p->getMonsterList()->getMonsterType(EGameMonsterScene_XrayBone), nullptr);
}

TEST_F(PlayerTest, ArmaturesAreMadeFromTheAnimationTable) {
    Player* p = player();
    eng::Armature* armature = p->getAnimationArmature(8);
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getArmatureData().name, "tool_a");
    // Making the armature also registers its file, found through the FilePath of animation 8.
    EXPECT_TRUE(eng::ArmatureDataManager::getInstance()->isFileRegistered("Ani/tool_a.json"));

    // An ID that is not in the table gives null without a log entry, unlike the configured one
    // below, which logs its failure.
    EXPECT_EQ(p->getAnimationArmature(99), nullptr);
    EXPECT_EQ(countLogs("getAnimationArmature"), 0);
    // Configured, but its file is not there.
    EXPECT_EQ(p->getAnimationArmature(11), nullptr);
    EXPECT_EQ(countLogs("Classes/Entity/Player function:getAnimationArmature line:102"), 1);
    // Releases what the calls above left in the autorelease pool while the fixture is still set
    // up.
    eng::AutoreleasePool::current().drain();
}

TEST_F(PlayerTest, SavedSettingsSurviveARestart) {
    // This pointer is used again after reopenSettings(), so reopening must leave the SaveManage
    // instance in place.
    SaveManage* save = SaveManage::getInstance();
    save->setIntSave(CURR_ROLE, 5);
    save->setIntSave(SEL_ROLE, 4);
    save->setBoolSave(IS_SOUND_ON, false);
    // Both writes to SEL_ROLE go to the same ID, so the float replaces the 4 written before.
    save->setFloatSave(SEL_ROLE, 2.5f);
    save->setIntSave(SAVE_ID(9), 1);
    EXPECT_EQ(countLogs("unknown SAVE_ID 9"), 1);
    reopenSettings();
    EXPECT_EQ(save->getIntSave(CURR_ROLE, 0), 5);
    EXPECT_FLOAT_EQ(save->getFloatSave(SEL_ROLE, 0.0f), 2.5f);
    EXPECT_FALSE(save->getBoolSave(IS_SOUND_ON, true));
    // Nothing was written under this ID, so the caller's default of 7 comes back.
    EXPECT_EQ(save->getIntSave(SAVE_ID(0), 7), 7);
    EXPECT_TRUE(getBool("CURR_ROLE", false));  // stored under the mapped key
}

}  // namespace
