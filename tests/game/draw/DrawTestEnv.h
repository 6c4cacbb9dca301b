#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "../screens/ScreensTestEnv.h"
#include "Common/SoundMapping.h"
#include "Platform/JavaHost.h"
#include "core/NotificationCenter.h"
#include "jni/HostCallLog.h"
#include "jni/JavaVirtualMachine.h"
#include "jni/JniUtility.h"
#include "render/SpriteFrameCache.h"

// The drawing screen and the photo popup on the game's real content, with the player made and
// every sheet loaded as the loading screen would, and (when asked) a recording Java host that
// gives a picture path in the test's own folder.
class DrawTest : public ScreensTest {
protected:
    static constexpr const char* kRecording = "org/pomerle/test/RecordingHost";

    void SetUp() override {
        ScreensTest::SetUp();
        loadGameSheets();
        EntityMgr::getInstance()->createPlayer();
        picturesDir = tempDir + "/Pictures";
        std::filesystem::create_directories(picturesDir);
    }

    void TearDown() override {
        scene->removeAllChildrenWithCleanup(true);
        if (javaHost || noJava) {
            KelJni::destroyInstance();
            KelJni::setHostClassForTesting(nullptr);
            eng::JniUtility::setJavaVM(eng::JavaVirtualMachine::get());
        }
        eng::NotificationCenter::destroyInstance();
        eng::SpriteFrameCache::destroyInstance();
        ScreensTest::TearDown();
    }

    std::string fixtureRoot() const override { return POMERLE_BINARY_DIR "/Resources"; }

    // The recording host answers "can save" and gives `path` (nullptr: none) for the picture.
    void useJavaHost(bool canSave, const char* path) {
        if (!javaHost) {
            ASSERT_TRUE(JavaHost::start(std::string(POMERLE_TEST_HOST_JAR) + ":" + POMERLE_HOST_JAR, true));
            ASSERT_TRUE(JavaHost::bindNatives(kRecording));
            KelJni::setHostClassForTesting(kRecording);
            javaHost = true;
        }
        eng::JniStaticMethod m;
        ASSERT_TRUE(eng::JniUtility::findStaticMethod(m, kRecording, "answer", "(ZZZLjava/lang/String;I)V"));
        jstring text = path ? eng::JniUtility::newString(m.env, path) : nullptr;
        m.env->CallStaticVoidMethod(m.classRef, m.method, static_cast<jboolean>(canSave), JNI_FALSE,
                                    JNI_FALSE, text, 0);
        if (text)
            m.env->DeleteLocalRef(text);
    }

    // No Java VM at all, as with --no-java: the bridge takes its fallbacks.
    void withoutJava() {
        eng::JniUtility::setJavaVM(nullptr);
        noJava = true;
    }

    // The arguments of every call of a host method so far.
    static std::vector<std::string> hostCalls(const std::string& method) {
        std::vector<std::string> found;
        for (const eng::HostCall& call : eng::HostCallLog::calls()) {
            if (call.method == method)
                found.push_back(call.arguments.empty() ? "" : call.arguments[0]);
        }
        return found;
    }

    std::vector<std::string> pictures() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(picturesDir))
            names.push_back(entry.path().string());
        return names;
    }

    bool effectPlayed(RES_SOUND_ID id) const {
        for (const auto& call : recorder->calls()) {
            if (call.op == "playEffect" &&
                call.path.find(SoundMapping::getSoundPath(id)) != std::string::npos)
                return true;
        }
        return false;
    }

    // Counts the notifications of a name posted while alive.
    struct Posted {
        explicit Posted(const char* name) : name(name) {
            eng::NotificationCenter::getInstance()->addObserver(
                this, [this](eng::Ref*) { ++count; }, name);
        }
        ~Posted() { eng::NotificationCenter::getInstance()->removeAllObservers(this); }
        std::string name;
        int count = 0;
    };

    std::string picturesDir;
    bool javaHost = false;
    bool noJava = false;
};
