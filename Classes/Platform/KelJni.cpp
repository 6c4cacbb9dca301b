#include "Platform/KelJni.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "GUI/MessageBox.h"
#include "GUI/UIManager.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/RefString.h"
#include "core/Scene.h"
#include "core/Scheduler.h"
#include "jni/HostCallLog.h"
#include "jni/HostResponder.h"
#include "jni/JniUtility.h"
#include "render/LayerColor.h"

namespace {

// Points at the caller's text instead of copying it, so a name set for testing must outlive the
// requests made with it.
const char* hostClass = KelJni::HOST_ACTIVITY_CLASS;

// Names the one-shot on the scene, so that HideNativeAd can cancel it by the same key.
constexpr const char* kBackgroundKey = "add_white_rectangle_key";
constexpr float kBackgroundDelay = 0.1f;
constexpr int kBackgroundRetries = 3;
constexpr int kBackgroundZOrder = 9999;

// One request of the host: recorded in the call log, then made when the host has
// the method. Local references made for it are freed when it returns, since the
// main thread never returns to a Java frame that would free them.
class HostRequest {
public:
    // The chained text() and number() calls must follow the parameter order and types of the
    // signature, since JNI does not check the packed values against it.
    HostRequest(const char* method, const char* signature) {
        call_.method = method;
        call_.signature = signature;
    }

    // Keeps the bare pointer until the call is made, so the text must stay valid that long. A null
    // is logged as an empty string but passed on as null.
    HostRequest& text(const char* value) {
        texts_.push_back(value);
        kinds_.push_back(Kind::Text);
        call_.arguments.emplace_back(value ? value : "");
        return *this;
    }

    HostRequest& number(int value) {
        numbers_.push_back(value);
        kinds_.push_back(Kind::Number);
        call_.arguments.push_back(std::to_string(value));
        return *this;
    }

    void callVoid() {
        invoke([](JNIEnv* env, eng::JniStaticMethod& m, const jvalue* args) {
            env->CallStaticVoidMethodA(m.classRef, m.method, args);
        });
    }

    bool callBoolean(bool fallback) {
        bool result = fallback;
        invoke([&](JNIEnv* env, eng::JniStaticMethod& m, const jvalue* args) {
            const jboolean answer = env->CallStaticBooleanMethodA(m.classRef, m.method, args);
            if (!env->ExceptionCheck()) {
                result = answer != JNI_FALSE;
            }
        });
        if (answered_) {
            result = answer_ == "true";
        }
        return result;
    }

    std::string callString() {
        std::string result;
        invoke([&](JNIEnv* env, eng::JniStaticMethod& m, const jvalue* args) {
            auto answer = static_cast<jstring>(env->CallStaticObjectMethodA(m.classRef, m.method, args));
            if (!env->ExceptionCheck()) {
                result = eng::JniUtility::toUtf8(env, answer);
            }
        });
        if (answered_) {
            result = answer_;
        }
        return result;
    }

private:
    enum class Kind { Text, Number };

    template <typename Call>
    void invoke(Call&& call) {
        if (eng::HostResponder* responder = eng::HostResponder::installed()) {
            answered_ = call_.reachedHost = responder->answer(call_, answer_);
            eng::HostCallLog::record(std::move(call_));
            return;
        }
        eng::JniStaticMethod method;
        call_.reachedHost = eng::JniUtility::findStaticMethod(method, hostClass, call_.method.c_str(),
                                                              call_.signature.c_str());
        if (call_.reachedHost) {
            JNIEnv* env = method.env;
            if (env->PushLocalFrame(static_cast<jint>(kinds_.size()) + 8) == JNI_OK) {
                std::vector<jvalue> args(kinds_.size());
                std::size_t text = 0;
                std::size_t number = 0;
                for (std::size_t i = 0; i < kinds_.size(); ++i) {
                    if (kinds_[i] == Kind::Text) {
                        args[i].l = eng::JniUtility::newString(env, texts_[text++]);
                    } else {
                        args[i].i = numbers_[number++];
                    }
                }
                call(env, method, args.data());
                call_.threw = eng::JniUtility::clearException(env, call_.method.c_str());
                env->PopLocalFrame(nullptr);
            } else {
                eng::JniUtility::clearException(env, "making room for a host call");
            }
        }
        eng::HostCallLog::record(std::move(call_));
    }

    eng::HostCall call_;
    std::vector<Kind> kinds_;
    std::vector<const char*> texts_;
    std::vector<int> numbers_;
    // What a host responder said, when one answered.
    bool answered_ = false;
    std::string answer_;
};

// The opaque layer behind a native advertisement; it tells the bridge when it goes.
class NativeAdBackground : public eng::LayerColor {
public:
    // The layer comes back autoreleased, so it must be added to a parent to stay alive.
    static NativeAdBackground* create(float width, float height) {
        auto* layer = new NativeAdBackground();
        if (!layer->initWithColor(eng::Color4B(0, 0, 0, 255), width, height)) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

    ~NativeAdBackground() override {
        // The bridge may already be gone at shutdown; asking for it then would
        // build a new one.
        if (KelJni::hasInstance()) {
            KelJni::getInstance()->forgetBackgroundLayer(this);
        }
    }
};

eng::Scheduler* scheduler() {
    return eng::Director::getInstance()->getScheduler();
}

}  // namespace

KelJni::KelJni() {
    scheduler()->schedule(ENG_SCHEDULE_SELECTOR(KelJni::Tick), this, 1.0f, false);
}

KelJni::~KelJni() {
    if (eng::Director* director = eng::Director::existingInstance()) {
        director->getScheduler()->unscheduleAllForTarget(this);
    }
}

void KelJni::setHostClassForTesting(const char* className) {
    hostClass = className ? className : HOST_ACTIVITY_CLASS;
}

void KelJni::share() {
    HostRequest("share", "()V").callVoid();
}

void KelJni::comment() {
    HostRequest("comment", "()V").callVoid();
}

void KelJni::showParentsMail() {
    HostRequest("showParentsMail", "()V").callVoid();
}

void KelJni::ExitGame() {
    HostRequest("ExitGame", "()V").callVoid();
}

bool KelJni::checkCanSaveImg() {
    return HostRequest("checkCanSaveImg", "()Z").callBoolean(true);
}

std::string KelJni::getCaptureImgPath() {
    return HostRequest("getCaptureImgPath", "()Ljava/lang/String;").callString();
}

void KelJni::FlushCapturePicture(char* path) {
    HostRequest("flushCameraEnviroment", "(Ljava/lang/String;)V").text(path).callVoid();
}

void KelJni::shareToEmail(char* path) {
    HostRequest("sendEmail", "(Ljava/lang/String;)V").text(path).callVoid();
}

void KelJni::showAndordTestLog(const char* text) {
    HostRequest("showAndordTestLog", "(Ljava/lang/String;)V").text(text).callVoid();
}

void KelJni::showBannerAD() {
    HostRequest("showBannerAD", "()V").callVoid();
}

void KelJni::hideBannerAD() {
    HostRequest("hideBannerAD", "()V").callVoid();
}

// A request that comes too early is dropped, not queued. The counter restarts after each request
// made, whether or not the host had the method.
void KelJni::showPopAD() {
    if (secondsSinceInterstitial < INTERSTITIAL_GAP) {
        return;
    }
    HostRequest("showInterstitialAd", "()V").callVoid();
    secondsSinceInterstitial = 0.0f;
}

void KelJni::Tick(float dt) {
    secondsSinceInterstitial = std::min(secondsSinceInterstitial + dt, INTERSTITIAL_CAP);
}

bool KelJni::HaveNativeAd() {
    return HostRequest("hasNaiveAd", "()Z").callBoolean(true);
}

// Resetting the count gives each new advertisement its full set of retries. The result is always 0
// and says nothing about success.
int KelJni::ShowNativeAdWithRect(int x, int y, int w, int h) {
    backgroundRetryCount = 0;
    addNativeAdShowBg(x, y, w, h);
    HostRequest("showNativeAd", "(IIII)V").number(x).number(y).number(w).number(h).callVoid();
    return 0;
}

void KelJni::addNativeAdShowBg(int x, int y, int w, int h) {
    nativeAdX = x;
    nativeAdY = y;
    nativeAdWidth = w;
    nativeAdHeight = h;
    if (backgroundLayer != nullptr) {
        return;
    }
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        scheduler()->schedule(ENG_SCHEDULE_SELECTOR(KelJni::delayShowBg), this, 0.0f, 0, kBackgroundDelay,
                              false);
        return;
    }
    // The scene owns the one-shot: it is dropped if the scene goes first. A bridge destroyed
    // meanwhile (at shutdown) is not brought back by it.
    scene->scheduleOnce(
        [scene, x, y, w, h](float) {
            if (!KelJni::hasInstance()) {
                return;
            }
            NativeAdBackground* layer =
                NativeAdBackground::create(static_cast<float>(w), static_cast<float>(h));
            if (layer == nullptr) {
                return;
            }
            KelJni::getInstance()->backgroundLayer = layer;
            scene->addChild(layer);
            layer->setLocalZOrder(kBackgroundZOrder);
            layer->setPosition(
                scene->convertToNodeSpace(eng::Vec2(static_cast<float>(x), static_cast<float>(y))));
        },
        kBackgroundDelay, kBackgroundKey);
}

void KelJni::delayShowBg(float dt) {
    // This one-shot is still registered while it runs; unscheduling it first lets
    // the retry below schedule a fresh one instead of being merged into it.
    scheduler()->unschedule(ENG_SCHEDULE_SELECTOR(KelJni::delayShowBg), this);
    // With a limit of 3, firings that find 0, 1 or 2 look for a scene again; the one that finds 3
    // gives up. Including the first attempt, that makes four looks, about 0.1 seconds apart.
    const int previous = backgroundRetryCount;
    backgroundRetryCount = previous + 1;
    if (previous < kBackgroundRetries) {
        addNativeAdShowBg(nativeAdX, nativeAdY, nativeAdWidth, nativeAdHeight);
    }
}

void KelJni::HideNativeAd() {
    // A background still on its way would otherwise appear after the advertisement
    // is gone and cover the screen.
    scheduler()->unschedule(ENG_SCHEDULE_SELECTOR(KelJni::delayShowBg), this);
    if (eng::Scene* scene = eng::Director::getInstance()->getRunningScene()) {
        scene->unschedule(kBackgroundKey);
    }
    // The layer is hidden but stays a child of its scene. Dropping the pointer lets the next
    // advertisement build a fresh one.
    if (backgroundLayer != nullptr) {
        backgroundLayer->setVisible(false);
        backgroundLayer = nullptr;
    }
    HostRequest("hideNativeAd", "()V").callVoid();
}

// The comparison matters because a hidden layer can be destroyed after a newer one has taken its
// place; it must not clear the newer pointer.
void KelJni::forgetBackgroundLayer(const eng::LayerColor* layer) {
    if (backgroundLayer == layer) {
        backgroundLayer = nullptr;
    }
}

bool KelJni::canPlayVideo() {
    return HostRequest("hasVideoAd", "()Z").callBoolean(false);
}

void KelJni::playVideo(const char* key) {
    eng::Director::getInstance()->stopAnimation();
    HostRequest("playVideo", "(Ljava/lang/String;)V").text(key).callVoid();
}

namespace {

// One box says the video did not play; a host that reports many failures stacks no more.
void showVideoFailed() {
    if (UIManager::getInstance()->findForm(WINDOW_ID_MESSAGEBOX) == nullptr) {
        showMessageBoxID("Item4");
    }
}

}  // namespace

// May be called from any thread. The key is captured by copy because the caller's string may be
// gone when the main thread runs this. A result of 0 means the video was completed; anything else
// shows the failure box.
void KelJni::onVideoComplete(int result, const std::string& key) {
    scheduler()->performOnMainThread([result, key] {
        if (!KelJni::hasInstance()) {
            return;
        }
        if (result != 0) {
            showVideoFailed();
        } else {
            KelJni::getInstance()->videoResultCall(key.c_str(), 0);
        }
    });
}

void KelJni::videoResultCall(const char* key, int flag) {
    if (flag != 0) {
        showVideoFailed();
        return;
    }
    // Listeners receive the key as the notification's object; a null key becomes an empty string.
    eng::NotificationCenter::getInstance()->postNotification("ENotify_Finish_WatchVideo",
                                                             eng::RefString::create(key ? key : ""));
}

std::string KelJni::getcurrTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return formatTimeStamp(local);
}

// Months count from 0 and years from 1900, so tm_year 100 with tm_mon 0 starts the stamp with
// 200001. Zero padding keeps the stamps of four-digit years 14 characters long and in time order
// as text.
std::string KelJni::formatTimeStamp(const std::tm& local) {
    char stamp[32] = {0};
    std::snprintf(stamp, sizeof stamp, "%d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return stamp;
}

extern "C" {

JNIEXPORT void JNICALL Java_org_pomerle_host_HostActivity_watchVideoComplete(JNIEnv* env, jclass, jint result,
                                                                             jstring key) {
    // Possibly on a thread of the host's own: only the hand-over happens here.
    KelJni::onVideoComplete(static_cast<int>(result), eng::JniUtility::toUtf8(env, key));
}

JNIEXPORT jfloatArray JNICALL Java_org_pomerle_host_HostActivity_getContentDesignSize(JNIEnv* env, jclass) {
    eng::Size size;
    if (const eng::GLView* view = eng::Director::getInstance()->getOpenGLView()) {
        size = view->getDesignResolutionSize();
    }
    jfloatArray array = env->NewFloatArray(2);
    if (array == nullptr) {
        eng::JniUtility::clearException(env, "making the design size array");
        return nullptr;
    }
    const jfloat values[2] = {size.width, size.height};
    env->SetFloatArrayRegion(array, 0, 2, values);
    return array;
}
}
