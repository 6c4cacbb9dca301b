#pragma once

namespace kel {

// Base of the singletons that are not engine objects; it only makes the destructor
// virtual so that Singleton<T>::destroyInstance deletes the whole object.
class SingletonBase {
public:
    virtual ~SingletonBase() = default;
};

}  // namespace kel
