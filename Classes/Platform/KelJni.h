#pragma once

#include <jni.h>

#include <ctime>
#include <string>

#include "Common/Singleton.h"
#include "core/Ref.h"

namespace eng {
class LayerColor;
}

// The game's one way to the platform host: sharing, rating, the parents' page, the
// picture gallery, e-mail, advertising and leaving the game. Each request is a
// static method of the host activity class, found by name and JNI signature; when
// the host lacks it (or there is no Java VM at all) the request takes its
// fallback. Every request is also written to eng::HostCallLog.
//
// The bridge paces interstitials, lays an opaque background behind a native
// advertisement and hands the host's callbacks over to the main thread.
// Main thread only, except the natives the host calls (see JavaHost).
class KelJni : public kel::Singleton<KelJni, eng::Ref> {
public:
    // The host activity class, as JNI writes class paths.
    static constexpr const char* HOST_ACTIVITY_CLASS = "org/pomerle/host/HostActivity";

    // Interstitial pacing, in seconds.
    static constexpr float INTERSTITIAL_START = 60.0f;
    static constexpr float INTERSTITIAL_GAP = 180.0f;
    static constexpr float INTERSTITIAL_CAP = 200.0f;

    void share();
    void comment();
    void showParentsMail();
    void ExitGame();
    // true when the host lacks the method.
    bool checkCanSaveImg();
    // The empty text when the host lacks the method or gives no path.
    std::string getCaptureImgPath();
    void FlushCapturePicture(char* path);
    void shareToEmail(char* path);
    void showAndordTestLog(const char* text);

    void showBannerAD();
    void hideBannerAD();
    // At most one request every 180 s (see Tick).
    void showPopAD();
    // true when the host lacks the method.
    bool HaveNativeAd();
    int ShowNativeAdWithRect(int x, int y, int w, int h);
    void HideNativeAd();
    // false when the host lacks the method.
    bool canPlayVideo();
    // Stops the engine's animation loop, then asks the host to play the video.
    void playVideo(const char* key);

    // The interstitial timer, every 1.0 s.
    void Tick(float dt);
    void addNativeAdShowBg(int x, int y, int w, int h);
    void delayShowBg(float dt);
    // Main thread end of a rewarded video: flag 0 posts "ENotify_Finish_WatchVideo"
    // with the key, any other flag shows the "Item4" box.
    void videoResultCall(const char* key, int flag);
    // The local time as YYYYMMDDhhmmss.
    std::string getcurrTime();
    static std::string formatTimeStamp(const std::tm& local);

    // Reports the end of a rewarded video from any thread; the result reaches the
    // main thread at the next scheduler update.
    static void onVideoComplete(int result, const std::string& key);

    // For tests: another class in place of the host activity class (nullptr restores it).
    static void setHostClassForTesting(const char* className);

    float getSecondsSinceInterstitial() const { return secondsSinceInterstitial; }
    int getBackgroundRetryCount() const { return backgroundRetryCount; }
    eng::LayerColor* getBackgroundLayer() const { return backgroundLayer; }
    // Called by the background layer as it is destroyed.
    void forgetBackgroundLayer(const eng::LayerColor* layer);

private:
    friend class kel::Singleton<KelJni, eng::Ref>;
    KelJni();
    ~KelJni() override;

    float secondsSinceInterstitial = INTERSTITIAL_START;
    int nativeAdX = 0;
    int nativeAdY = 0;
    int nativeAdWidth = 0;
    int nativeAdHeight = 0;
    int backgroundRetryCount = 0;
    eng::LayerColor* backgroundLayer = nullptr;  // not owned: the scene owns it
};

// The natives of the host activity class, exported under the JNI naming rule and
// bound by JavaHost for a VM embedded in this process.
extern "C" {
JNIEXPORT void JNICALL Java_org_pomerle_host_HostActivity_watchVideoComplete(JNIEnv* env, jclass, jint result,
                                                                             jstring key);
// A new float[2]: the design width and height of the engine's view.
JNIEXPORT jfloatArray JNICALL Java_org_pomerle_host_HostActivity_getContentDesignSize(JNIEnv* env, jclass);
}
