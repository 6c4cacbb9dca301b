#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../support/TempFolder.h"
#include "Common/ConfigDataCenter.h"
#include "Common/JsonReader.h"
#include "Common/SaveManage.h"
#include "Common/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "anim/ArmatureDataManager.h"
#include "audio/AudioEngine.h"
#include "core/FileUtils.h"
#include "core/Log.h"
#include "core/Settings.h"

// Each test starts with no game singleton alive, a fresh settings store in its own
// temporary folder, and every log line captured.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        destroySingletons();
        ASSERT_FALSE(folder.path().empty());
        tempDir = folder.path().string();
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setResourceRoot(fixtureRoot());
        files->setSearchPaths({""});
        files->setWritablePath(tempDir + "/data/");
        eng::setLogSink([this](eng::LogLevel, const std::string& line) { logs.push_back(line); });
    }

    void TearDown() override {
        destroySingletons();
        eng::setLogSink(nullptr);
    }

    virtual std::string fixtureRoot() const { return POMERLE_FIXTURES_DIR "/config"; }

    static void destroySingletons() {
        EntityMgr::destroyInstance();
        // Goes before JsonReader, because destroying the centre purges its files from the reader's
        // cache.
        ConfigDataCenter::destroyInstance();
        SoundManage::destroyInstance();
        SaveManage::destroyInstance();
        JsonReader::destroyInstance();
        eng::AudioEngine::destroyInstance();
        eng::ArmatureDataManager::destroyInstance();
        eng::Settings::destroyInstance();
    }

    // Simulates a restart for the saved progress: flushes and reopens the store.
    static void reopenSettings() { eng::Settings::destroyInstance(); }

    static void setBool(const char* key, bool value) {
        eng::Settings::getInstance()->setBoolForKey(key, value);
        eng::Settings::getInstance()->flush();
    }
    static bool getBool(const char* key, bool defaultValue) {
        return eng::Settings::getInstance()->getBoolForKey(key, defaultValue);
    }

    // Counts lines, not occurrences: a line that holds the text twice adds 1.
    int countLogs(const std::string& part) const {
        int n = 0;
        for (const std::string& line : logs) {
            n += line.find(part) != std::string::npos;
        }
        return n;
    }

    testsupport::TempFolder folder{"data"};
    std::string tempDir;
    std::vector<std::string> logs;
};
