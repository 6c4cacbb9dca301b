#pragma once

#include <jni.h>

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
    static bool isRunning();
    static JavaVM* get();

    // Destroys the VM (waiting for its non-daemon threads) and forgets it.
    static void shutdown();
};

}  // namespace eng
