#pragma once

#include <utility>

namespace eng {

// Base of every reference-counted engine object. An object starts with one
// reference owned by its creator; create() functions hand that reference to the
// current autorelease pool, so a caller that wants to keep the object retains it.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++referenceCount_; }
    // Drops one reference; the object deletes itself when the last one goes.
    void release();
    // Releases the object when the current pool is drained (the end of the frame).
    Ref* autorelease();

    unsigned int getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    unsigned int referenceCount_ = 1;
};

// Releases a reference-counted member and clears it.
template <typename T>
void safeRelease(T*& ref) {
    if (ref) {
        ref->release();
        ref = nullptr;
    }
}

// The usual create(): constructs T, runs init() and hands the object to the autorelease pool;
// nullptr, with the object destroyed, when init() fails.
template <typename T, typename... Args>
T* createInitialized(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    if (!object->init()) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace eng
