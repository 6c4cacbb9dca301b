#include "core/AutoreleasePool.h"

#include <algorithm>

#include "core/Ref.h"

namespace eng {
namespace {

std::vector<AutoreleasePool*>& poolStack() {
    static std::vector<AutoreleasePool*> stack;
    return stack;
}

}  // namespace

AutoreleasePool::AutoreleasePool() {
    poolStack().push_back(this);
}

AutoreleasePool::~AutoreleasePool() {
    drain();
    auto& stack = poolStack();
    // Removal is by value, so a pool that is not on top can go too.
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

AutoreleasePool& AutoreleasePool::current() {
    auto& stack = poolStack();
    if (stack.empty()) {
        // Never destroyed: objects may be autoreleased during static destruction.
        static AutoreleasePool* processPool = new AutoreleasePool();
        (void)processPool;
    }
    return *stack.back();
}

void AutoreleasePool::add(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    while (!objects_.empty()) {
        std::vector<Ref*> releasing;
        // The batch is swapped out first because a release may add to objects_ again, which would
        // invalidate the loop's iterators; the outer loop then takes the new ones.
        releasing.swap(objects_);
        for (Ref* object : releasing) {
            object->release();
        }
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace eng
