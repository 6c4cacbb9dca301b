#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Ref;

// Named channels with synchronous delivery.
//
// postNotification calls, before it returns and in registration order, every observer of
// the name whose object filter is none or equal to the posted object. Handlers may add or
// remove observers (themselves included) and post again: an observer removed during a post
// is not called afterwards, one added during a post first hears the next post.
//
// The centre keeps no reference on targets, handlers' objects or filters: an observer
// removes itself (usually in its destructor) before it goes away.
//
//     NotificationCenter::getInstance()->addObserver(this, &GameForm::hideItemUserTip,
//                                                    "hideItemTips");
//     NotificationCenter::getInstance()->postNotification("hideItemTips");
//     NotificationCenter::getInstance()->removeObserver(this, "hideItemTips");
//
// Process-wide singleton; main thread only.
class NotificationCenter {
public:
    using Handler = std::function<void(Ref*)>;

    static NotificationCenter* getInstance();
    static void destroyInstance();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // A target observes a name once: adding the same target and name again is ignored.
    template <typename T>
    void addObserver(T* target, void (T::*handler)(Ref*), const std::string& name, Ref* object = nullptr) {
        addObserver(static_cast<const void*>(target),
                    Handler([target, handler](Ref* o) { (target->*handler)(o); }), name, object);
    }
    void addObserver(const void* target, Handler handler, const std::string& name, Ref* object = nullptr);

    void removeObserver(const void* target, const std::string& name);
    // Removes every name the target observes; returns how many observers went.
    int removeAllObservers(const void* target);

    void postNotification(const std::string& name, Ref* object = nullptr);

    int getObserverCount(const std::string& name) const;

    // Hears the name of every post, before any observer does: the automation driver's record of
    // what the game posted. An empty function removes it.
    using PostTap = std::function<void(const std::string& name)>;
    void setPostTap(PostTap tap) { postTap_ = std::move(tap); }

private:
    struct Observer {
        const void* target;
        Handler handler;
        Ref* object;
        bool active;
    };
    // Observers live on the heap so that one stays in place while its handler runs, even
    // when that handler adds observers to the same list.
    using ObserverList = std::vector<std::unique_ptr<Observer>>;

    void compact();

    std::unordered_map<std::string, ObserverList> channels_;
    PostTap postTap_;
    int postDepth_ = 0;
    bool needsCompact_ = false;
};

}  // namespace eng
