#include "core/NotificationCenter.h"

#include <algorithm>
#include <memory>

namespace eng {
namespace {

// Not a static object on purpose: nothing runs at process exit, when the log and the
// libraries it would call may already be gone. The host destroys it in order.
NotificationCenter* instance = nullptr;

}  // namespace

NotificationCenter* NotificationCenter::getInstance() {
    if (instance == nullptr) {
        instance = new NotificationCenter();
    }
    return instance;
}

void NotificationCenter::destroyInstance() {
    delete instance;
    instance = nullptr;
}

void NotificationCenter::addObserver(const void* target, Handler handler, const std::string& name,
                                     Ref* object) {
    ObserverList& list = channels_[name];
    for (const auto& observer : list) {
        if (observer->active && observer->target == target) {
            return;
        }
    }
    list.push_back(std::make_unique<Observer>(Observer{target, std::move(handler), object, true}));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    auto it = channels_.find(name);
    if (it == channels_.end()) {
        return;
    }
    for (auto& observer : it->second) {
        if (observer->target == target) {
            observer->active = false;
            needsCompact_ = true;
        }
    }
    compact();
}

int NotificationCenter::removeAllObservers(const void* target) {
    int removed = 0;
    for (auto& channel : channels_) {
        for (auto& observer : channel.second) {
            if (observer->active && observer->target == target) {
                observer->active = false;
                ++removed;
            }
        }
    }
    needsCompact_ = needsCompact_ || removed > 0;
    compact();
    return removed;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    if (postTap_)
        postTap_(name);
    auto it = channels_.find(name);
    if (it == channels_.end()) {
        return;
    }
    // Channels are only erased and observers only freed while no post runs, so the list,
    // the indices and the observer being called stay valid however the handlers change the
    // registrations. Observers added meanwhile sit past `count`.
    ObserverList& list = it->second;
    const std::size_t count = list.size();
    ++postDepth_;
    for (std::size_t i = 0; i < count; ++i) {
        const Observer& observer = *list[i];
        if (observer.active && (observer.object == nullptr || observer.object == object)) {
            observer.handler(object);
        }
    }
    --postDepth_;
    compact();
}

int NotificationCenter::getObserverCount(const std::string& name) const {
    auto it = channels_.find(name);
    if (it == channels_.end()) {
        return 0;
    }
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(),
                                          [](const auto& observer) { return observer->active; }));
}

void NotificationCenter::compact() {
    if (postDepth_ > 0 || !needsCompact_) {
        return;
    }
    needsCompact_ = false;
    for (auto it = channels_.begin(); it != channels_.end();) {
        ObserverList& list = it->second;
        list.erase(
            std::remove_if(list.begin(), list.end(), [](const auto& observer) { return !observer->active; }),
            list.end());
        it = list.empty() ? channels_.erase(it) : std::next(it);
    }
}

}  // namespace eng
