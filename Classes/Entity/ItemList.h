#pragma once

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <string>

#include "Common/ConfigDataCenter.h"
#include "Entity/Item.h"
#include "core/Ref.h"

// Every tool of Config/Item.json by ID. Owns its records.
class ItemList : public eng::Ref {
public:
    // `source` names the file in log lines.
    explicit ItemList(const rapidjson::Value& root, const std::string& source = ConfigDataCenter::ITEM_FILE);

    void initItemList(const rapidjson::Value& root, const std::string& source = ConfigDataCenter::ITEM_FILE);
    void releaseItemList();

    // None when the ID is not configured.
    Item* getItemByID(int id) const;

private:
    std::map<int, std::unique_ptr<Item>> items;
};
