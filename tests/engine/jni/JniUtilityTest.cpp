#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "jni/JavaVirtualMachine.h"
#include "jni/JniUtility.h"

namespace eng {
namespace {

constexpr const char* kProbe = "org/pomerle/probe/JniProbe";

class JniUtilityTest : public ::testing::Test {
protected:
    // From the second fixture test on, start must return true for a VM that already runs. A failed
    // ASSERT here skips the test body, which may therefore use env_ unchecked.
    void SetUp() override {
        ASSERT_TRUE(JavaVirtualMachine::start({POMERLE_JNI_PROBE_JAR}));
        env_ = JniUtility::getEnv();
        ASSERT_NE(env_, nullptr);
    }

    int callInt(const char* name, const char* signature, jstring text) {
        JniStaticMethod m;
        EXPECT_TRUE(JniUtility::findStaticMethod(m, kProbe, name, signature));
        return m.method ? m.env->CallStaticIntMethod(m.classRef, m.method, text) : -2;
    }

    JNIEnv* env_ = nullptr;
};

TEST(JniUtilityNoVm, EverythingReportsNotFound) {
    JavaVM* saved = JniUtility::getJavaVM();
    // Without a VM pointer the helpers must answer with null, false or an empty string. The
    // pointer is process-wide, hence the save above and the restore at the end.
    JniUtility::setJavaVM(nullptr);
    EXPECT_EQ(JniUtility::getEnv(), nullptr);
    JniStaticMethod m;
    EXPECT_FALSE(JniUtility::findStaticMethod(m, kProbe, "twice", "(I)I"));
    EXPECT_EQ(m.method, nullptr);
    EXPECT_EQ(JniUtility::toUtf8(nullptr, nullptr), "");
    JniUtility::setJavaVM(saved);
}

// A VM that cannot start (here: a heap too small for it, through the environment every VM reads)
// ends its own start from inside; the process goes on without Java. Run in a child process,
// since a failed VM start cannot be undone in the process that tried it.
TEST(JavaVirtualMachineStart, AVmThatEndsItselfWhileStartingLeavesTheProcessRunning) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The changed environment and the failed starts stay inside the child. It leaves through
    // _exit, so the exit handlers and remaining tests copied from the parent do not run there; 42
    // tells this exit from one made by the VM.
    if (child == 0) {
        ::setenv("JAVA_TOOL_OPTIONS", "-Xmx1k", 1);
        const bool started = JavaVirtualMachine::start({POMERLE_JNI_PROBE_JAR});
        const bool again = JavaVirtualMachine::start({POMERLE_JNI_PROBE_JAR});
        ::_exit(!started && !again && !JavaVirtualMachine::isRunning() ? 42 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 42) << "the VM ended the process, or reported a start";
}

// $JAVA_HOME and the JDK found at build time are often the system's default one: a message that
// lists the places tried names each once.
TEST(JavaVirtualMachineStart, EachPlaceForTheLibraryIsTriedOnce) {
    const char* saved = std::getenv("JAVA_HOME");
    const std::string before = saved != nullptr ? saved : "";
    for (const char* home : {"/usr/lib/jvm/default-java", "/opt/jdk", ""}) {
        ::setenv("JAVA_HOME", home, 1);
        std::vector<std::string> candidates = JavaVirtualMachine::libraryCandidates();
        const std::size_t count = candidates.size();
        std::sort(candidates.begin(), candidates.end());
        EXPECT_EQ(std::unique(candidates.begin(), candidates.end()), candidates.end())
            << "JAVA_HOME=" << home;
        EXPECT_GE(count, 1u);
    }
    if (saved != nullptr) {
        ::setenv("JAVA_HOME", before.c_str(), 1);
    } else {
        ::unsetenv("JAVA_HOME");
    }
}

// Started on its own thread, the VM is waited for by its first use on this one, which finds what
// the starting thread did once it was up; a start that fails is waited for the same way.
TEST(JavaVirtualMachineStart, InTheBackgroundItIsUpForItsFirstUse) {
    for (const bool fails : {false, true}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (fails)
                ::setenv("JAVA_TOOL_OPTIONS", "-Xmx1k", 1);
            std::atomic<bool> ranWhenUp{false};
            JavaVirtualMachine::startInBackground({POMERLE_JNI_PROBE_JAR}, {}, [&] {
                JniStaticMethod m;
                ranWhenUp = JniUtility::findStaticMethod(m, kProbe, "twice", "(I)I");
            });
            JNIEnv* env = JniUtility::getEnv();
            JniStaticMethod m;
            const bool called = env != nullptr && JniUtility::findStaticMethod(m, kProbe, "twice", "(I)I") &&
                                m.env->CallStaticIntMethod(m.classRef, m.method, 21) == 42;
            const bool expected = fails ? env == nullptr && !ranWhenUp && !JavaVirtualMachine::isRunning()
                                        : called && ranWhenUp && JavaVirtualMachine::isRunning();
            ::_exit(expected ? 42 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 42) << (fails ? "a failed start" : "a start");
    }
}

TEST_F(JniUtilityTest, FindsAndCallsAStaticMethod) {
    JniStaticMethod m;
    ASSERT_TRUE(JniUtility::findStaticMethod(m, kProbe, "twice", "(I)I"));
    EXPECT_EQ(m.env->CallStaticIntMethod(m.classRef, m.method, 21), 42);
}

TEST_F(JniUtilityTest, MissesAreCleanAndLoggedOnce) {
    std::vector<std::string> lines;
    setLogSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    struct Case {
        const char* className;
        const char* name;
        const char* signature;
    };
    const Case misses[] = {
        {"org/pomerle/probe/Nowhere", "twice", "(I)I"},
        {kProbe, "thrice", "(I)I"},
        {kProbe, "twice", "(J)J"},  // right name, wrong signature
        {kProbe, "twice", "bad signature"},
    };
    for (const Case& c : misses) {
        JniStaticMethod m;
        EXPECT_FALSE(JniUtility::findStaticMethod(m, c.className, c.name, c.signature)) << c.name;
        // A failed JNI lookup leaves a Java exception pending, and few JNI calls are allowed while
        // one is, so the helper must clear it before returning.
        EXPECT_FALSE(env_->ExceptionCheck()) << c.name;
        EXPECT_FALSE(JniUtility::findStaticMethod(m, c.className, c.name, c.signature));
    }
    setLogSink(nullptr);
    // Four misses looked up twice make eight failures but four lines: a repeated miss is not
    // logged again.
    EXPECT_EQ(lines.size(), 4u);
    // The VM is still usable after every miss.
    JniStaticMethod m;
    ASSERT_TRUE(JniUtility::findStaticMethod(m, kProbe, "twice", "(I)I"));
    EXPECT_EQ(m.env->CallStaticIntMethod(m.classRef, m.method, 2), 4);
}

TEST_F(JniUtilityTest, NewStringsFromUtf8) {
    struct Case {
        const char* utf8;
        std::vector<int> codePoints;
    };
    const Case cases[] = {
        {nullptr, {}},
        {"", {}},
        {"/pictures/a b.png",
         {'/', 'p', 'i', 'c', 't', 'u', 'r', 'e', 's', '/', 'a', ' ', 'b', '.', 'p', 'n', 'g'}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},  // two-byte sequences
        {"\xE6\x97\xA5", {0x65E5}},                // three bytes
        {"\xF0\x9F\x98\x80!", {0x1F600, '!'}},     // beyond 16 bits: a surrogate pair
        {"a\xFF"
         "b",
         {'a', 0xFFFD, 'b'}},            // a stray byte
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},  // overlong form of '/'
        {"\xE6\x97", {0xFFFD}},          // cut short at the end
        {"\xED\xA0\x80", {0xFFFD}},      // an encoded surrogate
    };
    for (const Case& c : cases) {
        jstring text = JniUtility::newString(env_, c.utf8);
        ASSERT_NE(text, nullptr);
        JniStaticMethod m;
        ASSERT_TRUE(JniUtility::findStaticMethod(m, kProbe, "codePointAt", "(Ljava/lang/String;I)I"));
        std::vector<int> got;
        const jsize units = env_->GetStringLength(text);
        for (jsize i = 0; i < units;) {
            const int code = env_->CallStaticIntMethod(m.classRef, m.method, text, i);
            got.push_back(code);
            i += code >= 0x10000 ? 2 : 1;
        }
        EXPECT_EQ(got, c.codePoints) << (c.utf8 ? c.utf8 : "(null)");
        env_->DeleteLocalRef(text);
    }
}

TEST_F(JniUtilityTest, JavaStringsBackToUtf8) {
    // The last text ends beyond 16 bits. JNI's own modified UTF-8 would write that character as
    // two three-byte surrogates, so only standard UTF-8 compares equal.
    const char* texts[] = {"", "plain", "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80"};
    for (const char* utf8 : texts) {
        jstring text = JniUtility::newString(env_, utf8);
        EXPECT_EQ(JniUtility::toUtf8(env_, text), utf8);
        env_->DeleteLocalRef(text);
    }
    EXPECT_EQ(JniUtility::toUtf8(env_, nullptr), "");
}

TEST_F(JniUtilityTest, ClearsAndLogsAJavaException) {
    std::vector<std::string> lines;
    setLogSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    JniStaticMethod m;
    ASSERT_TRUE(JniUtility::findStaticMethod(m, kProbe, "fail", "()V"));
    m.env->CallStaticVoidMethod(m.classRef, m.method);
    // This call finds the pending exception, clears it and logs it. The later one finds none and
    // must add no line, which the count of one checks.
    EXPECT_TRUE(JniUtility::clearException(env_, "calling fail"));
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_FALSE(JniUtility::clearException(env_, "nothing pending"));
    setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("probe failure"), std::string::npos) << lines[0];
}

TEST_F(JniUtilityTest, ForeignThreadsAreAttachedAndDetached) {
    JavaVM* vm = JniUtility::getJavaVM();
    int result = 0;
    jint statusBefore = JNI_OK;
    std::thread worker([&] {
        JNIEnv* probe = nullptr;
        // GetEnv only asks and does not attach, so it shows that the VM did not know this thread
        // before the lookup.
        statusBefore = vm->GetEnv(reinterpret_cast<void**>(&probe), JNI_VERSION_1_6);
        JniStaticMethod m;
        if (JniUtility::findStaticMethod(m, kProbe, "twice", "(I)I")) {
            result = m.env->CallStaticIntMethod(m.classRef, m.method, 50);
        }
    });
    worker.join();
    EXPECT_EQ(statusBefore, JNI_EDETACHED);
    EXPECT_EQ(result, 100);
}

TEST_F(JniUtilityTest, SecondStartKeepsTheRunningVm) {
    JavaVM* vm = JavaVirtualMachine::get();
    EXPECT_TRUE(JavaVirtualMachine::start({"/nowhere.jar"}));
    EXPECT_EQ(JavaVirtualMachine::get(), vm);
}

}  // namespace
}  // namespace eng
