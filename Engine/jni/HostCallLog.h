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
};

// The requests made of the host, newest last, whether or not a host answered them,
// so that the automation driver and tests can check what the game asked for.
// Keeps the most recent kCapacity calls. Main thread only.
class HostCallLog {
public:
    static constexpr std::size_t kCapacity = 1000;

    static void record(HostCall call);
    static const std::vector<HostCall>& calls();
    static std::size_t count(const std::string& method);
    static void clear();
};

}  // namespace eng
