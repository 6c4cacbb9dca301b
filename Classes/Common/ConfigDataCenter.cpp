/*
 * Maps each kind of configuration to a file name and passes that name to the shared JsonReader,
 * which parses the file on first use and returns the cached document afterwards. No document is
 * held here, so a returned reference lasts only until the matching purge call or until the whole
 * reader is cleared. An accessor called after its purge reads the file again.
 */
#include "Common/ConfigDataCenter.h"

#include "Common/JsonReader.h"

namespace {

const rapidjson::Value& load(const std::string& name) {
    return JsonReader::getInstance()->open(name);
}

void unload(const std::string& name) {
    JsonReader::getInstance()->purge(name);
}

}  // namespace

std::string ConfigDataCenter::monsterFile(int index) {
    if (index < 0 || index >= MONSTER_FILE_COUNT) {
        index = 0;
    }
    return "Config/Monster" + std::to_string(index) + ".json";
}

ConfigDataCenter::~ConfigDataCenter() {
    JsonReader::getInstance()->purgeAll();
}

const rapidjson::Value& ConfigDataCenter::gather() {
    return load(GATHER_FILE);
}

const rapidjson::Value& ConfigDataCenter::text() {
    return load(TEXT_FILE);
}

const rapidjson::Value& ConfigDataCenter::messageBox() {
    return load(MESSAGE_BOX_FILE);
}

const rapidjson::Value& ConfigDataCenter::item() {
    return load(ITEM_FILE);
}

const rapidjson::Value& ConfigDataCenter::monster(int index) {
    // The index is kept as given, because purgeMonster runs it through monsterFile again and gets
    // the same fallback: monster(9) loads Config/Monster0.json and purgeMonster then frees that
    // file.
    monsterIndex = index;
    return load(monsterFile(index));
}

const rapidjson::Value& ConfigDataCenter::animation() {
    return load(ANIMATION_FILE);
}

const rapidjson::Value& ConfigDataCenter::role() {
    return load(ROLE_FILE);
}

void ConfigDataCenter::purgeGather() {
    unload(GATHER_FILE);
}

void ConfigDataCenter::purgeText() {
    unload(TEXT_FILE);
}

void ConfigDataCenter::purgeMessageBox() {
    unload(MESSAGE_BOX_FILE);
}

void ConfigDataCenter::purgeItem() {
    unload(ITEM_FILE);
}

void ConfigDataCenter::purgeMonster() {
    unload(monsterFile(monsterIndex));
}

void ConfigDataCenter::purgeAnimation() {
    unload(ANIMATION_FILE);
}

void ConfigDataCenter::purgeRole() {
    unload(ROLE_FILE);
}
