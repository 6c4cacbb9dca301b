#pragma once

#include <string>

#include "Entity/GameTypes.h"
#include "core/Ref.h"
#include "core/Vec2.h"

namespace eng {
class Armature;
}

class AniList;
class ItemList;
class MonsterList;
class Role;
class RoleList;

// The state of play: which role and department are being played, the progress of
// the current department's tools, the drawing screen's choices and which
// departments are open. Saved progress lives in the settings store (SaveManage).
class Player : public eng::Ref {
public:
    static constexpr int PLASTER_COUNT = 9;
    static constexpr int ADORN_COUNT = 9;

    Player();
    ~Player() override;

    // Builds the tool, animation and role lists from the configuration and an
    // empty ailment list.
    bool init();

    ItemList* getItemList() const { return itemList; }
    AniList* getAniList() const { return aniList; }
    RoleList* getRoleList() const { return roleList; }
    MonsterList* getMonsterList() const { return monsterList; }

    // A new (autoreleased) armature of a configured animation, its file registered
    // first; none when the ID is not configured or the armature can't be made.
    eng::Armature* getAnimationArmature(int aniID);
    // The movement name of a configured animation; empty when it is not configured.
    std::string getAnimationName(int aniID) const;
    // The Role of the current role ID; none when it is not configured.
    Role* getCurrRole() const;

    // Tools that must be completed in the current department.
    void setItemNum(int num) { itemNum = num; }
    int getItemNum() const { return itemNum; }
    void initUseArr(EItemUseType use);
    // Marks a tool; completing one while at least getItemNum() tools are completed
    // posts "onNoteButtonCallback" (again on every later completion). Tool IDs
    // outside 0 … 37 are ignored.
    void setItemUse(int itemID, EItemUseType use);
    // 0 for a tool ID outside 0 … 37.
    int getItemUse(int itemID) const;
    bool getAllItemUse() const;
    void releaseMonsterList();

    // Choices of the drawing popups.
    void setBandAidIndex(int index) { bandAidIndex = index; }
    int getBandAidIndex() const { return bandAidIndex; }
    // Image of the chosen plaster; the first plaster's for an index outside the table.
    std::string getBandAidImg() const;
    void setAdornIndex(int index) { adornIndex = index; }
    int getAdornIndex() const { return adornIndex; }
    // Both reset a chosen adornment outside 0 … 8 to 0 first.
    std::string getAdornImg();
    eng::Vec2 getAdornPos();
    void setPictureIndex(int index) { pictureIndex = index; }
    int getPictureIndex() const { return pictureIndex; }
    void setBrushIndex(int index) { brushIndex = index; }
    int getBrushIndex() const { return brushIndex; }
    void setBrushColor(double r, double g, double b) {
        brushColorR = r;
        brushColorG = g;
        brushColorB = b;
    }
    double getBrushColorR() const { return brushColorR; }
    double getBrushColorG() const { return brushColorG; }
    double getBrushColorB() const { return brushColorB; }

    // Tool whose use-this-tool-first hint is showing; -1 for none.
    void setTipItemID(int itemID) { tipItemID = itemID; }
    int getTipItemID() const { return tipItemID; }

    void setCurrRoleID(int role) { currRoleID = role; }
    int getCurrRoleID() const { return currRoleID; }
    // 0 X-ray room, 1 internal medicine, 2 MRI.
    void setCurrKeshi(int keshi) { currKeshi = keshi; }
    int getCurrKeshi() const { return currKeshi; }
    // Role earned by the last department completion whose unlock animation is still
    // to play; -1 for none.
    void setUnlockRoleID(int role) { unlockRoleID = role; }
    int getUnlockRoleID() const { return unlockRoleID; }

    void setIsFromSelectRole(bool value) { isFromSelectRole = value; }
    bool getIsFromSelectRole() const { return isFromSelectRole; }
    // A yes-only message box shows an interstitial as it opens.
    void setIsPopAd(bool value) { isPopAd = value; }
    bool getIsPopAd() const { return isPopAd; }
    void setIsKeshiEnter(bool value) { isKeshiEnter = value; }
    bool getIsKeshiEnter() const { return isKeshiEnter; }
    void setIsPopAdShown(bool value) { isPopAdShown = value; }
    bool getIsPopAdShown() const { return isPopAdShown; }

    // The in-memory open state of a department; out-of-range indices read closed.
    void setKeyIsUnLock(int role, int keshi, bool open);
    bool getKeyIsUnLock(int role, int keshi) const;

    // Unlocks the next role in memory once the current role has completed all three
    // departments (the saved progress re-derives it at the next start).
    void openLockNextRole();
    // Records the current department as completed and whether its unlock animation
    // was played, and notes a role earned by the completion (getUnlockRoleID).
    void SetUnlockKeshiAniStatus(bool played);
    void SetUnlockRoleAniStatus(bool played);

private:
    int countItemUse() const;

    int itemNum = 0;
    ItemList* itemList = nullptr;
    AniList* aniList = nullptr;
    RoleList* roleList = nullptr;
    int bandAidIndex = 0;
    int adornIndex = 0;
    int pictureIndex = 0;
    int brushIndex = 0;
    int tipItemID = EGameItemType_None;
    MonsterList* monsterList = nullptr;
    int currRoleID = EGameRoleType_Negro;
    int unlockRoleID = -1;
    int currKeshi = EGameKeshiType_Xray;
    double brushColorR = 1.0;
    double brushColorG = 0.0;
    double brushColorB = 0.0;
    bool isFromSelectRole = true;
    bool isPopAd = true;
    bool isKeshiEnter = false;
    bool isPopAdShown = false;
    bool keshiIsUnLock[EGameRoleType_Count][EGameKeshiType_Count] = {};
    int itemUse[EGameItemType_Count] = {};
};
