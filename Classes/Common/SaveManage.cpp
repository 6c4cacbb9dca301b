/*
 * Reads and writes saved values by turning an ID, or a role and department pair, into a key
 * through SaveMapping and passing it to the engine's settings store. Nothing is cached here, so a
 * getter asks the store on each call. When there is no key, getters return a default and setters
 * leave the store untouched. Unknown IDs are logged by keyOf, whereas department indices out of
 * range are ignored silently.
 */
#include "Common/SaveManage.h"

#include "Entity/GameTypes.h"
#include "core/Log.h"
#include "core/Settings.h"

namespace {

eng::Settings* store() {
    return eng::Settings::getInstance();
}

// Logs an unknown ID once per call and gives none.
const char* keyOf(SAVE_ID id) {
    const char* key = SaveMapping::getSaveKey(id);
    if (!key) {
        eng::logError("SaveManage: unknown SAVE_ID %d", static_cast<int>(id));
    }
    return key;
}

}  // namespace

int SaveManage::getIntSave(SAVE_ID id, int defaultValue) {
    const char* key = keyOf(id);
    return key ? store()->getIntegerForKey(key, defaultValue) : defaultValue;
}

void SaveManage::setIntSave(SAVE_ID id, int value) {
    if (const char* key = keyOf(id)) {
        store()->setIntegerForKey(key, value);
        // The flush has to follow the write, or the new value would not be part of what is
        // flushed.
        store()->flush();
    }
}

float SaveManage::getFloatSave(SAVE_ID id, float defaultValue) {
    const char* key = keyOf(id);
    return key ? store()->getFloatForKey(key, defaultValue) : defaultValue;
}

void SaveManage::setFloatSave(SAVE_ID id, float value) {
    if (const char* key = keyOf(id)) {
        store()->setFloatForKey(key, value);
        store()->flush();
    }
}

bool SaveManage::getBoolSave(SAVE_ID id, bool defaultValue) {
    const char* key = keyOf(id);
    return key ? store()->getBoolForKey(key, defaultValue) : defaultValue;
}

void SaveManage::setBoolSave(SAVE_ID id, bool value) {
    if (const char* key = keyOf(id)) {
        store()->setBoolForKey(key, value);
        store()->flush();
    }
}

bool SaveManage::getKeshiComplete(int role, int keshi) {
    const char* key = SaveMapping::getKeshiKey(role, keshi);
    // False covers both a department not yet completed and an invalid index; a caller cannot tell
    // them apart.
    return key && store()->getBoolForKey(key, false);
}

void SaveManage::setKeshiComplete(int role, int keshi, bool value) {
    if (const char* key = SaveMapping::getKeshiKey(role, keshi)) {
        store()->setBoolForKey(key, value);
        store()->flush();
    }
}

bool SaveManage::isAllKeshiComplete(int role) {
    for (int keshi = 0; keshi < EGameKeshiType_Count; ++keshi) {
        // An invalid role fails on the first department, so it never counts as complete.
        if (!getKeshiComplete(role, keshi)) {
            return false;
        }
    }
    return true;
}
