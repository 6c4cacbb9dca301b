#include <gtest/gtest.h>

#include "Common/Singleton.h"
#include "core/Ref.h"

namespace {

int destroyed = 0;

class Manager : public kel::Singleton<Manager> {
public:
    ~Manager() override { ++destroyed; }
    int value = 0;

private:
    friend class kel::Singleton<Manager>;
    Manager() = default;
};

// A reference-counted singleton whose destructor reaches its own instance, as a manager
// does when the objects it owns unregister themselves while it is being destroyed.
class Registry : public kel::Singleton<Registry, eng::Ref> {
public:
    ~Registry() override { sawItself = Registry::getInstance() == this; }
    static inline bool sawItself = false;
};

TEST(SingletonTest, CreatesOnFirstUseAndDestroysOnce) {
    destroyed = 0;
    EXPECT_FALSE(Manager::hasInstance());
    Manager* first = Manager::getInstance();
    first->value = 3;
    EXPECT_EQ(Manager::getInstance(), first);
    Manager::destroyInstance();
    Manager::destroyInstance();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(Manager::hasInstance());
    EXPECT_EQ(Manager::getInstance()->value, 0);  // a fresh one
    Manager::destroyInstance();
}

TEST(SingletonTest, ADestructorThatReachesTheInstanceFindsTheSameObject) {
    Registry* registry = Registry::getInstance();
    EXPECT_EQ(registry->getReferenceCount(), 1u);
    Registry::destroyInstance();
    EXPECT_TRUE(Registry::sawItself);
    EXPECT_FALSE(Registry::hasInstance());
}

}  // namespace
