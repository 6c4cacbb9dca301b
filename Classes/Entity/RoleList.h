#pragma once

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <string>

#include "Common/ConfigDataCenter.h"
#include "Entity/Role.h"
#include "core/Ref.h"

// Every patient character of Config/Role.json by ID. Owns its records.
class RoleList : public eng::Ref {
public:
    // `source` names the file in log lines.
    explicit RoleList(const rapidjson::Value& root, const std::string& source = ConfigDataCenter::ROLE_FILE);

    // Builds the list and applies the unlock rule (reloadIsLock) to every role read.
    void initRoleList(const rapidjson::Value& root, const std::string& source = ConfigDataCenter::ROLE_FILE);
    void releaseRoleList();

    // None when the ID is not configured.
    Role* getRoleByID(int id) const;

    // Unlocks role `id` when the previous role has completed all three departments
    // in the saved progress. Role 0 is never changed, and nothing is ever locked.
    void reloadIsLock(int id);

private:
    std::map<int, std::unique_ptr<Role>> roles;
};
