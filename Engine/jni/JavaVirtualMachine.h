#pragma once

#include <jni.h>

#include <functional>
#include <string>
#include <vector>

namespace eng {

// A Java VM embedded in this process, for hosts whose platform side is written in
// Java. libjvm is loaded at run time, so a machine without a JDK runs the same
// program with no VM (every JNI look-up then reports "not found").
//
// Only one VM can ever exist in a process, and once destroyed it cannot be
// created again; start() after shutdown() fails with a log line.
class JavaVirtualMachine {
public:
    // Where libjvm is looked for, in order: $JAVA_HOME/lib/server/libjvm.so, the JDK
    // found when the engine was built, the system's default JDK; each path once.
    static std::vector<std::string> libraryCandidates();

    // Starts the VM with the given class path entries and extra VM options, and
    // makes it the one JniUtility uses. Returns false (one log line) when no
    // libjvm is found or the VM does not start. A second start returns true and
    // keeps the running VM.
    static bool start(const std::vector<std::string>& classPath,
                      const std::vector<std::string>& options = {});
    // The same on a thread of its own, so that the VM's start (tens of milliseconds) overlaps the
    // window's: every later use of the VM (isRunning, get, shutdown, JniUtility::getEnv) waits
    // until it is up or has failed. `whenUp` runs on that thread once the VM is up, attached to it.
    // Called once, from the main thread.
    static void startInBackground(const std::vector<std::string>& classPath,
                                  const std::vector<std::string>& options, std::function<void()> whenUp);
    // Waits for a start begun by startInBackground (at once when none is running, and on the
    // starting thread itself).
    static void awaitStart();
    static bool isRunning();
    static JavaVM* get();

    // Destroys the VM (waiting for its non-daemon threads) and forgets it.
    static void shutdown();
};

}  // namespace eng
