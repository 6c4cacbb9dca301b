#include "Platform/JavaHost.h"

#include <jni.h>

#include <vector>

#include "Platform/KelJni.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Scheduler.h"
#include "jni/JavaVirtualMachine.h"
#include "jni/JniUtility.h"

namespace {

void JNICALL requestExit(JNIEnv*, jclass) {
    // The host may ask from any thread; the director is main-thread only.
    eng::Director::getInstance()->getScheduler()->performOnMainThread(
        [] { eng::Director::getInstance()->end(); });
}

std::vector<std::string> vmOptions(bool headless) {
    // The host is a handful of small classes: one collector thread instead of one a core, the
    // quick compiler only, and no performance-counter file, 3 MB less resident beside the game.
    std::vector<std::string> options = {"-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1", "-XX:-UsePerfData"};
    if (headless) {
        options.emplace_back("-Djava.awt.headless=true");
    }
    return options;
}

void bindHostNatives(const std::string& jarPath) {
    if (JavaHost::bindNatives(KelJni::HOST_ACTIVITY_CLASS)) {
        eng::logInfo("Java host from %s", jarPath.c_str());
    } else {
        eng::logError("Java host: %s is not in %s; the bridge takes its fallbacks",
                      KelJni::HOST_ACTIVITY_CLASS, jarPath.c_str());
    }
}

}  // namespace

bool JavaHost::start(const std::string& jarPath, bool headless) {
    if (eng::JavaVirtualMachine::isRunning()) {
        return true;
    }
    if (!eng::JavaVirtualMachine::start({jarPath}, vmOptions(headless))) {
        return false;
    }
    bindHostNatives(jarPath);
    return true;
}

void JavaHost::startInBackground(const std::string& jarPath, bool headless) {
    eng::JavaVirtualMachine::startInBackground({jarPath}, vmOptions(headless),
                                               [jarPath] { bindHostNatives(jarPath); });
}

bool JavaHost::bindNatives(const char* className) {
    JNIEnv* env = eng::JniUtility::getEnv();
    if (env == nullptr) {
        return false;
    }
    jclass hostClass = env->FindClass(className);
    if (hostClass == nullptr) {
        env->ExceptionClear();
        return false;
    }
    const JNINativeMethod natives[] = {
        {const_cast<char*>("watchVideoComplete"), const_cast<char*>("(ILjava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_org_pomerle_host_HostActivity_watchVideoComplete)},
        {const_cast<char*>("getContentDesignSize"), const_cast<char*>("()[F"),
         reinterpret_cast<void*>(&Java_org_pomerle_host_HostActivity_getContentDesignSize)},
        {const_cast<char*>("requestExit"), const_cast<char*>("()V"), reinterpret_cast<void*>(&requestExit)},
    };
    // One at a time: registering a native the class does not declare fails, and
    // must not keep the others from being bound.
    for (const JNINativeMethod& native : natives) {
        if (env->RegisterNatives(hostClass, &native, 1) != JNI_OK) {
            env->ExceptionClear();
        }
    }
    env->DeleteLocalRef(hostClass);
    return true;
}

void JavaHost::stop() {
    // The host's windows go first: the VM waits for its window thread, which ends only once no
    // window is left (an open grown-ups' question would keep the program from ending).
    {
        // Its class reference goes before the VM does.
        eng::JniStaticMethod closeWindows;
        if (eng::JniUtility::findStaticMethod(closeWindows, KelJni::HOST_ACTIVITY_CLASS, "closeWindows",
                                              "()V")) {
            closeWindows.env->CallStaticVoidMethod(closeWindows.classRef, closeWindows.method);
            eng::JniUtility::clearException(closeWindows.env, "closeWindows");
        }
    }
    eng::JavaVirtualMachine::shutdown();
}
