#include "jni/HostCallLog.h"

#include <algorithm>

namespace eng {

namespace {

std::vector<HostCall>& entries() {
    static std::vector<HostCall> log;
    return log;
}

std::size_t recordedCount = 0;

}  // namespace

void HostCallLog::record(HostCall call) {
    std::vector<HostCall>& log = entries();
    if (log.size() >= kCapacity) {
        // Leaves room for exactly one more entry.
        log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(log.size() - kCapacity + 1));
    }
    log.push_back(std::move(call));
    ++recordedCount;
}

const std::vector<HostCall>& HostCallLog::calls() {
    return entries();
}

std::size_t HostCallLog::recorded() {
    return recordedCount;
}

std::size_t HostCallLog::indexAfter(std::size_t mark) {
    const std::size_t kept = entries().size();
    const std::size_t dropped = recordedCount - kept;
    // With 12 recorded and 10 kept, 2 were dropped: mark 5 gives index 3, mark 1 gives 0.
    return mark <= dropped ? 0 : std::min(mark - dropped, kept);
}

std::size_t HostCallLog::count(const std::string& method) {
    const std::vector<HostCall>& log = entries();
    return static_cast<std::size_t>(
        std::count_if(log.begin(), log.end(), [&](const HostCall& call) { return call.method == method; }));
}

void HostCallLog::clear() {
    entries().clear();
    // Reset together with the list, since indexAfter() subtracts one count from the other.
    recordedCount = 0;
}

}  // namespace eng
