/*
 * Stresses the scene graph by letting action, timer and touch callbacks rewire the tree they run
 * in. mutate() applies one random change to a random node. Nodes it adds get callbacks from
 * decorate(), which call mutate() again, so the changes feed themselves after a short seeding. The
 * test drives touches and frames, swaps the scene halfway and finally walks the tree. The scene
 * member must name the running scene, because picking a node and the final walk both start there.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "CoreFixture.h"
#include "core/ActionEase.h"
#include "core/ActionInstant.h"
#include "core/ActionInterval.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/Node.h"
#include "core/Touch.h"

namespace eng::test {
namespace {

// Callbacks of every kind (actions, timers, touches) add, move and remove nodes, including the one
// they run on, for a few hundred frames. The sanitizer build turns any dangling pointer into a failure.
class SceneGraphChurnTest : public CoreTest {
protected:
    // The fixed seed repeats the same choices on each run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 random{1234};

    // Gives 0 to n - 1, both included, so n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    // Any node of the running scene, the scene included.
    Node* anyNode() {
        std::vector<Node*> all{scene};
        // Walks breadth first by index, because push_back may reallocate the vector and would
        // invalidate iterators. The scene is in the list from the start, so pick() gets at least
        // 1.
        for (std::size_t i = 0; i < all.size(); ++i) {
            for (Node* child : all[i]->getChildren()) {
                all.push_back(child);
            }
        }
        return all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
    }

    int mutations = 0;
    void mutate() {
        ++mutations;
        Node* target = anyNode();
        // Adding has two of the seven outcomes, which helps the tree grow against the removals.
        switch (pick(7)) {
            case 0:
            case 1: {
                Node* child = Node::create();
                child->setContentSize(Size(200, 200));
                // The z order ranges from -2 to 2, so children land on both sides of their parent
                // in drawing order.
                target->addChild(child, pick(5) - 2);
                decorate(child);
                break;
            }
            case 2:
                // The scene is the root and has no parent to leave. Half of the removals skip
                // cleanup.
                if (target != scene)
                    target->removeFromParentAndCleanup(pick(2) == 0);
                break;
            case 3:
                if (target != scene && target->getParent() != scene) {
                    // Holds the node between leaving its old parent and joining the scene, when no
                    // parent owns it.
                    target->retain();
                    target->removeFromParentAndCleanup(false);
                    scene->addChild(target);
                    target->release();
                }
                break;
            case 4:
                target->stopAllActions();
                break;
            case 5:
                target->setVisible(!target->isVisible());
                break;
            default:
                target->unscheduleAllCallbacks();
                break;
        }
    }

    void decorate(Node* node) {
        // The move lasts 0 to 0.15 s, so some sequences begin with an action of no length.
        node->runAction(Sequence::create(EaseBounceOut::create(MoveBy::create(0.05f * pick(4), Vec2(3, 3))),
                                         CallFuncN::create([this](Node*) { mutate(); }),
                                         DelayTime::create(0.02f * pick(3))));
        if (pick(2) == 0) {
            node->runAction(RepeatForever::create(
                Sequence::create(DelayTime::create(0.05f), CallFunc::create([this] { mutate(); }))));
        }
        node->schedule([this](float) { mutate(); }, 0.03f * pick(4), pick(3), 0.0f, "churn");
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(pick(2) == 0);
        listener->onTouchBegan = [this](Touch*, Event*) {
            // May remove the very node this listener belongs to. The random result then decides
            // whether the touch is claimed, and with it whether move and end events follow.
            mutate();
            return pick(2) == 0;
        };
        listener->onTouchMoved = [this](Touch*, Event*) { mutate(); };
        listener->onTouchEnded = [this](Touch*, Event*) { mutate(); };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    }
};

TEST_F(SceneGraphChurnTest, CallbacksRewiringTheGraphNeverCorruptIt) {
    // Plants the first nodes. From here on most changes come from their callbacks.
    for (int i = 0; i < 20; ++i) {
        mutate();
    }
    GLView* view = director->getOpenGLView();
    for (int frame = 0; frame < 400; ++frame) {
        // Touches begin on frames 0, 3, 6 and end on 1, 4, 7, with the id alternating by frame.
        // Touch 0 thus lasts from frame 0 to 4 and touch 1 from 3 to 7, so they overlap.
        if (frame % 3 == 0) {
            view->handleTouchBegin(frame % 2, 50, 900);
            view->handleTouchMove(frame % 2, 60, 890);
        } else if (frame % 3 == 1) {
            view->handleTouchEnd(frame % 2, 60, 890);
        }
        // Restarts the growth when removals, or the empty new scene, leave few direct children.
        if (scene->getChildrenCount() < 5) {
            mutate();
        }
        if (frame == 200) {
            director->replaceScene(Scene::create());
        }
        step();
        // The replacement takes effect during the step, so the member is refreshed only after it.
        if (frame == 200) {
            scene = director->getRunningScene();
        }
    }
    // Every node still in the graph is consistent with its parent.
    std::vector<Node*> all{scene};
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (Node* child : all[i]->getChildren()) {
            EXPECT_EQ(child->getParent(), all[i]);
            EXPECT_TRUE(child->isRunning());
            all.push_back(child);
        }
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_GT(mutations, 1000) << "the callbacks kept firing";
}

}  // namespace
}  // namespace eng::test
