#pragma once

#include "Common/SaveMapping.h"
#include "Common/Singleton.h"
#include "core/Ref.h"

// Typed access to the saved settings (the engine's key-value store). Every setter
// flushes the store, so progress survives the process being killed.
class SaveManage : public kel::Singleton<SaveManage, eng::Ref> {
public:
    int getIntSave(SAVE_ID id, int defaultValue);
    void setIntSave(SAVE_ID id, int value);
    float getFloatSave(SAVE_ID id, float defaultValue);
    void setFloatSave(SAVE_ID id, float value);
    bool getBoolSave(SAVE_ID id, bool defaultValue);
    void setBoolSave(SAVE_ID id, bool value);

    // Department-completed flags (default false); out-of-range indices read false
    // and are not written.
    bool getKeshiComplete(int role, int keshi);
    void setKeshiComplete(int role, int keshi, bool value);
    // All three departments of the role are completed: the next role is earned.
    bool isAllKeshiComplete(int role);
};
