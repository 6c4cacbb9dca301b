/*
 * Translates IDs and role/department indices into the key strings used by the settings store, by
 * bounds-checked table lookup. The strings identify data already saved, so changing one cuts off
 * the value stored under it.
 */
#include "Common/SaveMapping.h"

#include "Entity/GameTypes.h"

namespace {

// The order follows SAVE_ID, which starts at 1: CURR_ROLE (2) reads entry 1. A new ID needs an
// entry here and a wider upper bound in getSaveKey.
const char* const SAVE_KEYS[] = {"IS_SOUND_ON", "CURR_ROLE", "SEL_ROLE"};

// Role-major, in EGameRoleType order.
const char* const KESHI_KEYS[EGameRoleType_Count][EGameKeshiType_Count] = {
    {"boy_XrayIsOpen", "boy_NeikeIsOpen", "boy_HeciIsOpen"},
    {"girl_XrayIsOpen", "girl_NeikeIsOpen", "girl_HeciIsOpen"},
    {"waiter_XrayIsOpen", "waiter_NeikeIsOpen", "waiter_HeciIsOpen"},
    {"negro_XrayIsOpen", "negro_NeikeIsOpen", "negro_HeciIsOpen"},
    {"man_XrayIsOpen", "man_NeikeIsOpen", "man_HeciIsOpen"},
    {"woman_XrayIsOpen", "woman_NeikeIsOpen", "woman_HeciIsOpen"},
};

}  // namespace

const char* SaveMapping::getSaveKey(SAVE_ID id) {
    if (id < IS_SOUND_ON || id > SEL_ROLE) {
        return nullptr;
    }
    return SAVE_KEYS[id - IS_SOUND_ON];
}

const char* SaveMapping::getKeshiKey(int role, int keshi) {
    if (role < 0 || role >= EGameRoleType_Count || keshi < 0 || keshi >= EGameKeshiType_Count) {
        return nullptr;
    }
    return KESHI_KEYS[role][keshi];
}
