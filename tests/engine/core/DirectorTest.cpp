#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/ActionInstant.h"
#include "core/ActionInterval.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/Node.h"
#include "core/RenderBackend.h"
#include "core/Scheduler.h"

namespace eng::test {
namespace {

// Lives outside the fixture, so a scene destroyed as late as the director reset in TearDown can
// still write to it. SetUp clears such leftovers.
std::vector<std::string> journal;

// A scene that writes its life cycle into the journal.
class JournalScene : public Scene {
public:
    static JournalScene* create(const std::string& name) {
        auto* s = new JournalScene();
        s->setName(name);
        if (!s->init()) {
            // A scene that fails to initialize has not reached the pool yet, so it is deleted
            // directly; autorelease() follows only on success.
            delete s;
            return nullptr;
        }
        s->autorelease();
        return s;
    }
    ~JournalScene() override { journal.push_back("destroy " + getName()); }
    bool init() override {
        journal.push_back("init " + getName());
        return Scene::init();
    }
    void onEnter() override {
        // The base call comes first here and last in onExit, so both entries are written between
        // Scene::onEnter and Scene::onExit.
        Scene::onEnter();
        journal.push_back("enter " + getName());
    }
    void onExit() override {
        journal.push_back("exit " + getName());
        Scene::onExit();
    }
    void draw(Renderer*, const Mat4&, uint32_t) override { journal.push_back("draw " + getName()); }
};

class DirectorTest : public CoreTest {
protected:
    void SetUp() override {
        journal.clear();
        CoreTest::SetUp();
    }
    // A running scene "A" that writes "key" into the journal for every key it hears.
    JournalScene* runSceneHearingKeys() {
        JournalScene* a = JournalScene::create("A");
        director->replaceScene(a);
        step();
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyReleased = [](KeyCode, Event*) { journal.push_back("key"); };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, a);
        return a;
    }
};

TEST_F(DirectorTest, ReplaceSceneSwitchesAtTheNextFrame) {
    JournalScene* a = JournalScene::create("A");
    director->replaceScene(a);
    step();
    EXPECT_EQ(director->getRunningScene(), a);
    // Drops A's own init, enter and draw, so the final list holds only the switch to B.
    journal.clear();

    JournalScene* b = JournalScene::create("B");
    director->replaceScene(b);
    EXPECT_EQ(director->getRunningScene(), a) << "the old scene runs until the next frame";
    EXPECT_EQ(director->getNextScene(), b);
    EXPECT_TRUE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    step();
    EXPECT_EQ(director->getRunningScene(), b);
    // A is destroyed before B enters: the earlier step already drained the pool's reference, so
    // nothing keeps A alive once the director lets go of it.
    EXPECT_EQ(journal, (std::vector<std::string>{"init B", "exit A", "destroy A", "enter B", "draw B"}));
}

TEST_F(DirectorTest, TheLastReplacementBeforeAFrameWins) {
    JournalScene* b = JournalScene::create("B");
    JournalScene* c = JournalScene::create("C");
    director->replaceScene(b);
    director->replaceScene(c);
    step();
    EXPECT_EQ(director->getRunningScene(), c);
    // B was never entered; it goes with the pool at the end of the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"init B", "init C", "enter C", "draw C", "destroy B"}));
}

TEST_F(DirectorTest, OldSceneTimersAndActionsStopWithIt) {
    Scene* old = director->getRunningScene();
    int ticks = 0;
    old->schedule([&](float) { ++ticks; }, "t");
    Node* child = Node::create();
    old->addChild(child);
    // The sequence takes no time at all, yet the endless repeat must run it once per frame and not
    // spin within one.
    child->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.0f), CallFunc::create([&] { ++ticks; }))));
    step();
    // One tick comes from the timer and one from the action, both in a single frame.
    EXPECT_EQ(ticks, 2);
    director->replaceScene(Scene::create());
    step(3);
    // The count stays put even in the first of the three frames, so the switch must happen before
    // timers and actions run; otherwise it would reach 4.
    EXPECT_EQ(ticks, 2);
}

TEST_F(DirectorTest, FrameOrderIsSchedulerInputDrawThenPool) {
    JournalScene* s = JournalScene::create("S");
    director->replaceScene(s);
    step();
    journal.clear();
    s->scheduleOnce([](float) { journal.push_back("timer"); }, 0.0f, "t");
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [](KeyCode key, Event*) {
        journal.push_back(key == KeyCode::Back ? "back" : "other key");
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, s);
    // The view only queues the key. It reaches the listener during step(), after the timer and
    // before the draw.
    director->getOpenGLView()->handleKey(KeyCode::Back, false);
    Node* loose = Node::create();
    // The extra reference keeps the node alive when the pool drains, so the count can be read
    // afterwards: 2 before the frame, 1 after it.
    loose->retain();
    EXPECT_EQ(loose->getReferenceCount(), 2u);
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"timer", "back", "draw S"}));
    EXPECT_EQ(loose->getReferenceCount(), 1u) << "the pool is drained at the end of the frame";
    loose->release();
}

TEST_F(DirectorTest, AGatedSceneWaitsWhileTheRunningOneGoesOnWithoutInput) {
    JournalScene* a = runSceneHearingKeys();
    int asked = 0;
    director->setNextSceneGate([&asked](Scene* next) {
        ++asked;
        return next->getName() != "B" || asked > 2;
    });
    journal.clear();

    director->replaceScene(JournalScene::create("B"));
    director->getOpenGLView()->handleKey(KeyCode::Back, false);  // meant for the screen leaving
    step(2);
    EXPECT_EQ(director->getRunningScene(), a);
    director->getOpenGLView()->handleKey(KeyCode::Back, false);
    step();
    EXPECT_EQ(director->getRunningScene()->getName(), "B");
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(journal, (std::vector<std::string>{"init B", "draw A", "draw A", "exit A", "destroy A",
                                                 "enter B", "draw B"}))
        << "no key reached A while B waited";
    step();
    EXPECT_EQ(asked, 3) << "asked only while a scene waits";
    director->setNextSceneGate(nullptr);
}

TEST_F(DirectorTest, ASceneIsBuiltAStepAFrameWhileTheRunningOneGoesOnWithoutInput) {
    JournalScene* a = runSceneHearingKeys();
    int asked = 0;
    director->setNextSceneGate([&asked](Scene*) {
        ++asked;
        return true;
    });
    JournalScene* b = JournalScene::create("B");
    b->addBuildStep([] { journal.push_back("step 1"); });
    b->addBuildStep([b] {
        journal.push_back("step 2");
        b->addBuildStep([] { journal.push_back("step 3, added by step 2"); });
    });
    b->whenBuilt([] { journal.push_back("built"); });
    journal.clear();

    director->replaceScene(b);
    director->getOpenGLView()->handleKey(KeyCode::Back, false);  // meant for the screen leaving
    step(3);
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(asked, 0) << "the gate waits for the last step";
    step();
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"step 1", "draw A", "step 2", "draw A", "step 3, added by step 2",
                                        "built", "draw A", "exit A", "destroy A", "enter B", "draw B"}))
        << "no key reached A while B was built";
    director->setNextSceneGate(nullptr);
}

TEST_F(DirectorTest, AStepThatReplacesItsSceneIsSafe) {
    JournalScene* b = JournalScene::create("B");
    JournalScene* c = JournalScene::create("C");
    b->addBuildStep([this, c] { director->replaceScene(c); });
    b->addBuildStep([] { journal.push_back("never: B was replaced"); });
    journal.clear();
    director->replaceScene(b);
    step(2);
    EXPECT_EQ(director->getRunningScene(), c);
    EXPECT_EQ(journal, (std::vector<std::string>{"destroy B", "enter C", "draw C"}));
}

// Has no content; only its address is used here, as a recognizable Renderer pointer.
struct FakeRenderer {};

class FakeBackend : public RenderBackend {
public:
    Renderer* beginFrame() override {
        journal.push_back("begin");
        return reinterpret_cast<Renderer*>(&renderer);
    }
    void endFrame() override { journal.push_back("end"); }
    FakeRenderer renderer;
};

class RendererProbe : public Node {
public:
    static RendererProbe* create() {
        auto* p = new RendererProbe();
        p->autorelease();
        return p;
    }
    void draw(Renderer* r, const Mat4&, uint32_t) override { seen = r; }
    // Starts as a non-null pointer that is never followed, so reading null after a frame proves
    // that draw() ran and was given null.
    Renderer* seen = reinterpret_cast<Renderer*>(this);
};

TEST_F(DirectorTest, DrawsThroughTheBackendOrWithANullRenderer) {
    RendererProbe* probe = RendererProbe::create();
    scene->addChild(probe);
    step();
    EXPECT_EQ(probe->seen, nullptr);
    FakeBackend backend;
    director->setRenderBackend(&backend);
    step();
    EXPECT_EQ(probe->seen, reinterpret_cast<Renderer*>(&backend.renderer));
    // The plain scene and the probe write nothing, and the first frame had no backend, so one
    // begin and end pair remains.
    EXPECT_EQ(journal, (std::vector<std::string>{"begin", "end"}));
    // The backend is a local variable, so it must be detached before it goes out of scope; the
    // director lives on until TearDown.
    director->setRenderBackend(nullptr);
}

TEST_F(DirectorTest, StoppedAnimationHoldsEverything) {
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "t");
    director->stopAnimation();
    step(5);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(director->getTotalFrames(), 0u);
    director->startAnimation();
    step(5);
    EXPECT_EQ(ticks, 5);

    director->pause();
    step(5);
    EXPECT_EQ(ticks, 5);
    // Stopped frames are not counted but paused ones are: 0 from the first five steps, 5 while
    // running and 5 while paused, though the timer ticked in only five of them.
    EXPECT_EQ(director->getTotalFrames(), 10u);
    director->resume();
}

TEST_F(DirectorTest, SizesComeFromTheView) {
    EXPECT_EQ(director->getWinSize(), Size(640, 960));
    director->getOpenGLView()->setFrameSize(1080, 1920);
    // 640 * 1920 / 1080 is about 1137.7778, so both axes get the same scale here. The value is
    // rounded, hence equals() in place of an exact comparison.
    director->getOpenGLView()->setDesignResolutionSize(640, 1137.7778f, ResolutionPolicy::ExactFit);
    EXPECT_TRUE(director->getWinSize().equals(Size(640, 1137.7778f)));
    EXPECT_EQ(director->getWinSizeInPixels(), Size(1080, 1920));
    EXPECT_TRUE(director->getVisibleSize().equals(Size(640, 1137.7778f)));
    EXPECT_EQ(director->getVisibleOrigin(), Vec2::ZERO);
    director->setAnimationInterval(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 30.0f);
}

TEST_F(DirectorTest, ResetStartsClean) {
    director->end();
    EXPECT_TRUE(director->isEndRequested());
    scene->schedule([](float) {}, "t");
    step(3);
    Director::reset();
    // The instance is fetched again after the reset, because the pointer from SetUp belongs to the
    // director before it. The end request, the frames and the view must all be gone.
    Director* fresh = Director::getInstance();
    EXPECT_EQ(fresh->getRunningScene(), nullptr);
    EXPECT_EQ(fresh->getTotalFrames(), 0u);
    EXPECT_FALSE(fresh->isEndRequested());
    EXPECT_EQ(fresh->getOpenGLView(), nullptr);
    EXPECT_EQ(fresh->getWinSize(), Size::ZERO);
    director = fresh;
}

TEST_F(DirectorTest, RunWithSceneEntersAtOnce) {
    // Starts over without a view and never calls step(): the scene has to enter inside
    // runWithScene itself, so the journal holds no draw entry.
    Director::reset();
    director = Director::getInstance();
    JournalScene* first = JournalScene::create("first");
    director->runWithScene(first);
    EXPECT_EQ(director->getRunningScene(), first);
    EXPECT_TRUE(first->isRunning());
    EXPECT_EQ(journal, (std::vector<std::string>{"init first", "enter first"}));
}

}  // namespace
}  // namespace eng::test
