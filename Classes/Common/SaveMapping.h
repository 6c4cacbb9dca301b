#pragma once

// The settings the game keeps by ID.
enum SAVE_ID : int {
    IS_SOUND_ON = 1,  // bool, default true
    CURR_ROLE = 2,    // int, default 0: the role last chosen
    SEL_ROLE = 3,     // int: the role last chosen; reset to 0 at shutdown after role 5
};

// The keys under which the game's progress is stored.
class SaveMapping {
public:
    // The key of a SAVE_ID; none for a value outside the enumeration.
    static const char* getSaveKey(SAVE_ID id);

    // The department-completed key of a role (0 … 5) and department (0 X-ray room,
    // 1 internal medicine, 2 MRI), e.g. "boy_XrayIsOpen"; none outside those ranges.
    static const char* getKeshiKey(int role, int keshi);

    // The department-unlock animation was played since the last completion.
    static constexpr const char* KESHI_UNLOCK_ANI_KEY = "KeshiUnlockAniIsPlay";
    // The role-unlock animation was played since the last role unlock.
    static constexpr const char* ROLE_UNLOCK_ANI_KEY = "RoleUnlockAniIsPlay";
};
