#pragma once

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <string>

#include "Common/ConfigDataCenter.h"
#include "Entity/Ani.h"
#include "core/Ref.h"

// Every skeletal animation of Config/Ani.json by ID. Owns its records.
class AniList : public eng::Ref {
public:
    // `source` names the file in log lines.
    explicit AniList(const rapidjson::Value& root,
                     const std::string& source = ConfigDataCenter::ANIMATION_FILE);

    void initAniList(const rapidjson::Value& root,
                     const std::string& source = ConfigDataCenter::ANIMATION_FILE);
    void releaseItemList();

    // None when the ID is not configured.
    Ani* getAniByID(int id) const;

private:
    std::map<int, std::unique_ptr<Ani>> anis;
};
