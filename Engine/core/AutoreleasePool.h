#pragma once

#include <vector>

namespace eng {

class Ref;

// Holds one pending release for each autoreleased object; the director drains it
// at the end of every frame. Pools nest: the innermost one is current.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    // The innermost pool; a process-wide pool exists from first use.
    static AutoreleasePool& current();

    void add(Ref* object);
    // Releases every object added so far; objects autoreleased while draining
    // are released in the same call.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

}  // namespace eng
