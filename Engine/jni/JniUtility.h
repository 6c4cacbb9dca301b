#pragma once

#include <jni.h>

#include <string>

namespace eng {

// A static Java method found by JniUtility::findStaticMethod. It owns the local
// reference to the class, so that calls made from a native thread (where no Java
// frame would ever free it) do not pile up references.
struct JniStaticMethod {
    JNIEnv* env = nullptr;
    jclass classRef = nullptr;
    jmethodID method = nullptr;

    JniStaticMethod() = default;
    JniStaticMethod(const JniStaticMethod&) = delete;
    JniStaticMethod& operator=(const JniStaticMethod&) = delete;
    ~JniStaticMethod();
};

// The engine's access to a Java VM: the VM the host runs, the JNI environment of
// the calling thread, static-method look-up and string conversions.
class JniUtility {
public:
    // The VM every call uses; nullptr (the default) means there is none, and every
    // look-up reports "not found".
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment, attaching the thread to the VM when needed
    // (it is detached again when the thread ends). nullptr without a VM.
    static JNIEnv* getEnv();

    // Finds a static method by class path ("org/pomerle/host/HostActivity"), name and
    // JNI signature. Returns false when there is no VM, or the class or method does
    // not exist; the Java exception that the failed look-up raised is cleared, and a
    // warning is logged the first time each method is missed.
    static bool findStaticMethod(JniStaticMethod& out, const char* className, const char* methodName,
                                 const char* signature);

    // A new local Java string from UTF-8 text, characters beyond the 16-bit range
    // included (as surrogate pairs); malformed bytes become U+FFFD. A null text gives
    // the empty string, so the Java side never receives null from us.
    static jstring newString(JNIEnv* env, const char* utf8);

    // The UTF-8 bytes of a Java string, through String.getBytes("utf-8"); null, and a
    // string that cannot be converted, give the empty text.
    static std::string toUtf8(JNIEnv* env, jstring text);

    // When a Java exception is pending: logs it with the context, clears it and
    // returns true. Every call into Java that may throw is followed by this.
    static bool clearException(JNIEnv* env, const char* context);
};

}  // namespace eng
