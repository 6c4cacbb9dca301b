#include "jni/JniUtility.h"

#include <atomic>
#include <mutex>
#include <set>
#include <vector>

#include "core/Log.h"
#include "jni/JavaVirtualMachine.h"

namespace eng {

namespace {

std::atomic<JavaVM*> currentVm{nullptr};

// Detaches a thread we attached when it ends; threads the VM itself created or
// attached are left alone.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        // The comparison skips the detach when the VM has been replaced or set to null since this
        // thread attached, so no call is made through a pointer to a VM that may already be
        // destroyed.
        if (vm != nullptr && vm == currentVm.load()) {
            vm->DetachCurrentThread();
        }
    }
};
thread_local ThreadAttachment attachment;

// Remembers each class, method and signature for the life of the process and returns true only on
// the first insertion. A missing method called every frame therefore logs one warning. A missing
// class and a missing method share the same key, so the second kind of miss stays silent after the
// first.
bool firstMiss(const char* className, const char* methodName, const char* signature) {
    static std::mutex mutex;
    static std::set<std::string> missed;
    std::lock_guard<std::mutex> lock(mutex);
    return missed.insert(std::string(className) + '.' + methodName + signature).second;
}

// Appends the UTF-16 form of UTF-8 text; each malformed sequence becomes U+FFFD.
void appendUtf16(const char* text, std::vector<jchar>& out) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        const unsigned char lead = *s;
        int length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4;
            code = lead & 0x07;
        }
        // Counts the lead byte and the continuation bytes accepted so far. After a broken sequence
        // the scan resumes at the byte that did not fit: E2 82 41 gives one U+FFFD and then "A".
        // The terminating zero is not a continuation byte either, so a truncated sequence cannot
        // carry the scan past the end.
        int used = 1;
        bool valid = length != 0;
        for (int i = 1; valid && i < length; ++i) {
            if ((s[i] & 0xC0) != 0x80) {
                valid = false;
            } else {
                code = (code << 6) | (s[i] & 0x3F);
                ++used;
            }
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (valid && ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
                      (code >= 0xD800 && code <= 0xDFFF))) {
            valid = false;
        }
        if (!valid) {
            out.push_back(0xFFFD);
        } else if (code >= 0x10000) {
            // Splits the 20 bits left after the subtraction into two halves of 10. U+1F600 becomes
            // 0xF600, which gives the pair D83D DE00.
            code -= 0x10000;
            out.push_back(static_cast<jchar>(0xD800 + (code >> 10)));
            out.push_back(static_cast<jchar>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<jchar>(code));
        }
        s += used;
    }
}

}  // namespace

// Local references are valid only on the thread that created them, so the object must be destroyed
// on the thread that filled it.
JniStaticMethod::~JniStaticMethod() {
    if (env != nullptr && classRef != nullptr) {
        env->DeleteLocalRef(classRef);
    }
}

void JniUtility::setJavaVM(JavaVM* vm) {
    currentVm.store(vm);
}

JavaVM* JniUtility::getJavaVM() {
    return currentVm.load();
}

JNIEnv* JniUtility::getEnv() {
    JavaVirtualMachine::awaitStart();
    JavaVM* vm = currentVm.load();
    if (vm == nullptr) {
        return nullptr;
    }
    JNIEnv* env = nullptr;
    const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) {
        return env;
    }
    if (status != JNI_EDETACHED) {
        logError("JNI: the VM refused an environment (%d)", static_cast<int>(status));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        logError("JNI: could not attach the thread to the VM");
        return nullptr;
    }
    attachment.vm = vm;
    return env;
}

bool JniUtility::findStaticMethod(JniStaticMethod& out, const char* className, const char* methodName,
                                  const char* signature) {
    JNIEnv* env = getEnv();
    if (env == nullptr) {
        return false;
    }
    jclass classRef = env->FindClass(className);
    if (classRef == nullptr || env->ExceptionCheck()) {
        env->ExceptionClear();
        if (firstMiss(className, methodName, signature)) {
            logWarning("JNI: class %s not found (for %s%s)", className, methodName, signature);
        }
        return false;
    }
    jmethodID method = env->GetStaticMethodID(classRef, methodName, signature);
    if (method == nullptr || env->ExceptionCheck()) {
        env->ExceptionClear();
        env->DeleteLocalRef(classRef);
        if (firstMiss(className, methodName, signature)) {
            logWarning("JNI: static method %s.%s%s not found", className, methodName, signature);
        }
        return false;
    }
    // The old reference is released only once the new look-up has succeeded, so a reused object
    // does not leak its class and a failed look-up leaves its previous contents usable.
    if (out.env != nullptr && out.classRef != nullptr) {
        out.env->DeleteLocalRef(out.classRef);
    }
    out.env = env;
    out.classRef = classRef;
    out.method = method;
    return true;
}

// Goes through UTF-16 because NewStringUTF expects Java's modified UTF-8, which encodes characters
// beyond the 16-bit range differently. The result is a local reference for the caller to release.
jstring JniUtility::newString(JNIEnv* env, const char* utf8) {
    std::vector<jchar> utf16;
    if (utf8 != nullptr) {
        appendUtf16(utf8, utf16);
    }
    jstring result = env->NewString(utf16.data(), static_cast<jsize>(utf16.size()));
    clearException(env, "creating a Java string");
    return result;
}

std::string JniUtility::toUtf8(JNIEnv* env, jstring text) {
    if (env == nullptr || text == nullptr) {
        return std::string();
    }
    std::string result;
    jclass stringClass = env->FindClass("java/lang/String");
    jmethodID getBytes =
        stringClass ? env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B") : nullptr;
    if (getBytes == nullptr || clearException(env, "String.getBytes")) {
        if (stringClass) {
            env->DeleteLocalRef(stringClass);
        }
        return result;
    }
    jstring charset = env->NewStringUTF("utf-8");
    auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, charset));
    if (!clearException(env, "String.getBytes") && bytes != nullptr) {
        const jsize length = env->GetArrayLength(bytes);
        if (length > 0) {
            jbyte* elements = env->GetByteArrayElements(bytes, nullptr);
            if (elements != nullptr) {
                // The explicit length keeps zero bytes inside the text. JNI_ABORT then frees the
                // elements without copying them back, as they were only read.
                result.assign(reinterpret_cast<const char*>(elements), static_cast<std::size_t>(length));
                env->ReleaseByteArrayElements(bytes, elements, JNI_ABORT);
            }
        }
    }
    if (bytes != nullptr) {
        env->DeleteLocalRef(bytes);
    }
    env->DeleteLocalRef(charset);
    env->DeleteLocalRef(stringClass);
    return result;
}

bool JniUtility::clearException(JNIEnv* env, const char* context) {
    if (env == nullptr || !env->ExceptionCheck()) {
        return false;
    }
    // The reference has to be taken before the clear, which would otherwise lose the exception,
    // and the clear has to come before toString() can be called.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string description = "a Java exception";
    if (thrown != nullptr) {
        jclass throwableClass = env->GetObjectClass(thrown);
        jmethodID toString = env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;");
        jobject text = toString ? env->CallObjectMethod(thrown, toString) : nullptr;
        // toString() may throw too; that second exception is dropped and the generic description
        // is logged, so nothing is left pending on return.
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (text != nullptr) {
            const char* chars = env->GetStringUTFChars(static_cast<jstring>(text), nullptr);
            if (chars != nullptr) {
                description = chars;
                env->ReleaseStringUTFChars(static_cast<jstring>(text), chars);
            }
        }
        if (text != nullptr) {
            env->DeleteLocalRef(text);
        }
        env->DeleteLocalRef(throwableClass);
        env->DeleteLocalRef(thrown);
    }
    logError("JNI: %s while %s", description.c_str(), context);
    return true;
}

}  // namespace eng
