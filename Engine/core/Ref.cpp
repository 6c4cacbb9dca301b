/*
 * Ends the life of counted objects: release() deletes at zero, while autorelease() registers the
 * object with the current pool.
 */
#include "core/Ref.h"

#include "core/AutoreleasePool.h"
#include "core/Log.h"

namespace eng {

Ref::~Ref() = default;

void Ref::release() {
    if (referenceCount_ == 0) {
        logError("Ref::release on an object that has no reference left");
        return;
    }
    // The object must come from new, since reaching zero deletes it.
    if (--referenceCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

}  // namespace eng
