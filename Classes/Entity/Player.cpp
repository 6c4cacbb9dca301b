/*
 * Holds the state of play and ties the configuration lists to the saved progress. The constructor
 * derives the open departments from the save, and init builds the lists that the animation and
 * role lookups rely on. During a department, tool marks are counted against itemNum and reaching
 * it posts a notification. Completing a department is written to the settings store, which then
 * decides whether the next role is earned.
 */
#include "Entity/Player.h"

#include <cstdio>

#include "Common/ConfigDataCenter.h"
#include "Common/SaveManage.h"
#include "Common/SaveMapping.h"
#include "Entity/AniList.h"
#include "Entity/ItemList.h"
#include "Entity/MonsterList.h"
#include "Entity/RoleList.h"
#include "GUI/NotifyName.h"
#include "anim/Armature.h"
#include "anim/ArmatureDataManager.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Settings.h"

namespace {

// Where each adornment sits, in design units relative to the patient.
const eng::Vec2 ADORN_POSITIONS[Player::ADORN_COUNT] = {
    {25, 60}, {-30, 70}, {168, -229}, {-173, -250}, {142, 79}, {0, 220}, {-164, -170}, {-15, 15}, {-160, 168},
};

// Indices count from 0 but image names from 1: ("chuangketie", 0) gives "chuangketie_01.png".
std::string numberedImage(const char* prefix, int index) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%02d.png", prefix, index + 1);
    return name;
}

bool validRole(int role) {
    return role >= 0 && role < EGameRoleType_Count;
}

bool validKeshi(int keshi) {
    return keshi >= 0 && keshi < EGameKeshiType_Count;
}

}  // namespace

Player::Player() {
    // A department opens once the one before it was completed; the X-ray room is
    // always open.
    SaveManage* save = SaveManage::getInstance();
    for (int role = 0; role < EGameRoleType_Count; ++role) {
        keshiIsUnLock[role][EGameKeshiType_Xray] = true;
        for (int keshi = 1; keshi < EGameKeshiType_Count; ++keshi) {
            keshiIsUnLock[role][keshi] = save->getKeshiComplete(role, keshi - 1);
        }
    }
}

Player::~Player() {
    eng::safeRelease(itemList);
    eng::safeRelease(aniList);
    eng::safeRelease(roleList);
    eng::safeRelease(monsterList);
}

// Runs after construction; until then the list pointers are null, and the animation and role
// lookups return none.
bool Player::init() {
    ConfigDataCenter* config = ConfigDataCenter::getInstance();
    itemList = new ItemList(config->item());
    aniList = new AniList(config->animation());
    roleList = new RoleList(config->role());
    monsterList = new MonsterList();
    return true;
}

eng::Armature* Player::getAnimationArmature(int aniID) {
    const Ani* ani = aniList ? aniList->getAniByID(aniID) : nullptr;
    if (!ani) {
        return nullptr;
    }
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(ani->FilePath);
    eng::Armature* armature = eng::Armature::create(ani->FileName);
    if (!armature) {
        eng::assertLine("Classes/Entity/Player", "getAnimationArmature", 102);
    }
    return armature;
}

std::string Player::getAnimationName(int aniID) const {
    const Ani* ani = aniList ? aniList->getAniByID(aniID) : nullptr;
    return ani ? ani->AniName : std::string();
}

Role* Player::getCurrRole() const {
    return roleList ? roleList->getRoleByID(currRoleID) : nullptr;
}

// Sets all 38 tool slots at once, so marks from a previous department do not count towards the
// next.
void Player::initUseArr(EItemUseType use) {
    for (int& entry : itemUse) {
        entry = use;
    }
}

void Player::setItemUse(int itemID, EItemUseType use) {
    if (itemID < 0 || itemID >= EGameItemType_Count) {
        return;
    }
    // Stored before counting so that this tool counts itself: with itemNum 3 and two tools already
    // marked, the third gives 3 >= 3 and posts.
    itemUse[itemID] = use;
    if (use == EItemUseType_Used && countItemUse() >= itemNum) {
        eng::NotificationCenter::getInstance()->postNotification(NotifyName::onNoteButtonCallback);
    }
}

int Player::getItemUse(int itemID) const {
    return itemID >= 0 && itemID < EGameItemType_Count ? itemUse[itemID] : 0;
}

int Player::countItemUse() const {
    int used = 0;
    for (int entry : itemUse) {
        // The comparison adds 1 for each non-zero slot, whatever its value.
        used += entry != 0;
    }
    return used;
}

bool Player::getAllItemUse() const {
    // With itemNum at 0 this is true before a single tool is marked.
    return countItemUse() >= itemNum;
}

void Player::releaseMonsterList() {
    if (monsterList) {
        monsterList->releaseMonsterList();
    }
}

std::string Player::getBandAidImg() const {
    // The fallback is local: bandAidIndex keeps its out-of-range value, unlike adornIndex in the
    // two methods below.
    const int index = bandAidIndex >= 0 && bandAidIndex < PLASTER_COUNT ? bandAidIndex : 0;
    return numberedImage("chuangketie", index);
}

std::string Player::getAdornImg() {
    if (adornIndex < 0 || adornIndex >= ADORN_COUNT) {
        // The correction is stored, so getAdornIndex and getAdornPos agree with the image returned
        // here.
        adornIndex = 0;
    }
    return numberedImage("prop_adorn", adornIndex);
}

eng::Vec2 Player::getAdornPos() {
    if (adornIndex < 0 || adornIndex >= ADORN_COUNT) {
        adornIndex = 0;
    }
    return ADORN_POSITIONS[adornIndex];
}

void Player::setKeyIsUnLock(int role, int keshi, bool open) {
    if (validRole(role) && validKeshi(keshi)) {
        keshiIsUnLock[role][keshi] = open;
    }
}

bool Player::getKeyIsUnLock(int role, int keshi) const {
    // The range checks come first and short-circuit, so the array is not read with a bad index.
    return validRole(role) && validKeshi(keshi) && keshiIsUnLock[role][keshi];
}

void Player::openLockNextRole() {
    // Woman is the last role, so nothing follows her to unlock.
    if (currRoleID == EGameRoleType_Woman || !SaveManage::getInstance()->isAllKeshiComplete(currRoleID)) {
        return;
    }
    if (Role* next = roleList ? roleList->getRoleByID(currRoleID + 1) : nullptr) {
        next->Lock = false;
    }
}

// The completion must be saved before isAllKeshiComplete is asked, or the department just finished
// would be missing from the answer. For example, when role 1 finishes its last open department
// while role 2 is locked, unlockRoleID becomes 2.
void Player::SetUnlockKeshiAniStatus(bool played) {
    SaveManage* save = SaveManage::getInstance();
    eng::Settings* store = eng::Settings::getInstance();
    store->setBoolForKey(SaveMapping::KESHI_UNLOCK_ANI_KEY, played);
    save->setKeshiComplete(currRoleID, currKeshi, true);
    // Cleared first, so a role earned by an earlier completion does not linger when this one earns
    // none.
    unlockRoleID = -1;
    if (currRoleID != EGameRoleType_Woman) {
        const Role* next = roleList ? roleList->getRoleByID(currRoleID + 1) : nullptr;
        // Once openLockNextRole has cleared Lock, repeating a department no longer reports that
        // role as earned.
        if (next && next->Lock && save->isAllKeshiComplete(currRoleID)) {
            store->setBoolForKey(SaveMapping::ROLE_UNLOCK_ANI_KEY, false);
            unlockRoleID = currRoleID + 1;
        }
    }
    // Flushed last, so that both animation keys are covered.
    store->flush();
}

void Player::SetUnlockRoleAniStatus(bool played) {
    eng::Settings* store = eng::Settings::getInstance();
    store->setBoolForKey(SaveMapping::ROLE_UNLOCK_ANI_KEY, played);
    store->flush();
}
