#pragma once

#include <string>

// Runs the Java side of the platform host inside this process: for the desktop
// launcher, which has no Java activity around it.
//
//     if (!JavaHost::start(hostJar, headless)) { /* the bridge takes its fallbacks */ }
//     ... frame loop until eng::Director::getInstance()->isEndRequested() ...
//     JavaHost::stop();   // at process end, after the game's shutdown sequence
//
// The host's ExitGame asks the director to end (Director::end(), at the next
// update); the launcher then leaves its frame loop and runs the shutdown sequence.
class JavaHost {
public:
    // Starts a Java VM (see eng::JavaVirtualMachine for where libjvm is looked for)
    // with jarPath as its class path (more entries may follow, separated by ':')
    // and binds the natives of the host activity class. headless tells the Java side
    // that no window can be shown. One log line either way: the jar the host runs
    // from, or that its class is missing and the bridge takes its fallbacks. False
    // when no VM could be started; true at once when one already runs.
    static bool start(const std::string& jarPath, bool headless);
    // The same on a thread of its own, while the window opens: the first call into the host
    // waits for it (eng::JavaVirtualMachine::startInBackground).
    static void startInBackground(const std::string& jarPath, bool headless);

    // Binds the natives to a class of the running VM: watchVideoComplete,
    // getContentDesignSize and requestExit, each only where the class declares
    // it. False when there is no VM or no such class.
    static bool bindNatives(const char* className);

    // Ends the VM; it cannot be started again in this process.
    static void stop();
};
