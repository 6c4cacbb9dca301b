package org.pomerle.test;

import java.util.ArrayList;
import java.util.List;

/**
 * A host activity for the bridge's tests: every method of the host contract, each
 * recording its name and arguments ("name|arg|arg"), with answers the test sets.
 */
public final class RecordingHost {
    private static final List<String> calls = new ArrayList<>();
    private static boolean canSave;
    private static boolean hasNativeAd;
    private static boolean hasVideo;
    private static String capturePath;
    private static int videoResult;
    private static Thread reporter;

    private RecordingHost() {}

    public static native void watchVideoComplete(int result, String key);

    public static native float[] getContentDesignSize();

    private static native void requestExit();

    // ---- for the tests ----

    public static synchronized void answer(boolean save, boolean nativeAd, boolean video, String path, int result) {
        canSave = save;
        hasNativeAd = nativeAd;
        hasVideo = video;
        capturePath = path;
        videoResult = result;
    }

    public static synchronized String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    /** Waits for the thread that reports a played video. */
    public static void awaitReporter() throws InterruptedException {
        Thread thread;
        synchronized (RecordingHost.class) {
            thread = reporter;
        }
        if (thread != null) {
            thread.join();
        }
    }

    /** Asks the native side for the design size, as a host would. */
    public static float[] designSize() {
        return getContentDesignSize();
    }

    private static synchronized void record(String name, Object... args) {
        StringBuilder line = new StringBuilder(name);
        for (Object arg : args) {
            line.append('|').append(arg == null ? "<null>" : arg.toString());
        }
        calls.add(line.toString());
    }

    // ---- the host contract ----

    public static void share() { record("share"); }

    public static void comment() { record("comment"); }

    public static void showParentsMail() { record("showParentsMail"); }

    private static boolean exitFails;

    /** Makes ExitGame throw instead of leaving, as a broken host might. */
    public static synchronized void failExit(boolean fails) { exitFails = fails; }

    /** Leaves as the desktop host does: through the launcher's native. */
    public static void ExitGame() {
        record("ExitGame");
        if (exitFails) {
            throw new IllegalStateException("cannot leave");
        }
        requestExit();
    }

    public static boolean checkCanSaveImg() {
        record("checkCanSaveImg");
        return canSave;
    }

    public static String getCaptureImgPath() {
        record("getCaptureImgPath");
        return capturePath;
    }

    public static void flushCameraEnviroment(String path) { record("flushCameraEnviroment", path); }

    public static void sendEmail(String path) { record("sendEmail", path); }

    public static void showAndordTestLog(String text) { record("showAndordTestLog", text); }

    public static void showBannerAD() { record("showBannerAD"); }

    public static void hideBannerAD() { record("hideBannerAD"); }

    public static void showInterstitialAd() { record("showInterstitialAd"); }

    public static boolean hasNaiveAd() {
        record("hasNaiveAd");
        return hasNativeAd;
    }

    public static void showNativeAd(int x, int y, int width, int height) {
        record("showNativeAd", x, y, width, height);
    }

    public static void hideNativeAd() { record("hideNativeAd"); }

    public static boolean hasVideoAd() {
        record("hasVideoAd");
        return hasVideo;
    }

    /** Reports the video's end from a thread of its own, as an advertising service would. */
    public static synchronized void playVideo(String key) {
        record("playVideo", key);
        final int result = videoResult;
        reporter = new Thread(() -> watchVideoComplete(result, key), "video-reporter");
        reporter.start();
    }
}
