package org.pomerle.probe;

/** Static methods the JNI utility's tests call. */
public final class JniProbe {
    private JniProbe() {}

    public static int twice(int value) {
        return value * 2;
    }

    public static int length(String text) {
        return text == null ? -1 : text.length();
    }

    public static int codePointAt(String text, int index) {
        return text.codePointAt(index);
    }

    public static String echo(String text) {
        return text;
    }

    public static String fromCodePoints(int[] codePoints) {
        return new String(codePoints, 0, codePoints.length);
    }

    public static void fail() {
        throw new IllegalStateException("probe failure");
    }
}
