/*
 * Builds the ID-to-tool map from a JSON value and answers lookups. The map keeps ownership, so a
 * returned tool must not be used after releaseItemList.
 */
#include "Entity/ItemList.h"

#include "Entity/RecordReader.h"

ItemList::ItemList(const rapidjson::Value& root, const std::string& source) {
    initItemList(root, source);
}

void ItemList::initItemList(const rapidjson::Value& root, const std::string& source) {
    RecordReader::readRecordMap(root, source, items, [](int) {});
}

void ItemList::releaseItemList() {
    items.clear();
}

Item* ItemList::getItemByID(int id) const {
    auto found = items.find(id);
    return found == items.end() ? nullptr : found->second.get();
}
