#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "Common/JsonReader.h"
#include "Entity/AniList.h"
#include "Entity/GameTypes.h"
#include "Entity/ItemList.h"
#include "Entity/MonsterList.h"
#include "Entity/RoleList.h"

// One run over arbitrary bytes: the loader, then every record builder and the
// record look-ups over whatever the loader accepted. Shared by the libFuzzer target
// and the corpus-driven test, so both drive exactly the same code.
inline void fuzzConfigLoader(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    rapidjson::Document document;
    JsonReader::parse(text, document);

    ItemList items(document, "fuzz.json");
    AniList anis(document, "fuzz.json");
    RoleList roles(document, "fuzz.json");
    MonsterList monsters;
    monsters.initMonsterList(document, "fuzz.json");
    if (!document.IsArray()) {
        return;
    }
    for (rapidjson::SizeType i = 0; i < document.Size(); ++i) {
        const rapidjson::Value& element = document[i];
        const rapidjson::Value::ConstMemberIterator idMember =
            element.IsObject() ? element.FindMember("ID") : rapidjson::Value::ConstMemberIterator();
        const int id = element.IsObject() && idMember != element.MemberEnd() && idMember->value.IsInt()
                           ? idMember->value.GetInt()
                           : 0;
        if (const Item* item = items.getItemByID(id)) {
            for (int k = -1; k <= 4; ++k) {
                item->getAniID(EItemAniType(k));
                item->getSoundID(EItemSoundType(k));
            }
        }
        if (const Role* role = roles.getRoleByID(id)) {
            for (int k = -1; k <= ERoleExpression_Count; ++k) {
                role->getAniID(k);
            }
        }
        anis.getAniByID(id);
    }
    // Remove in file order until nothing is left, so every pruning path runs.
    for (rapidjson::SizeType i = 0; i < document.Size(); ++i) {
        const rapidjson::Value& element = document[i];
        if (!element.IsObject()) {
            continue;
        }
        auto read = [&element](const char* key) {
            auto member = element.FindMember(key);
            return member != element.MemberEnd() && member->value.IsInt() ? member->value.GetInt() : 0;
        };
        const EGameMonsterScene scene = EGameMonsterScene(read("SceneID"));
        const EGameMonsterType type = EGameMonsterType(read("Type"));
        monsters.getMonster(scene, type, read("ID"));
        monsters.removeMonster(scene, type, read("ID"));
    }
}
