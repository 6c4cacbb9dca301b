/*
 * Checks who receives touches and keys, in which order, and what happens when listeners or nodes
 * change on the way. Most touch tests use addTouchable, whose listeners log each phase under the
 * node's name, and then send a whole gesture with tap(). These calls go straight to the dispatcher
 * and need no frame; only the scene change test goes through the view's queue and step(). A
 * listener hears the later phases of a touch only if its onTouchBegan returned true.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/Layer.h"
#include "core/Node.h"
#include "core/Touch.h"

namespace eng::test {
namespace {

class EventDispatcherTest : public CoreTest {
protected:
    EventDispatcher* dispatcher() { return director->getEventDispatcher(); }

    // A 100 x 100 node at the origin with a listener that claims touches inside it and logs every phase.
    EventListenerTouchOneByOne* addTouchable(Node* parent, const std::string& name, int z, bool swallow) {
        Node* node = Node::create();
        node->setName(name);
        node->setContentSize(Size(100, 100));
        parent->addChild(node, z);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, node, name](Touch* touch, Event*) {
            // Logged before the hit test, so a "began" entry means the listener was asked, not
            // that it claimed the touch.
            log.push_back(name + " began");
            // The touch is converted into the node's own space, so the test rectangle starts at
            // zero wherever the node stands.
            return Rect(Vec2::ZERO, node->getContentSize())
                .containsPoint(node->convertTouchToNodeSpace(touch));
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + " cancelled"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // Sends one finger through all three phases with id 0, moving it one unit to the right; the
    // end repeats the last position.
    void tap(float x, float y) {
        dispatcher()->dispatchTouchBegan(0, Vec2(x, y));
        dispatcher()->dispatchTouchMoved(0, Vec2(x + 1, y));
        dispatcher()->dispatchTouchEnded(0, Vec2(x + 1, y));
    }

    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(EventDispatcherTest, TopmostFirstAndSwallowingStopsLowerListeners) {
    addTouchable(scene, "low", 0, true);
    addTouchable(scene, "high", 1, true);
    tap(50, 50);
    EXPECT_EQ(log, (Log{"high began", "high moved", "high ended"}));

    log.clear();
    tap(150, 50);  // outside both: nobody claims
    EXPECT_EQ(log, (Log{"high began", "low began"}));
}

TEST_F(EventDispatcherTest, WithoutSwallowingEveryClaimerFollowsTheTouch) {
    addTouchable(scene, "low", 0, false);
    addTouchable(scene, "high", 1, false);
    tap(50, 50);
    // Both claim the touch, and each phase goes to all claimers, topmost first, before the next
    // phase starts.
    EXPECT_EQ(log, (Log{"high began", "low began", "high moved", "low moved", "high ended", "low ended"}));
}

TEST_F(EventDispatcherTest, DrawOrderDecidesNotArrivalOfListeners) {
    Node* back = Node::create();
    Node* front = Node::create();
    scene->addChild(front, 5);
    scene->addChild(back, -5);
    addTouchable(front, "front", 0, true);
    // Its z of 10 counts only among the children of back. The parents compare first, 5 against -5,
    // so everything under front is on top.
    addTouchable(back, "back", 10, true);  // high local z, but under a low-z parent
    tap(10, 10);
    EXPECT_EQ(log, (Log{"front began", "front moved", "front ended"}));
}

TEST_F(EventDispatcherTest, FixedPrioritiesWrapTheSceneGraph) {
    addTouchable(scene, "graph", 0, false);
    auto fixed = [this](const std::string& name, int priority) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, name](Touch*, Event*) {
            log.push_back(name);
            // Refusing the touch lets the dispatch go on to the next listener and keeps later
            // phases out of the log.
            return false;
        };
        dispatcher()->addEventListenerWithFixedPriority(l, priority);
    };
    fixed("after 2", 2);
    fixed("before -1", -1);
    fixed("after 1", 1);
    fixed("before -9", -9);
    dispatcher()->dispatchTouchBegan(0, Vec2(500, 500));
    // Negative priorities run before the scene graph and positive ones after it, each group in
    // ascending order, whatever the order of registration. The graph node is asked too, although
    // (500, 500) lies outside it.
    EXPECT_EQ(log, (Log{"before -9", "before -1", "graph began", "after 1", "after 2"}));
}

TEST_F(EventDispatcherTest, HiddenOrDetachedNodesGetNothing) {
    Node* parent = Node::create();
    scene->addChild(parent);
    auto* listener = addTouchable(parent, "child", 0, true);
    Node* child = listener->getAssociatedNode();

    // Hides the child through its parent first. Below, the child itself is hidden under a visible
    // parent, and both must silence it.
    parent->setVisible(false);
    tap(50, 50);
    child->setVisible(false);
    parent->setVisible(true);
    tap(50, 50);
    EXPECT_TRUE(log.empty());

    child->setVisible(true);
    // Keeps the child alive while it has no parent. Removing it without cleanup leaves its
    // listener in place, so the node hears touches again once it is back in the tree, without a
    // new registration.
    child->retain();
    child->removeFromParentAndCleanup(false);
    tap(50, 50);
    EXPECT_TRUE(log.empty());
    parent->addChild(child);
    child->release();
    tap(50, 50);
    EXPECT_EQ(log, (Log{"child began", "child moved", "child ended"}));
}

TEST_F(EventDispatcherTest, TouchCarriesStartPreviousAndCurrentLocations) {
    // Each entry holds the start, previous and current location of one phase, in that order.
    std::vector<std::array<Vec2, 3>> seen;
    auto* l = EventListenerTouchOneByOne::create();
    auto record = [&seen](Touch* t, Event*) {
        seen.push_back({t->getStartLocation(), t->getPreviousLocation(), t->getLocation()});
    };
    l->onTouchBegan = [record](Touch* t, Event* e) {
        record(t, e);
        return true;
    };
    l->onTouchMoved = record;
    l->onTouchEnded = record;
    dispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    dispatcher()->dispatchTouchBegan(3, Vec2(1, 1));
    dispatcher()->dispatchTouchMoved(3, Vec2(5, 2));
    dispatcher()->dispatchTouchMoved(9, Vec2(7, 7));  // unknown id: ignored
    dispatcher()->dispatchTouchEnded(3, Vec2(8, 4));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0][2], Vec2(1, 1));
    EXPECT_EQ(seen[1][0], Vec2(1, 1));
    EXPECT_EQ(seen[1][1], Vec2(1, 1));
    EXPECT_EQ(seen[1][2], Vec2(5, 2));
    EXPECT_EQ(seen[2][0], Vec2(1, 1));
    // The previous location is that of the last move of touch 3, (5, 2). The stray (7, 7) of id 9
    // left no trace.
    EXPECT_EQ(seen[2][1], Vec2(5, 2));
    EXPECT_EQ(seen[2][2], Vec2(8, 4));
}

TEST_F(EventDispatcherTest, ChangingListenersDuringDispatchIsSafe) {
    auto* low = addTouchable(scene, "low", 0, false);
    auto* high = addTouchable(scene, "high", 1, false);
    auto* late = EventListenerTouchOneByOne::create();
    late->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("late began");
        return false;
    };
    // Copied before the handler is overwritten, and captured by value below, so that the wrapper
    // can still log and hit-test as before.
    auto original = high->onTouchBegan;
    high->onTouchBegan = [&, original](Touch* t, Event* e) {
        // Removes a listener that would be asked next in this same dispatch; it must not be called
        // any more. The second tap runs this line again, when low is already unregistered.
        dispatcher()->removeEventListener(low);
        if (!late->isRegistered()) {
            // A listener added in the middle of a dispatch joins from the next one on, so "late
            // began" is missing in the first tap. The check above prevents a second registration.
            dispatcher()->addEventListenerWithFixedPriority(late, 1);
        }
        return original(t, e);
    };
    tap(50, 50);
    EXPECT_EQ(log, (Log{"high began", "high moved", "high ended"}));
    log.clear();
    tap(50, 50);
    // Late has fixed priority 1, so it comes after the graph listener, and it gets no move or end
    // because it returned false.
    EXPECT_EQ(log, (Log{"high began", "late began", "high moved", "high ended"}));
}

TEST_F(EventDispatcherTest, NodeRemovedByItsOwnHandlerStopsReceiving) {
    auto* listener = addTouchable(scene, "self", 0, true);
    listener->onTouchMoved = [this](Touch*, Event* e) {
        log.push_back("self moved");
        e->getCurrentTarget()->removeFromParent();  // destroys the node and its listener
    };
    // The first tap removes the node during its move, so the end phase finds no listener, and the
    // second tap finds nobody at all.
    tap(50, 50);
    tap(50, 50);
    EXPECT_EQ(log, (Log{"self began", "self moved"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(EventDispatcherTest, SceneChangeCancelsTouchesInProgress) {
    addTouchable(scene, "old", 0, true);
    // Frame pixels count y downwards: in the 960 pixel high view, y 950 becomes 960 - 950 = 10,
    // which puts the touch at (10, 10) inside the node.
    director->getOpenGLView()->handleTouchBegin(1, 10, 950);
    step();
    director->replaceScene(Scene::create());
    // No end was ever sent for the touch, so the switch has to close it with a cancel while the
    // old listener can still hear it.
    step();
    EXPECT_EQ(log, (Log{"old began", "old cancelled"}));
}

// Records the keys it hears as the direction and the number of the key code, so presses and
// releases can be told apart.
class BackKeyLayer : public Layer {
public:
    static BackKeyLayer* create() {
        auto* layer = new BackKeyLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    void onKeyPressed(KeyCode key, Event*) override { keys.push_back("down " + std::to_string(int(key))); }
    void onKeyReleased(KeyCode key, Event*) override { keys.push_back("up " + std::to_string(int(key))); }
    std::vector<std::string> keys;
};

TEST_F(EventDispatcherTest, KeyboardEnabledLayersReceiveKeysWhileRunning) {
    BackKeyLayer* shown = BackKeyLayer::create();
    BackKeyLayer* hidden = BackKeyLayer::create();
    BackKeyLayer* off = BackKeyLayer::create();
    scene->addChild(shown);
    scene->addChild(hidden);
    scene->addChild(off);
    shown->setKeyboardEnabled(true);
    hidden->setKeyboardEnabled(true);
    hidden->setVisible(false);  // keys are not hit-tested: hidden layers still hear them
    dispatcher()->dispatchKey(KeyCode::Back, true);
    dispatcher()->dispatchKey(KeyCode::Back, false);
    const Log expected{"down " + std::to_string(int(KeyCode::Back)),
                       "up " + std::to_string(int(KeyCode::Back))};
    EXPECT_EQ(shown->keys, expected);
    EXPECT_EQ(hidden->keys, expected);
    EXPECT_TRUE(off->keys.empty());

    shown->setKeyboardEnabled(false);
    hidden->retain();
    // The layer still has its keyboard enabled but no longer runs in a scene, so it hears nothing
    // more. The retain above keeps it alive for the check.
    hidden->removeFromParentAndCleanup(false);
    dispatcher()->dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(shown->keys.size(), 2u);
    EXPECT_EQ(hidden->keys.size(), 2u);
    hidden->release();
}

TEST_F(EventDispatcherTest, ListenerMisuseIsRefused) {
    auto* empty = EventListenerTouchOneByOne::create();  // no onTouchBegan
    dispatcher()->addEventListenerWithSceneGraphPriority(empty, scene);
    EXPECT_FALSE(dispatcher()->hasEventListener(empty));
    auto* l = EventListenerKeyboard::create();
    // With a handler set, the refusal below can only be due to the priority.
    l->onKeyPressed = [](KeyCode, Event*) {};
    // Zero is refused as a fixed priority: the scene graph sits between the negative and the
    // positive ones.
    dispatcher()->addEventListenerWithFixedPriority(l, 0);
    EXPECT_FALSE(l->isRegistered());
    dispatcher()->addEventListenerWithFixedPriority(l, 1);
    dispatcher()->addEventListenerWithFixedPriority(l, 1);
    EXPECT_TRUE(l->isRegistered());
    // One error each for the listener without onTouchBegan, the priority 0 and the second
    // registration of l.
    EXPECT_EQ(errors.size(), 3u);
}

}  // namespace
}  // namespace eng::test
