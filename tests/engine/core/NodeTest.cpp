/*
 * Builds small node trees under a running scene and checks what a tree promises: child order,
 * lookups, running state, cleanup, colour and opacity cascades, and transforms. Probe nodes append
 * their draws and enter/exit events to a log held by the fixture, so a test clears the log, acts
 * or steps a frame, and compares the exact sequence. The other tests use plain nodes and read
 * state back through getters. Where a detached node is used again, retain() and release() bracket
 * the time it has no parent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/ActionInterval.h"
#include "core/Layer.h"
#include "core/Node.h"

namespace eng::test {
namespace {

// Records draw calls and life-cycle events into a shared log.
class Probe : public Node {
public:
    // Construction takes two steps, the constructor and then init(). autorelease() hands the first
    // reference to the pool, so the caller owns nothing and the parent that adopts the probe keeps
    // it alive.
    static Probe* create(const std::string& name, std::vector<std::string>* log) {
        auto* p = new Probe();
        p->init();
        p->setName(name);
        p->log_ = log;
        p->autorelease();
        return p;
    }
    // Frames in these tests are drawn without a renderer, hence the null check. The log gets one
    // line per draw, so a node skipped by the visit leaves no trace.
    void draw(Renderer* renderer, const Mat4&, uint32_t) override {
        EXPECT_EQ(renderer, nullptr);
        log_->push_back(getName());
    }
    // Node::onEnter() runs first and enters the children, so a child's line comes before its
    // parent's. onExit() logs before calling its base, which makes the parent's line come first
    // there.
    void onEnter() override {
        Node::onEnter();
        log_->push_back("enter " + getName());
    }
    void onExit() override {
        log_->push_back("exit " + getName());
        Node::onExit();
    }

private:
    // Not owned. It must be set before the probe enters a scene or is drawn, since both write
    // through it unchecked.
    std::vector<std::string>* log_ = nullptr;
};

class NodeTest : public CoreTest {
protected:
    // Outlives the probes, which still write to it while the director tears the scene down.
    std::vector<std::string> log;
};

// Returns the names in stored child order. The callers compare it before any frame has run, so
// that order must already be right after an add or a reorder.
std::vector<std::string> names(const Node* parent) {
    std::vector<std::string> out;
    for (const Node* child : parent->getChildren()) {
        out.push_back(child->getName());
    }
    return out;
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrivalAndDrawnAroundTheParent) {
    Probe* parent = Probe::create("parent", &log);
    scene->addChild(parent);
    parent->addChild(Probe::create("a0", &log), 0);
    parent->addChild(Probe::create("b-1", &log), -1);
    parent->addChild(Probe::create("c0", &log), 0);
    parent->addChild(Probe::create("d2", &log), 2);
    parent->addChild(Probe::create("e-1", &log), -1);
    // Sorted by z first, then by arrival: b-1 was added before e-1, and a0 before c0.
    EXPECT_EQ(names(parent), (std::vector<std::string>{"b-1", "e-1", "a0", "c0", "d2"}));

    // Asking for the same z still counts as a new arrival, so a0 moves behind c0. Likewise d2
    // joins the -1 group last, after b-1 and e-1.
    parent->reorderChild(parent->getChildByName("a0"), 0);
    parent->getChildByName("d2")->setLocalZOrder(-1);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"b-1", "e-1", "d2", "c0", "a0"}));

    // Drops the enter lines written while the tree was built, leaving only the draws of the next
    // frame.
    log.clear();
    step();
    // Children with a negative z are drawn before the parent, those at zero or above after it.
    EXPECT_EQ(log, (std::vector<std::string>{"b-1", "e-1", "d2", "parent", "c0", "a0"}));

    parent->getChildByName("e-1")->setVisible(false);
    log.clear();
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"b-1", "d2", "parent", "c0", "a0"}));
}

TEST_F(NodeTest, LookupsTagsAndParents) {
    Node* parent = Node::create();
    scene->addChild(parent);
    Node* tagged = Node::create();
    // The arguments are child, z order and tag. The overload used below takes a name in place of
    // the tag.
    parent->addChild(tagged, 3, 42);
    Node* named = Node::create();
    parent->addChild(named, 0, "Image_1");
    EXPECT_EQ(parent->getChildByTag(42), tagged);
    EXPECT_EQ(tagged->getLocalZOrder(), 3);
    EXPECT_EQ(parent->getChildByName("Image_1"), named);
    EXPECT_EQ(parent->getChildByName("nope"), nullptr);
    EXPECT_EQ(named->getParent(), parent);
    EXPECT_EQ(named->getScene(), scene);

    parent->removeChildByTag(42);
    EXPECT_EQ(parent->getChildByTag(42), nullptr);
    parent->removeChildByName("Image_1");
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, MisuseLogsTheAssertionLineAndChangesNothing) {
    Node* parent = Node::create();
    Node* child = Node::create();
    scene->addChild(parent);
    parent->addChild(child);
    // This and the next two calls are each refused with one error line, which gives the three
    // errors counted below. The scene still has one child, the parent.
    scene->addChild(child);  // already has a parent
    parent->addChild(parent);
    parent->addChild(nullptr);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(errors.size(), 3u);
    // Ends the test here if nothing was logged, because reading errors[0] from an empty vector
    // would be undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find(" function:addChild line:"), std::string::npos);
}

TEST_F(NodeTest, RunningStateFollowsTheSceneAndEnterExitReachTheSubtree) {
    Probe* parent = Probe::create("p", &log);
    // The parent is not in a scene yet, so adding the child logs no enter event. Both enter when
    // the scene takes the parent.
    parent->addChild(Probe::create("c", &log));
    EXPECT_FALSE(parent->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(parent->getChildByName("c")->isRunning());
    // Added to a parent that is already running, so it enters at once instead of waiting for a
    // frame.
    parent->addChild(Probe::create("late", &log));
    EXPECT_EQ(log, (std::vector<std::string>{"enter c", "enter p", "enter late"}));
    log.clear();
    // Removal gives up the scene's hold on the parent. This reference keeps it and its children
    // usable for the checks that follow.
    parent->retain();
    parent->removeFromParentAndCleanup(false);
    EXPECT_FALSE(parent->getChildByName("late")->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"exit p", "exit c", "exit late"}));
    parent->release();
}

TEST_F(NodeTest, RemovalWithoutCleanupKeepsActionsAndTimersForTheNextParent) {
    Node* first = Node::create();
    Node* second = Node::create();
    scene->addChild(first);
    scene->addChild(second);
    Node* node = Node::create();
    first->addChild(node);
    // At 60 frames per second this moves one unit a frame, so 30 frames bring x to about 30. The
    // tolerance of 0.5 used below is half a frame's movement.
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    step(30);
    EXPECT_EQ(ticks, 30);

    node->retain();
    // Passing false keeps the action and the timer but pauses them, so the next 30 frames change
    // neither the tick count nor the position.
    node->removeFromParentAndCleanup(false);
    step(30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(node->isScheduled("tick"));
    EXPECT_EQ(ticks, 30) << "paused while out of the scene";
    EXPECT_NEAR(node->getPositionX(), 30.0f, 0.5f);

    // Entering the scene under the new parent resumes both from where they stopped. The remaining
    // 30 frames end the move at 60 and bring the ticks to 60.
    second->addChild(node);
    // The extra reference can go only after the new parent has taken its own.
    node->release();
    step(30);
    EXPECT_EQ(ticks, 60);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3f);

    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    node->retain();
    node->removeFromParent();  // with cleanup
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
    // Going back into the scene does not revive what cleanup removed, so ticks stays at 60.
    scene->addChild(node);
    node->release();
    step(10);
    EXPECT_EQ(ticks, 60);
}

TEST_F(NodeTest, CleanupReachesTheWholeSubtree) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    child->runAction(MoveBy::create(1.0f, Vec2(1, 1)));
    int ticks = 0;
    child->schedule([&](float) { ++ticks; }, 0.0f, "t");
    // The child is inspected after its parent is removed, and the parent might be destroyed by
    // then, taking its hold on the child with it.
    child->retain();
    // Cleanup is requested on the parent, while the action and the timer belong to the child. No
    // frame has run yet, so the tick count must stay zero.
    scene->removeChild(parent, true);
    step(5);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(ticks, 0);
    child->release();
}

TEST_F(NodeTest, OpacityAndColourCascade) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    scene->addChild(parent);

    parent->setOpacity(128);
    // The displayed value is the node's own value times the parent's displayed value over 255: 128
    // * 128 / 255 is 64. The grandchild, itself at 255, shows the same 64.
    child->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);

    parent->setColor(Color3B(255, 0, 128));
    child->setColor(Color3B(128, 255, 255));
    // Colour cascades per channel: red 255 * 128 / 255 = 128, green 0, blue 128 * 255 / 255 = 128.
    // The grandchild's own white changes nothing.
    EXPECT_EQ(grandchild->getDisplayedColor(), Color3B(128, 0, 128));

    // The switch governs what the child passes down, not what it receives. The grandchild returns
    // to its own 255 while the child keeps 64.
    child->setCascadeOpacityEnabled(false);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);

    Node* late = Node::create();
    child->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 64) << "a new child takes the cascade at once";
    late->retain();
    late->removeFromParent();
    // Without a parent nothing is multiplied in, so the node shows its own opacity again.
    EXPECT_EQ(late->getDisplayedOpacity(), 255);
    late->release();
}

TEST_F(NodeTest, TransformsAndConversions) {
    Node* parent = Node::create();
    parent->setPosition(10, 0);
    parent->setScale(0.5f);
    scene->addChild(parent);
    Node* node = Node::create();
    node->setContentSize(Size(50, 20));
    node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    node->setPosition(100, 100);
    node->setScale(2.0f);
    node->setRotation(90.0f);  // clockwise
    parent->addChild(node);

    // Bottom-left corner: (-25, -10) from the anchor, scaled to (-50, -20), turned clockwise to
    // (-20, 50), placed at (80, 150) in the parent, which halves and shifts it.
    EXPECT_TRUE(node->getNodeToParentTransform().transformPoint(Vec2(0, 0)).equals(Vec2(80, 150)));
    // The parent halves (80, 150) to (40, 75) and shifts it by (10, 0), giving (50, 75).
    EXPECT_TRUE(node->convertToWorldSpace(Vec2(0, 0)).equals(Vec2(50, 75)));
    EXPECT_TRUE(node->convertToNodeSpace(Vec2(50, 75)).equals(Vec2(0, 0)));
    // The AR variants measure from the anchor point instead of the corner. The anchor sits at
    // (100, 100) in the parent, which maps to (60, 50).
    EXPECT_TRUE(node->convertToWorldSpaceAR(Vec2(0, 0)).equals(Vec2(60, 50)));
    EXPECT_TRUE(node->convertToNodeSpaceAR(Vec2(60, 50)).equals(Vec2(0, 0)));
    // The box is in the parent's space: 50 by 20 doubles to 100 by 40, the quarter turn makes it
    // 40 by 100, and centring that on (100, 100) puts its corner at (80, 50).
    EXPECT_TRUE(node->getBoundingBox().equals(Rect(80, 50, 40, 100)));
    const Vec2 back = node->getWorldToNodeTransform().transformPoint(node->convertToWorldSpace(Vec2(13, 7)));
    EXPECT_TRUE(back.equals(Vec2(13, 7)));

    // Layers ignore the anchor: their position places the bottom-left corner.
    Layer* layer = Layer::create();
    layer->setPosition(5, 5);
    scene->addChild(layer);
    EXPECT_EQ(layer->getContentSize(), Size(640, 960));
    EXPECT_TRUE(layer->convertToWorldSpace(Vec2(0, 0)).equals(Vec2(5, 5)));
    EXPECT_TRUE(layer->getBoundingBox().equals(Rect(5, 5, 640, 960)));
    layer->setScale(0.5f);  // scaled around the anchor, the middle
    // The middle stays at (5 + 320, 5 + 480) = (325, 485). Half of the scaled size, (160, 240),
    // lies below and left of it.
    EXPECT_TRUE(layer->convertToWorldSpace(Vec2(0, 0)).equals(Vec2(165, 245)));
}

TEST_F(NodeTest, TheWorldTransformDrawnWithFollowsEveryChangeAboveTheNode) {
    // A still node keeps the world transform of its last visit: each change above it, made while it
    // was hidden, away or drawn elsewhere, must still reach it by the next frame.
    Node* top = Node::create();
    Node* parent = Node::create();
    Node* other = Node::create();
    Node* node = Node::create();
    scene->addChild(top);
    top->addChild(parent);
    top->addChild(other);
    parent->addChild(node);
    node->setPosition(3, 4);
    // Turned so that a node drawn with the wrong parent's transform would give different numbers.
    other->setRotation(30);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases run in order on the same nodes and their changes add up, so inserting or moving
    // one alters the starting state of those after it.
    const Case cases[] = {
        {"nothing", [] {}},
        {"the top moves", [&] { top->setPosition(10, 20); }},
        {"the parent turns", [&] { parent->setRotation(45); }},
        {"the parent moves while the node is hidden",
         [&] {
             node->setVisible(false);
             parent->setPosition(7, 0);
             // This frame passes without visiting the node, so the parent's change must still be
             // noticed once the node is visible again.
             step();
             node->setVisible(true);
         }},
        {"the top scales while the parent is hidden",
         [&] {
             parent->setVisible(false);
             top->setScale(2);
             step();
             parent->setVisible(true);
         }},
        {"the parent moves while the node is away",
         [&] {
             node->retain();
             node->removeFromParentAndCleanup(false);
             parent->setPosition(-5, 9);
             step();
             parent->addChild(node);
             node->release();
         }},
        {"the node goes to another parent",
         [&] {
             node->retain();
             node->removeFromParentAndCleanup(false);
             other->addChild(node);
             node->release();
         }},
        {"the node was drawn under another matrix",
         [&] { node->visit(nullptr, Mat4::translation(100, 100), Node::FLAGS_TRANSFORM_DIRTY); }},
    };
    for (const Case& c : cases) {
        c.change();
        step();
        // The expected matrix is worked out from the chain of parents, while the drawn one was
        // stored by the last visit. A stale cached transform shows up as a difference between
        // them.
        const Mat4 expected = node->getNodeToWorldTransform();
        const Mat4& drawn = node->getModelViewTransform();
        // These entries hold the flat part of the matrix: 0, 1, 4 and 5 turn and scale, 12 and 13
        // move.
        for (int i : {0, 1, 4, 5, 12, 13}) {
            EXPECT_NEAR(drawn.m[i], expected.m[i], 1e-4f) << c.what << ", entry " << i;
        }
    }
}

}  // namespace
}  // namespace eng::test
