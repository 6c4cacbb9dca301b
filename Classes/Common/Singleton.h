#pragma once

#include "Common/SingletonBase.h"

namespace kel {

// A lazily created single instance of T, reached through getInstance():
//
//     class SoundManage : public kel::Singleton<SoundManage, eng::Ref> { ... };
//
// Base is kel::SingletonBase or eng::Ref. The instance pointer alone owns the object, even
// when Base is reference counted: destroyInstance deletes it, nothing releases it. A class
// with a private constructor befriends kel::Singleton<T, Base>.
template <typename T, typename Base = SingletonBase>
class Singleton : public Base {
public:
    static T* getInstance() {
        if (instance_ == nullptr) {
            instance_ = new T();
        }
        return instance_;
    }

    // The pointer is cleared only after the destructor ran, so code the destructor calls
    // that reaches getInstance() still finds the object being destroyed rather than
    // creating a fresh one.
    static void destroyInstance() {
        if (instance_ != nullptr) {
            delete instance_;
            instance_ = nullptr;
        }
    }

    static bool hasInstance() { return instance_ != nullptr; }

protected:
    Singleton() = default;
    ~Singleton() override = default;

private:
    static inline T* instance_ = nullptr;
};

}  // namespace kel
