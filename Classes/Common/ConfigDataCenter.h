#pragma once

#include <rapidjson/document.h>

#include <string>

#include "Common/Singleton.h"
#include "Common/SingletonBase.h"

// Knows which file holds each kind of configuration and hands out the root of
// its cached document (see JsonReader). A file that failed to load gives a null
// root, which every list builder treats as empty.
class ConfigDataCenter : public kel::Singleton<ConfigDataCenter, kel::SingletonBase> {
public:
    static constexpr const char* GATHER_FILE = "Config/gather.json";
    static constexpr const char* TEXT_FILE = "text.json";
    static constexpr const char* MESSAGE_BOX_FILE = "Config/messageBox.json";
    static constexpr const char* ITEM_FILE = "Config/Item.json";
    static constexpr const char* ANIMATION_FILE = "Config/Ani.json";
    static constexpr const char* ROLE_FILE = "Config/Role.json";
    static constexpr int MONSTER_FILE_COUNT = 6;
    // "Config/Monster<index>.json"; an index outside 0 … 5 falls back to file 0.
    static std::string monsterFile(int index);

    // Frees every cached document, whichever accessor loaded it.
    ~ConfigDataCenter() override;

    const rapidjson::Value& gather();
    const rapidjson::Value& text();
    const rapidjson::Value& messageBox();
    const rapidjson::Value& item();
    const rapidjson::Value& monster(int index);
    const rapidjson::Value& animation();
    const rapidjson::Value& role();

    void purgeGather();
    void purgeText();
    void purgeMessageBox();
    void purgeItem();
    // Frees the ailment file of the index last passed to monster().
    void purgeMonster();
    void purgeAnimation();
    void purgeRole();

private:
    int monsterIndex = 0;
};
