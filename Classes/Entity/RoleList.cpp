/*
 * Keeps the roles by ID and unlocks them from saved progress as they are read.
 */
#include "Entity/RoleList.h"

#include "Common/SaveManage.h"
#include "Entity/RecordReader.h"

RoleList::RoleList(const rapidjson::Value& root, const std::string& source) {
    initRoleList(root, source);
}

void RoleList::initRoleList(const rapidjson::Value& root, const std::string& source) {
    // Runs after the record is stored, so reloadIsLock() finds it by ID.
    RecordReader::readRecordMap(root, source, roles, [this](int id) { reloadIsLock(id); });
}

void RoleList::releaseRoleList() {
    roles.clear();
}

Role* RoleList::getRoleByID(int id) const {
    auto found = roles.find(id);
    return found == roles.end() ? nullptr : found->second.get();
}

void RoleList::reloadIsLock(int id) {
    Role* role = getRoleByID(id);
    // Role 3 asks for the progress of role 2.
    if (role && id > 0 && SaveManage::getInstance()->isAllKeshiComplete(id - 1)) {
        role->Lock = false;
    }
}
