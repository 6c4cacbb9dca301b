package org.pomerle.host;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.time.LocalDateTime;
import java.time.format.DateTimeFormatter;
import java.util.Base64;
import java.util.List;
import java.util.concurrent.TimeUnit;

/**
 * The desktop host of Pomerle: the platform services the game asks for, as static
 * methods called from native code through JNI. A family's desktop has no store, no
 * gallery and no advertisements, so each service does what a desktop would want:
 * pictures go to the user's pictures folder, pages open in the browser, and everything
 * that leaves the game sits behind a question for grown-ups.
 *
 * <p>The names and signatures are a contract with the native bridge; do not rename.
 */
public final class HostActivity {
    static final String SHARE_URL = "https://pomerle.example/share";
    static final String RATE_URL = "https://pomerle.example/rate";
    static final String PARENTS_URL = "https://pomerle.example/parents";
    static final String PICTURE_FOLDER = "Pomerle";
    static final String MAIL_SUBJECT = "My picture from Pomerle";

    /** How long a launcher may take to say it failed; one still running by then is taken as started. */
    static final long LAUNCH_WAIT_MS = 5000;

    private static final DateTimeFormatter PICTURE_STAMP = DateTimeFormatter.ofPattern("yyyyMMdd-HHmmss");
    private static String lastSavedPicture;

    private HostActivity() {}

    // ---- implemented by the native side ----

    /** Reports the end of a rewarded video: result 0 means it was watched to the end. */
    public static native void watchVideoComplete(int result, String key);

    /** The game's design width and height. */
    public static native float[] getContentDesignSize();

    /** Ends the game's frame loop cleanly (bound by the launcher). */
    private static native void requestExit();

    // ---- sharing, rating, parents ----

    public static void share() {
        openPageForGrownUps("Sharing Pomerle", SHARE_URL);
    }

    public static void comment() {
        openPageForGrownUps("Rating Pomerle", RATE_URL);
    }

    public static void showParentsMail() {
        openPageForGrownUps("The parents' page", PARENTS_URL);
    }

    // ---- pictures ----

    public static boolean checkCanSaveImg() {
        try {
            Path folder = Files.createDirectories(pictureFolder());
            return Files.isWritable(folder);
        } catch (IOException | SecurityException e) {
            log("pictures cannot be saved: " + e.getMessage());
            return false;
        }
    }

    /** A new file name in the user's pictures folder; null when the folder cannot be made. */
    public static String getCaptureImgPath() {
        try {
            Path folder = Files.createDirectories(pictureFolder());
            String stamp = LocalDateTime.now().format(PICTURE_STAMP);
            Path picture = folder.resolve("Pomerle-" + stamp + ".png");
            for (int n = 2; Files.exists(picture); ++n) {
                picture = folder.resolve("Pomerle-" + stamp + "-" + n + ".png");
            }
            return picture.toAbsolutePath().toString();
        } catch (IOException | SecurityException e) {
            log("no folder for pictures: " + e.getMessage());
            return null;
        }
    }

    /**
     * The desktop has no gallery to refresh; the picture is already where the user looks. The
     * game tells of each picture twice (when written, and once more a second later): said once.
     */
    public static synchronized void flushCameraEnviroment(String path) {
        if (path != null && !path.equals(lastSavedPicture)) {
            lastSavedPicture = path;
            log("picture saved: " + path);
        }
    }

    /**
     * Writes a ready-to-send message with the picture attached next to the picture
     * (name.eml) and, when a grown-up agrees, hands the picture to the desktop's e-mail
     * program.
     */
    public static void sendEmail(String path) {
        Path picture = path == null || path.isEmpty() ? null : Paths.get(path);
        if (picture == null || !Files.isRegularFile(picture)) {
            log("no picture to send: " + path);
            return;
        }
        Path message;
        try {
            message = writeMessage(picture);
        } catch (IOException e) {
            log("the message could not be written: " + e.getMessage());
            return;
        }
        log("a message with the picture is ready: " + message);
        String what = "Sending the picture by e-mail";
        GrownUpGate.ask(what, () -> {
            if (!launch(List.of("xdg-email", "--subject", MAIL_SUBJECT, "--attach", picture.toString()))) {
                GrownUpGate.showAddress(what, message.toString());
            }
        });
    }

    static Path writeMessage(Path picture) throws IOException {
        String name = picture.getFileName().toString();
        String boundary = "pomerle-" + Long.toHexString(System.nanoTime());
        String encoded = Base64.getMimeEncoder(76, "\r\n".getBytes(StandardCharsets.US_ASCII))
                .encodeToString(Files.readAllBytes(picture));
        String text = "X-Unsent: 1\r\n"
                + "To: \r\n"
                + "Subject: " + MAIL_SUBJECT + "\r\n"
                + "MIME-Version: 1.0\r\n"
                + "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n"
                + "\r\n"
                + "--" + boundary + "\r\n"
                + "Content-Type: text/plain; charset=utf-8\r\n"
                + "\r\n"
                + "Look at the picture I made in Pomerle!\r\n"
                + "\r\n"
                + "--" + boundary + "\r\n"
                + "Content-Type: image/png; name=\"" + name + "\"\r\n"
                + "Content-Transfer-Encoding: base64\r\n"
                + "Content-Disposition: attachment; filename=\"" + name + "\"\r\n"
                + "\r\n"
                + encoded + "\r\n"
                + "--" + boundary + "--\r\n";
        String base = name.endsWith(".png") ? name.substring(0, name.length() - 4) : name;
        Path message = picture.resolveSibling(base + ".eml");
        Files.write(message, text.getBytes(StandardCharsets.UTF_8));
        return message;
    }

    /** The user's pictures folder (XDG), with a folder of the game's own in it. */
    static Path pictureFolder() {
        String home = System.getenv("HOME");
        if (home == null || home.isEmpty()) {
            home = System.getProperty("user.home");
        }
        String pictures = System.getenv("XDG_PICTURES_DIR");
        if (pictures == null || pictures.isEmpty()) {
            pictures = readUserDir(home, "XDG_PICTURES_DIR");
        }
        if (pictures == null || pictures.isEmpty()) {
            pictures = home + "/Pictures";
        }
        return Paths.get(pictures, PICTURE_FOLDER);
    }

    // user-dirs.dirs holds lines such as XDG_PICTURES_DIR="$HOME/Pictures".
    private static String readUserDir(String home, String key) {
        String config = System.getenv("XDG_CONFIG_HOME");
        Path file = Paths.get(config == null || config.isEmpty() ? home + "/.config" : config, "user-dirs.dirs");
        try {
            for (String line : Files.readAllLines(file, StandardCharsets.UTF_8)) {
                String trimmed = line.trim();
                if (trimmed.startsWith(key + "=")) {
                    String value = trimmed.substring(key.length() + 1).replace("\"", "");
                    return value.replace("$HOME", home);
                }
            }
        } catch (IOException | SecurityException e) {
            // No such file: the default folder is used.
        }
        return null;
    }

    // ---- diagnostics and leaving ----

    public static void showAndordTestLog(String text) {
        log(text);
    }

    /** Called by the launcher before the VM ends: no window of the host may keep it waiting. */
    public static void closeWindows() {
        GrownUpGate.close();
    }

    public static void ExitGame() {
        try {
            requestExit();
        } catch (UnsatisfiedLinkError e) {
            log("leaving the game: no frame loop is bound to end");
        }
    }

    // ---- advertising: Pomerle on the desktop shows none ----

    public static void showBannerAD() {}

    public static void hideBannerAD() {}

    public static void showInterstitialAd() {}

    public static boolean hasNaiveAd() {
        return false;
    }

    public static void showNativeAd(int x, int y, int width, int height) {}

    public static void hideNativeAd() {}

    public static boolean hasVideoAd() {
        return false;
    }

    public static void playVideo(String key) {}

    // ---- helpers ----

    private static void openPageForGrownUps(String what, String url) {
        GrownUpGate.ask(what, () -> openPage(what, url, List.of("xdg-open", url)));
    }

    /** Opens a page with `launcher`; where it cannot, the grown-up is told the address instead. */
    static void openPage(String what, String url, List<String> launcher) {
        if (!launch(launcher)) {
            GrownUpGate.showAddress(what, url);
        }
    }

    /**
     * Runs a desktop launcher (xdg-open, xdg-email) and waits a moment for its verdict: false when
     * it is missing, cannot start, or exits with an error status. One still running after
     * LAUNCH_WAIT_MS has handed over to a program that stays open.
     */
    static boolean launch(List<String> command) {
        try {
            Process process = new ProcessBuilder(command).inheritIO().start();
            if (!process.waitFor(LAUNCH_WAIT_MS, TimeUnit.MILLISECONDS)) {
                return true;
            }
            int status = process.exitValue();
            if (status != 0) {
                log(command.get(0) + " failed with status " + status);
            }
            return status == 0;
        } catch (IOException e) {
            log(command.get(0) + " could not be started: " + e.getMessage());
            return false;
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return false;
        }
    }

    private static void log(String message) {
        System.err.println("[host] " + message);
        System.err.flush();
    }
}
