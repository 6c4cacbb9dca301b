#pragma once

// The real game on the real build/Resources, played through the automation driver.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../../support/TempFolder.h"
#include "Scene/AppDelegate.h"
#include "Scene/Pomerle.h"
#include "ScriptCommands.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/Settings.h"
#include "jni/HostCallLog.h"
#include "testing/Driver.h"

// A fresh install unless the test writes settings first: the game's own Resources, sounds
// recorded, the none backend.
class GameFlowTest : public ::testing::Test {
protected:
    static std::string resources() { return std::string(POMERLE_BINARY_DIR) + "/Resources"; }

    void SetUp() override {
        struct stat info {};
        ASSERT_EQ(stat((resources() + "/Config/gather.json").c_str(), &info), 0)
            << resources() << " is not built: build the `resources` target first";
        ASSERT_FALSE(folder.path().empty());
        dataDir = folder.path().string();
        eng::Director::reset();
        eng::Settings::destroyInstance();
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setResourceRoot(resources());
        files->setSearchPaths({""});
        files->setWritablePath(dataDir);
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        recorder = backend.get();
        eng::AudioEngine::getInstance()->setBackend(std::move(backend));
        eng::HostCallLog::clear();

        app = std::make_unique<AppDelegate>();
        app->setBackend(eng::Application::Backend::None);
        driver.setFrameFunction([this](float dt) { return app->step(dt); });
        addScriptCommands(driver);
    }

    void TearDown() override {
        AppDelegate::shutdown(app);
        eng::FileUtils::getInstance()->setSearchPaths({""});
        eng::HostCallLog::clear();
    }

    // The game launched on a screen of `width` x `height` pixels instead of the default window.
    bool launchOn(int width, int height) {
        return app->createView("Pomerle", eng::Rect(0, 0, static_cast<float>(width),
                                                    static_cast<float>(height))) != nullptr &&
               app->launch();
    }

    // Saved progress from an earlier session, in the settings file's own format.
    void prepareSettings(const std::string& json) {
        // The unnamed stream closes with this statement, so the file is complete on return.
        std::ofstream(eng::FileUtils::getInstance()->getWritablePath() + "settings.json") << json;
    }

    std::unique_ptr<AppDelegate> app;
    eng::testing::Driver driver;
    eng::RecordingAudioBackend* recorder = nullptr;
    testsupport::TempFolder folder{"e2e"};
    std::string dataDir;
};
