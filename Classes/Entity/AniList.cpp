/*
 * Builds the ID-to-animation map from a JSON value and answers lookups. The pointers handed out
 * still belong to the map and dangle after releaseItemList.
 */
#include "Entity/AniList.h"

#include "Entity/RecordReader.h"

AniList::AniList(const rapidjson::Value& root, const std::string& source) {
    initAniList(root, source);
}

void AniList::initAniList(const rapidjson::Value& root, const std::string& source) {
    RecordReader::readRecordMap(root, source, anis, [](int) {});
}

void AniList::releaseItemList() {
    anis.clear();
}

Ani* AniList::getAniByID(int id) const {
    auto found = anis.find(id);
    return found == anis.end() ? nullptr : found->second.get();
}
