#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

// One request the game made of its platform host.
struct HostCall {
    std::string method;
    std::string signature;
    std::vector<std::string> arguments;  // as text, in call order
    bool reachedHost = false;            // false: no VM, or the host lacks the method
    bool threw = false;                  // the host's method ended in a Java exception
};

// The requests made of the host, newest last, whether or not a host answered them,
// so that the automation driver and tests can check what the game asked for.
// Keeps the most recent kCapacity calls. Main thread only.
class HostCallLog {
public:
    static constexpr std::size_t kCapacity = 1000;

    static void record(HostCall call);
    static const std::vector<HostCall>& calls();
    // Calls recorded since the last clear(), those dropped from a full log included: a mark
    // that keeps telling new calls from old ones once the log is full.
    static std::size_t recorded();
    // The index in calls() of the first call recorded after `mark`, a value of recorded().
    static std::size_t indexAfter(std::size_t mark);
    static std::size_t count(const std::string& method);
    static void clear();
};

}  // namespace eng
