#include "jni/JavaVirtualMachine.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <future>

#include "core/Log.h"
#include "jni/JniUtility.h"

namespace eng {

namespace {

using CreateJavaVmFn = jint (*)(JavaVM**, void**, void*);

JavaVM* runningVm = nullptr;
bool destroyed = false;

// A start on its own thread, and whether this thread is the one running it (which must not wait
// for itself).
std::shared_future<void> backgroundStart;
thread_local bool onStartingThread = false;

// A VM that fails during its start (too little memory, a bad option in JAVA_TOOL_OPTIONS…)
// would end the whole process from inside JNI_CreateJavaVM. Its exit and abort hooks bring
// control back here instead, and the game goes on without Java.
sigjmp_buf startFailed;
volatile bool starting = false;

void JNICALL onVmExit(jint code) {
    if (starting)
        siglongjmp(startFailed, code == 0 ? 1 : static_cast<int>(code));
}

void JNICALL onVmAbort() {
    if (starting)
        siglongjmp(startFailed, 1);
}

bool isFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::vector<std::string> JavaVirtualMachine::libraryCandidates() {
    std::vector<std::string> candidates;
    // The JDK found at build time is often the default one, or $JAVA_HOME's: each place once.
    auto add = [&candidates](const std::string& path) {
        if (std::find(candidates.begin(), candidates.end(), path) == candidates.end())
            candidates.push_back(path);
    };
    if (const char* home = std::getenv("JAVA_HOME"); home != nullptr && *home != '\0') {
        add(std::string(home) + "/lib/server/libjvm.so");
    }
    add(POMERLE_DEFAULT_JVM_LIBRARY);
    add("/usr/lib/jvm/default-java/lib/server/libjvm.so");
    return candidates;
}

bool JavaVirtualMachine::start(const std::vector<std::string>& classPath,
                               const std::vector<std::string>& options) {
    awaitStart();
    if (runningVm != nullptr) {
        return true;
    }
    if (destroyed) {
        logError("JVM: a destroyed VM cannot be started again in the same process");
        return false;
    }
    void* library = nullptr;
    std::string tried;
    for (const std::string& candidate : libraryCandidates()) {
        if (isFile(candidate) && (library = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) != nullptr) {
            break;
        }
        tried += (tried.empty() ? "" : ", ") + candidate;
    }
    if (library == nullptr) {
        logWarning("JVM: no libjvm found (tried %s); running without Java", tried.c_str());
        return false;
    }
    // The library stays loaded: a VM cannot be unloaded from a process.
    auto create = reinterpret_cast<CreateJavaVmFn>(::dlsym(library, "JNI_CreateJavaVM"));
    if (create == nullptr) {
        logError("JVM: the loaded libjvm has no JNI_CreateJavaVM");
        return false;
    }

    std::string path = "-Djava.class.path=";
    for (std::size_t i = 0; i < classPath.size(); ++i) {
        path += (i ? ":" : "") + classPath[i];
    }
    std::vector<std::string> texts{path};
    // The host owns the process signals (SIGINT, SIGTERM…); the VM keeps only what it needs.
    texts.emplace_back("-Xrs");
    texts.insert(texts.end(), options.begin(), options.end());
    std::vector<JavaVMOption> vmOptions(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        vmOptions[i].optionString = const_cast<char*>(texts[i].c_str());
        vmOptions[i].extraInfo = nullptr;
    }
    vmOptions.push_back({const_cast<char*>("exit"), reinterpret_cast<void*>(&onVmExit)});
    vmOptions.push_back({const_cast<char*>("abort"), reinterpret_cast<void*>(&onVmAbort)});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (sigsetjmp(startFailed, 1) != 0) {
        starting = false;
        // What the failed VM left behind cannot be cleaned up; it is never tried again.
        destroyed = true;
        logError("JVM: the VM ended itself while starting; running without Java");
        return false;
    }
    starting = true;
    const jint status = create(&vm, reinterpret_cast<void**>(&env), &args);
    starting = false;
    if (status != JNI_OK || vm == nullptr) {
        logError("JVM: the VM did not start (%d)", static_cast<int>(status));
        return false;
    }
    runningVm = vm;
    JniUtility::setJavaVM(vm);
    return true;
}

void JavaVirtualMachine::startInBackground(const std::vector<std::string>& classPath,
                                           const std::vector<std::string>& options,
                                           std::function<void()> whenUp) {
    awaitStart();
    backgroundStart = std::async(std::launch::async, [classPath, options, whenUp = std::move(whenUp)] {
                          onStartingThread = true;
                          if (!start(classPath, options))
                              return;
                          if (whenUp)
                              whenUp();
                          // The VM counts this thread as its own until it lets go of it.
                          runningVm->DetachCurrentThread();
                      }).share();
}

void JavaVirtualMachine::awaitStart() {
    if (!onStartingThread && backgroundStart.valid())
        backgroundStart.wait();
}

bool JavaVirtualMachine::isRunning() {
    awaitStart();
    return runningVm != nullptr;
}

JavaVM* JavaVirtualMachine::get() {
    awaitStart();
    return runningVm;
}

void JavaVirtualMachine::shutdown() {
    awaitStart();
    if (runningVm == nullptr) {
        return;
    }
    JniUtility::setJavaVM(nullptr);
    runningVm->DestroyJavaVM();
    runningVm = nullptr;
    destroyed = true;
}

}  // namespace eng
