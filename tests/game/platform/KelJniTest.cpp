#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/JavaHost.h"
#include "Platform/KelJni.h"
#include "core/AutoreleasePool.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/NotificationCenter.h"
#include "core/RefString.h"
#include "core/Scene.h"
#include "core/Scheduler.h"
#include "jni/HostCallLog.h"
#include "jni/HostResponder.h"
#include "jni/JavaVirtualMachine.h"
#include "jni/JniUtility.h"
#include "render/LayerColor.h"

namespace {

// Slash-separated names are the form JNI class lookup takes; the direct lookups here and the
// bridge's test override share them.
constexpr const char* kRecording = "org/pomerle/test/RecordingHost";
constexpr const char* kBare = "org/pomerle/test/BareHost";

// The recording host's side: its log of calls and its answers.
class RecordingHost {
public:
    // Each entry is the host method's name followed by its arguments, joined with bars, such as
    // "showNativeAd|1|2|3|4". Taking the entries must also empty the Java log, because tests
    // compare each result with just the calls made since the last take.
    static std::vector<std::string> takeCalls() {
        std::vector<std::string> calls;
        eng::JniStaticMethod m;
        if (!eng::JniUtility::findStaticMethod(m, kRecording, "takeCalls", "()[Ljava/lang/String;")) {
            return calls;
        }
        auto array = static_cast<jobjectArray>(m.env->CallStaticObjectMethod(m.classRef, m.method));
        // A null array ends the loop at its first check, so the result is then an empty list.
        for (jsize i = 0; array && i < m.env->GetArrayLength(array); ++i) {
            auto text = static_cast<jstring>(m.env->GetObjectArrayElement(array, i));
            calls.push_back(eng::JniUtility::toUtf8(m.env, text));
            // Every element fetched is a new local reference; releasing it inside the loop keeps
            // the number held constant however long the log is.
            m.env->DeleteLocalRef(text);
        }
        m.env->DeleteLocalRef(array);
        return calls;
    }

    static void answer(bool canSave, bool nativeAd, bool video, const char* path, int videoResult) {
        eng::JniStaticMethod m;
        ASSERT_TRUE(eng::JniUtility::findStaticMethod(m, kRecording, "answer", "(ZZZLjava/lang/String;I)V"));
        jstring text = path ? eng::JniUtility::newString(m.env, path) : nullptr;
        m.env->CallStaticVoidMethod(m.classRef, m.method, static_cast<jboolean>(canSave),
                                    static_cast<jboolean>(nativeAd), static_cast<jboolean>(video), text,
                                    static_cast<jint>(videoResult));
        if (text)
            m.env->DeleteLocalRef(text);
    }

    // The host reports a video's result from a thread of its own. A test that starts a video waits
    // here first, or its checks and the teardown would race with that report.
    static void awaitReporter() {
        eng::JniStaticMethod m;
        ASSERT_TRUE(eng::JniUtility::findStaticMethod(m, kRecording, "awaitReporter", "()V"));
        m.env->CallStaticVoidMethod(m.classRef, m.method);
    }

    // The vector takes its length from the Java array before the copy, so the region read fits
    // exactly. An empty result means the method was not found, which differs from two zeros.
    static std::vector<float> designSize() {
        eng::JniStaticMethod m;
        std::vector<float> size;
        if (eng::JniUtility::findStaticMethod(m, kRecording, "designSize", "()[F")) {
            auto array = static_cast<jfloatArray>(m.env->CallStaticObjectMethod(m.classRef, m.method));
            size.resize(static_cast<std::size_t>(m.env->GetArrayLength(array)));
            m.env->GetFloatArrayRegion(array, 0, static_cast<jsize>(size.size()), size.data());
            m.env->DeleteLocalRef(array);
        }
        return size;
    }
};

// The desktop host writes pictures to the user's pictures folder: point it into the
// build tree before any test starts the VM (which reads its environment once).
const std::string kPictures = std::string(POMERLE_BINARY_DIR) + "/test-pictures";
// Initialisers in one file run in order of declaration, so kPictures is already built when it is
// read here. The bool gives the call a place to run before main and lets SetUp check that it
// succeeded; the 1 replaces a value already in the environment.
const bool picturesRedirected = setenv("XDG_PICTURES_DIR", kPictures.c_str(), 1) == 0;

class KelJniTest : public ::testing::Test {
protected:
    // The VM must be up before natives can be bound to a class in it, and the host class is set
    // before a test first uses the bridge. Both call logs are emptied last, so nothing from the
    // setup or an earlier test is counted.
    void SetUp() override {
        ASSERT_TRUE(picturesRedirected);
        ASSERT_TRUE(JavaHost::start(std::string(POMERLE_TEST_HOST_JAR) + ":" + POMERLE_HOST_JAR, true));
        ASSERT_TRUE(JavaHost::bindNatives(kRecording));
        KelJni::setHostClassForTesting(kRecording);
        // The starting answers are no saving, no native ad, a video available and result 0, which
        // the bridge treats as watched.
        RecordingHost::answer(false, false, true, "/pictures/a.png", 0);
        RecordingHost::takeCalls();
        eng::HostCallLog::clear();
    }

    // The bridge goes before the director and its scenes, the order used at shutdown as well. The
    // VM is set again because a test may have replaced it with null.
    void TearDown() override {
        KelJni::destroyInstance();
        KelJni::setHostClassForTesting(nullptr);
        eng::JniUtility::setJavaVM(eng::JavaVirtualMachine::get());
        eng::Director::reset();
        eng::NotificationCenter::destroyInstance();
        eng::AutoreleasePool::current().drain();
    }

    // Asking for the instance creates it when there is none, so a test that checks whether the
    // bridge is gone must use hasInstance instead.
    static KelJni* bridge() { return KelJni::getInstance(); }
    static eng::Scheduler* scheduler() { return eng::Director::getInstance()->getScheduler(); }
    // The half step absorbs rounding in the running sum. For 0.3 seconds in steps of 0.05 the loop
    // runs six frames, whether the sum ends slightly below or slightly above 0.3.
    static void seconds(float total, float step) {
        for (float t = 0.0f; t + step * 0.5f < total; t += step) {
            eng::Director::getInstance()->mainLoop(step);
        }
    }
    static eng::Scene* runScene() {
        eng::Scene* scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        return scene;
    }
};

TEST_F(KelJniTest, EveryHostMethodByNameSignatureAndArgumentOrder) {
    char picture[] = "/pictures/Pomerle-1.png";
    struct Case {
        const char* signature;
        std::function<void()> call;
        std::string recorded;
    };
    const Case cases[] = {
        {"()V", [] { bridge()->share(); }, "share"},
        {"()V", [] { bridge()->comment(); }, "comment"},
        {"()V", [] { bridge()->showParentsMail(); }, "showParentsMail"},
        {"()V", [] { bridge()->ExitGame(); }, "ExitGame"},
        {"()Z", [] { bridge()->checkCanSaveImg(); }, "checkCanSaveImg"},
        {"()Ljava/lang/String;", [] { bridge()->getCaptureImgPath(); }, "getCaptureImgPath"},
        {"(Ljava/lang/String;)V", [&] { bridge()->FlushCapturePicture(picture); },
         "flushCameraEnviroment|/pictures/Pomerle-1.png"},
        {"(Ljava/lang/String;)V", [&] { bridge()->shareToEmail(picture); },
         "sendEmail|/pictures/Pomerle-1.png"},
        {"(Ljava/lang/String;)V", [] { bridge()->showAndordTestLog("a line"); }, "showAndordTestLog|a line"},
        {"()V", [] { bridge()->showBannerAD(); }, "showBannerAD"},
        {"()V", [] { bridge()->hideBannerAD(); }, "hideBannerAD"},
        {"()Z", [] { bridge()->HaveNativeAd(); }, "hasNaiveAd"},
        {"(IIII)V", [] { EXPECT_EQ(bridge()->ShowNativeAdWithRect(1, 2, 3, 4), 0); }, "showNativeAd|1|2|3|4"},
        {"()V", [] { bridge()->HideNativeAd(); }, "hideNativeAd"},
        {"()Z", [] { bridge()->canPlayVideo(); }, "hasVideoAd"},
        {"(Ljava/lang/String;)V", [] { bridge()->playVideo("coins"); }, "playVideo|coins"},
        {"()V",
         [] {
             for (int i = 0; i < 120; ++i) scheduler()->update(1.0f);
             bridge()->showPopAD();
         },
         "showInterstitialAd"},
    };
    for (const Case& c : cases) {
        c.call();
        EXPECT_EQ(RecordingHost::takeCalls(), std::vector<std::string>{c.recorded}) << c.recorded;
        ASSERT_FALSE(eng::HostCallLog::calls().empty());
        const eng::HostCall& logged = eng::HostCallLog::calls().back();
        EXPECT_EQ(logged.signature, c.signature) << c.recorded;
        EXPECT_TRUE(logged.reachedHost) << c.recorded;
    }
    RecordingHost::awaitReporter();
}

// The request to end takes effect in the next scheduler update and not inside the call, so the
// rest of the current frame still runs with the loop alive.
TEST_F(KelJniTest, ExitGameEndsTheFrameLoopAtTheNextUpdate) {
    bridge()->ExitGame();
    EXPECT_FALSE(eng::Director::getInstance()->isEndRequested());
    scheduler()->update(1.0f / 60.0f);
    EXPECT_TRUE(eng::Director::getInstance()->isEndRequested());
}

// The method was found and entered, so reachedHost is true, while threw records that it did not
// finish. No end is requested even after an update, which leaves the log as the launcher's sign
// that it has to act.
TEST_F(KelJniTest, AnExitGameThatThrowsIsRecordedAsFailedSoTheLauncherCanEndTheLoop) {
    eng::JniStaticMethod m;
    ASSERT_TRUE(eng::JniUtility::findStaticMethod(m, kRecording, "failExit", "(Z)V"));
    m.env->CallStaticVoidMethod(m.classRef, m.method, JNI_TRUE);
    bridge()->ExitGame();
    // The failure is switched off before any check, so a failing assertion cannot leave it on for
    // later tests.
    m.env->CallStaticVoidMethod(m.classRef, m.method, JNI_FALSE);
    ASSERT_FALSE(eng::HostCallLog::calls().empty());
    const eng::HostCall& call = eng::HostCallLog::calls().back();
    EXPECT_EQ(call.method, "ExitGame");
    EXPECT_TRUE(call.reachedHost);
    EXPECT_TRUE(call.threw);
    scheduler()->update(1.0f / 60.0f);
    EXPECT_FALSE(eng::Director::getInstance()->isEndRequested());
}

TEST_F(KelJniTest, HostAnswersAndTextConversion) {
    RecordingHost::answer(false, false, true, nullptr, 0);
    EXPECT_FALSE(bridge()->checkCanSaveImg());
    EXPECT_FALSE(bridge()->HaveNativeAd());
    EXPECT_TRUE(bridge()->canPlayVideo());
    EXPECT_EQ(bridge()->getCaptureImgPath(), "");  // null from the host
    RecordingHost::answer(true, true, false, "", 0);
    EXPECT_TRUE(bridge()->checkCanSaveImg());
    EXPECT_TRUE(bridge()->HaveNativeAd());
    EXPECT_FALSE(bridge()->canPlayVideo());
    EXPECT_EQ(bridge()->getCaptureImgPath(), "");
    const char* unusual = "/home/Zo\xC3\xAB/Bilder/\xE6\x97\xA5 \xF0\x9F\x98\x80.png";
    RecordingHost::answer(true, true, false, unusual, 0);
    EXPECT_EQ(bridge()->getCaptureImgPath(), unusual);
    RecordingHost::takeCalls();

    // Paths travel to the host intact; a null path arrives as an empty string, never as null.
    std::string path = unusual;
    bridge()->FlushCapturePicture(path.data());
    bridge()->shareToEmail(nullptr);
    char empty[] = "";
    bridge()->shareToEmail(empty);
    EXPECT_EQ(RecordingHost::takeCalls(),
              (std::vector<std::string>{std::string("flushCameraEnviroment|") + unusual, "sendEmail|",
                                        "sendEmail|"}));
}

// With no usable answer the bridge says yes to saving and to a native ad, no to a video, and gives
// an empty path. Both rounds expect the same, so callers need not know whether the method or the
// whole VM is absent.
TEST_F(KelJniTest, FallbacksWhenTheHostLacksTheMethodsOrThereIsNoVm) {
    for (const bool withVm : {true, false}) {
        KelJni::setHostClassForTesting(kBare);
        if (!withVm) {
            eng::JniUtility::setJavaVM(nullptr);
        }
        EXPECT_TRUE(bridge()->checkCanSaveImg());  // BareHost's has the wrong signature
        EXPECT_TRUE(bridge()->HaveNativeAd());
        EXPECT_FALSE(bridge()->canPlayVideo());
        EXPECT_EQ(bridge()->getCaptureImgPath(), "");
        bridge()->share();
        bridge()->playVideo("k");
        EXPECT_EQ(bridge()->ShowNativeAdWithRect(0, 0, 10, 10), 0);
        for (const eng::HostCall& call : eng::HostCallLog::calls()) {
            EXPECT_FALSE(call.reachedHost) << call.method;
        }
        // An attempt is logged even when it cannot reach the host, which is why the count is one
        // here although reachedHost is false.
        EXPECT_EQ(eng::HostCallLog::count("share"), 1u);
        eng::HostCallLog::clear();
        // The VM is restored and the bridge destroyed at the end of each round, so the next one
        // starts with a new bridge and an empty log.
        eng::JniUtility::setJavaVM(eng::JavaVirtualMachine::get());
        KelJni::destroyInstance();
    }
    KelJni::setHostClassForTesting(kRecording);
    EXPECT_TRUE(RecordingHost::takeCalls().empty());
}

// A host outside the VM (the browser page's) answers in place of the Java host, by method name.
class PageLikeHost : public eng::HostResponder {
public:
    bool answer(const eng::HostCall& call, std::string& result) override {
        asked.push_back(call.method + "|" + call.signature +
                        (call.arguments.empty() ? "" : "|" + call.arguments[0]));
        if (call.method == "checkCanSaveImg" || call.method == "hasNaiveAd")
            result = "false";
        else if (call.method == "getCaptureImgPath")
            result = "/data/photo.png";
        else if (call.method != "share" && call.method != "sendEmail")
            return false;
        return true;
    }
    std::vector<std::string> asked;
};

TEST_F(KelJniTest, AResponderAnswersInPlaceOfTheVmAndWhatItLacksTakesTheFallback) {
    PageLikeHost page;
    eng::HostResponder::install(&page);
    EXPECT_FALSE(bridge()->checkCanSaveImg());
    EXPECT_FALSE(bridge()->HaveNativeAd());
    EXPECT_EQ(bridge()->getCaptureImgPath(), "/data/photo.png");
    EXPECT_FALSE(bridge()->canPlayVideo());  // lacked: the fallback
    char path[] = "/data/photo.png";
    bridge()->shareToEmail(path);
    bridge()->share();
    eng::HostResponder::install(nullptr);

    EXPECT_TRUE(RecordingHost::takeCalls().empty());  // nothing reached the Java host
    EXPECT_EQ(page.asked,
              (std::vector<std::string>{"checkCanSaveImg|()Z", "hasNaiveAd|()Z",
                                        "getCaptureImgPath|()Ljava/lang/String;", "hasVideoAd|()Z",
                                        "sendEmail|(Ljava/lang/String;)V|/data/photo.png", "share|()V"}));
    std::vector<bool> reached;
    for (const eng::HostCall& call : eng::HostCallLog::calls()) reached.push_back(call.reachedHost);
    EXPECT_EQ(reached, (std::vector<bool>{true, true, true, false, true, true}));
}

// The first request needs 120 seconds and each later one 180 since the last. Both limits are tried
// one tick early and then exactly: 119 is refused and 120 passes, 179 is refused and 180 passes.
TEST_F(KelJniTest, InterstitialPacing) {
    bridge();  // the timer starts with the bridge
    auto ticks = [](int n) {
        for (int i = 0; i < n; ++i) scheduler()->update(1.0f);
    };
    auto requests = [] { return eng::HostCallLog::count("showInterstitialAd"); };
    ticks(119);
    bridge()->showPopAD();
    EXPECT_EQ(requests(), 0u);
    // One more second is enough, which shows that the refused call at 119 did not restart the
    // wait.
    ticks(1);
    bridge()->showPopAD();
    EXPECT_EQ(requests(), 1u);
    bridge()->showPopAD();
    EXPECT_EQ(requests(), 1u);
    ticks(179);
    bridge()->showPopAD();
    EXPECT_EQ(requests(), 1u);
    ticks(1);
    bridge()->showPopAD();
    EXPECT_EQ(requests(), 2u);
    // Ten idle minutes bank no more than one request.
    ticks(600);
    // The counter stops at the cap instead of reaching 600, so of the two calls that follow the
    // first uses up the wait and the second is refused.
    EXPECT_FLOAT_EQ(bridge()->getSecondsSinceInterstitial(), KelJni::INTERSTITIAL_CAP);
    bridge()->showPopAD();
    bridge()->showPopAD();
    EXPECT_EQ(requests(), 3u);
    // A host without the method still restarts the wait.
    KelJni::setHostClassForTesting(kBare);
    ticks(180);
    bridge()->showPopAD();
    // The log counts attempts, so the try on the bare host raises the total from three to four.
    // The call 100 seconds later is refused and leaves it there.
    EXPECT_FLOAT_EQ(bridge()->getSecondsSinceInterstitial(), 0.0f);
    ticks(100);
    bridge()->showPopAD();
    EXPECT_EQ(requests(), 4u);
}

// The host is asked within the call, but the black layer behind the ad comes from a delayed
// callback. It is therefore null right after the call and present 0.1 seconds later. The arguments
// are x, y, width and height: 0, 100, 640, 200 gives position (0, 100) and size 640 by 200.
TEST_F(KelJniTest, NativeAdBackgroundOnARunningScene) {
    eng::Scene* scene = runScene();
    const std::size_t before = scene->getChildrenCount();
    bridge()->ShowNativeAdWithRect(0, 100, 640, 200);
    EXPECT_EQ(RecordingHost::takeCalls(), std::vector<std::string>{"showNativeAd|0|100|640|200"});
    EXPECT_EQ(bridge()->getBackgroundLayer(), nullptr);
    seconds(0.1f, 0.05f);
    eng::LayerColor* layer = bridge()->getBackgroundLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParent(), scene);
    EXPECT_EQ(layer->getLocalZOrder(), 9999);
    EXPECT_EQ(layer->getContentSize(), eng::Size(640, 200));
    EXPECT_EQ(layer->getPosition(), eng::Vec2(0, 100));
    EXPECT_EQ(layer->getColor(), eng::Color3B(0, 0, 0));
    EXPECT_EQ(layer->getOpacity(), 255);

    // One background at a time; the host is asked again.
    bridge()->ShowNativeAdWithRect(10, 10, 50, 50);
    // This is twice the time the first layer needed, so a second one would have appeared by now.
    seconds(0.2f, 0.05f);
    EXPECT_EQ(RecordingHost::takeCalls(), std::vector<std::string>{"showNativeAd|10|10|50|50"});
    EXPECT_EQ(bridge()->getBackgroundLayer(), layer);
    EXPECT_EQ(scene->getChildrenCount(), before + 1);

    // Hidden, it stays in its scene but is forgotten.
    bridge()->HideNativeAd();
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(layer->getParent(), scene);
    EXPECT_EQ(bridge()->getBackgroundLayer(), nullptr);
    EXPECT_EQ(RecordingHost::takeCalls(), std::vector<std::string>{"hideNativeAd"});
    bridge()->HideNativeAd();  // with no background the host is still asked
    EXPECT_EQ(RecordingHost::takeCalls(), std::vector<std::string>{"hideNativeAd"});
}

// When the scene is destroyed its layer goes too, and the bridge has to drop its pointer or it
// would be left pointing at freed memory.
TEST_F(KelJniTest, BackgroundGoesWithItsSceneAndNeverRebuildsTheBridge) {
    runScene();
    bridge()->ShowNativeAdWithRect(0, 0, 100, 100);
    seconds(0.1f, 0.05f);
    ASSERT_NE(bridge()->getBackgroundLayer(), nullptr);
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    seconds(0.05f, 0.05f);
    EXPECT_EQ(bridge()->getBackgroundLayer(), nullptr);

    // At shutdown the bridge goes before the scenes: their layers must not bring it back.
    bridge()->ShowNativeAdWithRect(0, 0, 100, 100);
    seconds(0.1f, 0.05f);
    ASSERT_NE(bridge()->getBackgroundLayer(), nullptr);
    KelJni::destroyInstance();
    eng::Director::reset();
    // hasInstance does not create a bridge, so this check cannot itself bring back what it looks
    // for.
    EXPECT_FALSE(KelJni::hasInstance());
}

// The delayed callback is still pending when the bridge goes. Running 0.3 seconds passes the
// moment it was due, and a callback that asked for the instance then would have created a new
// bridge.
TEST_F(KelJniTest, ABackgroundStillOnItsWayDoesNotRebuildADestroyedBridge) {
    runScene();
    bridge()->ShowNativeAdWithRect(0, 0, 100, 100);
    KelJni::destroyInstance();
    seconds(0.3f, 0.05f);
    EXPECT_FALSE(KelJni::hasInstance());
}

TEST_F(KelJniTest, HidingBeforeTheBackgroundArrivesCancelsIt) {
    eng::Scene* scene = runScene();
    const std::size_t before = scene->getChildrenCount();
    bridge()->ShowNativeAdWithRect(0, 0, 100, 100);
    bridge()->HideNativeAd();
    seconds(0.3f, 0.05f);
    EXPECT_EQ(bridge()->getBackgroundLayer(), nullptr);
    // The bridge's pointer alone would not reveal a layer that was added and then forgotten, so
    // the scene's children are counted too.
    EXPECT_EQ(scene->getChildrenCount(), before);
}

TEST_F(KelJniTest, WithoutASceneTheBackgroundIsTriedFourTimes) {
    bridge()->ShowNativeAdWithRect(0, 0, 100, 100);  // the first attempt
    // Twenty updates of 0.05 seconds make one second, long enough for all the attempts to run out.
    for (int i = 0; i < 20; ++i) scheduler()->update(0.05f);
    EXPECT_EQ(bridge()->getBackgroundRetryCount(), 4);  // three retries, then the fourth gives up
    // Once it gives up, the callback must be unscheduled, or it would go on firing for as long as
    // the bridge lives.
    EXPECT_FALSE(scheduler()->isScheduled(ENG_SCHEDULE_SELECTOR(KelJni::delayShowBg), bridge()));
    EXPECT_EQ(bridge()->getBackgroundLayer(), nullptr);

    // A scene that comes up between attempts gets the background.
    bridge()->ShowNativeAdWithRect(0, 0, 100, 100);
    scheduler()->update(0.1f);
    // The count is 1 and not 5, so a new request starts counting from zero.
    EXPECT_EQ(bridge()->getBackgroundRetryCount(), 1);
    runScene();
    seconds(0.3f, 0.05f);
    EXPECT_NE(bridge()->getBackgroundLayer(), nullptr);
    // The attempt that finds the scene is counted as well, taking 1 to 2, and success stops
    // further attempts during the remaining time.
    EXPECT_EQ(bridge()->getBackgroundRetryCount(), 2);
}

struct VideoObserver : eng::Ref {
    std::vector<std::string> keys;
    void onFinish(eng::Ref* object) {
        auto* key = dynamic_cast<eng::RefString*>(object);
        keys.push_back(key ? key->getString() : "<none>");
    }
};

TEST_F(KelJniTest, WatchedVideoReachesTheMainThreadAtTheNextUpdate) {
    runScene();
    VideoObserver observer;
    eng::NotificationCenter::getInstance()->addObserver(&observer, &VideoObserver::onFinish,
                                                        "ENotify_Finish_WatchVideo");
    RecordingHost::answer(false, false, true, nullptr, 0);
    bridge()->playVideo("coins \xE2\x98\x85");
    // Starting a video stops the director's animation, so the test updates the scheduler directly
    // from here on.
    EXPECT_FALSE(eng::Director::getInstance()->isAnimating());
    RecordingHost::awaitReporter();  // the host's thread has called watchVideoComplete
    // The report has arrived on the host's thread, but observers must not run there; the key waits
    // until the main thread's next update.
    EXPECT_TRUE(observer.keys.empty());
    scheduler()->update(1.0f / 60.0f);
    EXPECT_EQ(observer.keys, std::vector<std::string>{"coins \xE2\x98\x85"});
    // The observer lives on the stack and the centre outlives it until TearDown, so it has to be
    // removed before the test returns.
    eng::NotificationCenter::getInstance()->removeAllObservers(&observer);
}

TEST_F(KelJniTest, VideoResultCallPostsTheKeyOnlyForAWatchedVideo) {
    VideoObserver observer;
    eng::NotificationCenter::getInstance()->addObserver(&observer, &VideoObserver::onFinish,
                                                        "ENotify_Finish_WatchVideo");
    // Called directly, the result is posted before the call returns, with no update needed. A null
    // key reaches observers as an empty string.
    bridge()->videoResultCall("k", 0);
    bridge()->videoResultCall(nullptr, 0);
    EXPECT_EQ(observer.keys, (std::vector<std::string>{"k", ""}));
    eng::NotificationCenter::getInstance()->removeAllObservers(&observer);
}

TEST_F(KelJniTest, TimeStampAndDesignSize) {
    std::tm local{};
    // The year counts from 1900 and the month from 0, so 2 means March. Single digits are padded
    // with a zero, giving 2024, 03, 05, 07, 08 and 09 in a row.
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 7;
    local.tm_min = 8;
    local.tm_sec = 9;
    EXPECT_EQ(KelJni::formatTimeStamp(local), "20240305070809");
    const std::string now = bridge()->getcurrTime();
    // The current time cannot be predicted, so only the form is checked: fourteen characters, all
    // digits.
    EXPECT_EQ(now.size(), 14u);
    EXPECT_EQ(now.find_first_not_of("0123456789"), std::string::npos) << now;

    EXPECT_EQ(RecordingHost::designSize(), (std::vector<float>{0.0f, 0.0f}));  // no view yet
    eng::GLView* view = eng::GLView::create(eng::Size(1080, 1920));
    // The design width is fixed at 640 and the height follows the view's shape: 640 * 1920 / 1080
    // is about 1137.7778.
    view->setDesignResolutionSize(640.0f, 640.0f * 1920.0f / 1080.0f, eng::ResolutionPolicy::ExactFit);
    eng::Director::getInstance()->setOpenGLView(view);
    const std::vector<float> size = RecordingHost::designSize();
    ASSERT_EQ(size.size(), 2u);
    EXPECT_FLOAT_EQ(size[0], 640.0f);
    EXPECT_NEAR(size[1], 1137.7778f, 0.001f);
}

// A null class name returns the bridge to its default host, so this test runs the desktop one for
// real and has to delete the files it makes.
TEST_F(KelJniTest, TheDesktopHostMeetsTheContract) {
    KelJni::setHostClassForTesting(nullptr);
    EXPECT_FALSE(bridge()->HaveNativeAd());  // no advertisements on the desktop
    EXPECT_FALSE(bridge()->canPlayVideo());
    EXPECT_TRUE(bridge()->checkCanSaveImg());
    std::string path = bridge()->getCaptureImgPath();
    const std::string folder = kPictures + "/Pomerle/Pomerle-";
    ASSERT_EQ(path.compare(0, folder.size(), folder), 0) << path;
    ASSERT_EQ(path.substr(path.size() - 4), ".png");
    // Creating the file takes the name, so the next request has to come up with a different one.
    std::ofstream(path, std::ios::binary) << "picture";
    EXPECT_NE(bridge()->getCaptureImgPath(), path);  // never an existing file

    // E-mail leaves a ready message next to the picture; headless, nothing opens.
    bridge()->shareToEmail(path.data());
    // The message has the picture's name with the last four characters, ".png", replaced by
    // ".eml".
    std::ifstream message(path.substr(0, path.size() - 4) + ".eml");
    std::stringstream text;
    text << message.rdbuf();
    EXPECT_NE(text.str().find("Content-Type: image/png"), std::string::npos);
    std::remove((path.substr(0, path.size() - 4) + ".eml").c_str());
    std::remove(path.c_str());

    bridge()->FlushCapturePicture(path.data());
    bridge()->share();
    bridge()->comment();
    bridge()->showParentsMail();
    bridge()->showAndordTestLog("from the test");
    bridge()->showBannerAD();
    bridge()->hideBannerAD();
    bridge()->ShowNativeAdWithRect(0, 0, 1, 1);
    bridge()->HideNativeAd();
    bridge()->playVideo("k");
    for (int i = 0; i < 120; ++i) scheduler()->update(1.0f);
    bridge()->showPopAD();
    bridge()->ExitGame();
    scheduler()->update(1.0f / 60.0f);
    EXPECT_TRUE(eng::Director::getInstance()->isEndRequested());
    // Six calls come from the questions, the two path requests and the e-mail, ten from the run
    // from FlushCapturePicture to playVideo, and two from showPopAD and ExitGame, making eighteen.
    EXPECT_EQ(eng::HostCallLog::calls().size(), 18u);
    for (const eng::HostCall& call : eng::HostCallLog::calls()) {
        EXPECT_TRUE(call.reachedHost) << call.method << call.signature;
    }
}

// The gate's own checks, in the host's package: "" when all hold, else the first fault.
std::string gateCheck(const char* name) {
    eng::JniStaticMethod check;
    if (!eng::JniUtility::findStaticMethod(check, "org/pomerle/host/GateCheck", name, "()Ljava/lang/String;"))
        return std::string("no GateCheck.") + name;
    auto problem = static_cast<jstring>(check.env->CallStaticObjectMethod(check.classRef, check.method));
    std::string text = eng::JniUtility::toUtf8(check.env, problem);
    check.env->DeleteLocalRef(problem);
    return text;
}

TEST_F(KelJniTest, TheGrownUpsQuestionIsATwoDigitSumPassedOnlyByItsAnswer) {
    EXPECT_EQ(gateCheck("checkQuestions"), "");
}

TEST_F(KelJniTest, TheGateCardHearsOneAnswerAndSaysGentlyWhenItIsWrong) {
    EXPECT_EQ(gateCheck("checkCard"), "");
}

TEST_F(KelJniTest, AChildTappingTheGateAtRandomPassesAboutOnceInAHundredOpenings) {
    EXPECT_EQ(gateCheck("checkRandomTaps"), "");
}

TEST_F(KelJniTest, ALinkThatCannotBeOpenedTellsTheGrownUpItsAddress) {
    EXPECT_EQ(gateCheck("checkUnopenableLinks"), "");
}

}  // namespace
