#include "SpineTestEnv.h"
#include "core/Node.h"
#include "core/Scene.h"

namespace {

// A popup with an identity of its own; init() fails on request.
class ProbeForm : public Form {
public:
    explicit ProbeForm(bool initSucceeds = true) : Form(WINDOW_ID_BINGLIBEN), initSucceeds(initSucceeds) {}
    // The base init runs first, so a requested failure arrives after the normal setup and the
    // factory has to undo it.
    bool init() override { return Form::init() && initSucceeds; }
    void done() { ++doneCalls; }

    bool initSucceeds;
    int doneCalls = 0;
};

class FormTest : public SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        installView(640, 960);
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
    }

    // Returns null when the factory refuses the identity or the init fails.
    ProbeForm* show(bool initSucceeds = true) {
        return UIFactory::getInstance()->showForm<ProbeForm>(WINDOW_ID_BINGLIBEN, initSucceeds);
    }

    eng::Scene* scene = nullptr;
};

TEST_F(FormTest, TheFactoryRefusesASecondLiveFormOfAnIdentity) {
    ProbeForm* first = show();
    ASSERT_NE(first, nullptr);
    scene->addChild(first);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_BINGLIBEN), first);
    EXPECT_EQ(show(), nullptr);

    // The identity is free again only once the removed form is gone, so a frame runs before the
    // lookup.
    first->removeFromParentAndCleanup(true);
    step();
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_BINGLIBEN), nullptr);
    ProbeForm* second = show();
    EXPECT_NE(second, nullptr);
}

// If the failed form stayed registered, the last call would be refused as a second live form.
TEST_F(FormTest, AFormWhoseInitFailsIsDiscardedAndUnregistered) {
    EXPECT_EQ(show(false), nullptr);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_BINGLIBEN), nullptr);
    EXPECT_NE(show(true), nullptr);
}

TEST_F(FormTest, TheRegistryIgnoresTheNoneIdentity) {
    UIManager* forms = UIManager::getInstance();
    EXPECT_EQ(forms->createForm(WINDOW_ID_NONE, nullptr), nullptr);
    EXPECT_EQ(forms->findForm(WINDOW_ID_NONE), nullptr);
    forms->releaseForm(WINDOW_ID_NONE);
}

// Popping in is given 18 frames, plus one for the finished action to be dropped. Popping out is
// bracketed: no callback after 21 frames, exactly one by frame 28, and 0.4 s is 24 frames.
TEST_F(FormTest, PopInTakesAThirdOfASecondAndPopOutFourTenthsThenCallsBack) {
    ProbeForm* form = show();
    scene->addChild(form);
    eng::Node* panel = eng::Node::create();
    form->addChild(panel);

    form->BulgeNode(panel, 0, 1, nullptr);
    EXPECT_FLOAT_EQ(panel->getScaleX(), 0);
    advance(0.3f);
    step();
    EXPECT_FLOAT_EQ(panel->getScaleX(), 1);
    EXPECT_EQ(panel->getNumberOfRunningActions(), 0u);

    form->BulgeNodeReverse(panel, 0, 1, Form::callback(&ProbeForm::done));
    advance(0.35f);
    EXPECT_EQ(form->doneCalls, 0);
    advance(0.1f);
    step();
    EXPECT_EQ(form->doneCalls, 1);
    EXPECT_NEAR(panel->getScaleX(), 0, 1e-4);
}

// The button is widest and flattest after 6 frames; by frame 21 it is back at scale 1 and the
// callback has run once.
TEST_F(FormTest, ButtonWobbleEndsAtRestThenCallsBack) {
    ProbeForm* form = show();
    scene->addChild(form);
    eng::Node* button = eng::Node::create();
    form->addChild(button);
    form->ButtonAction(button, Form::callback(&ProbeForm::done));
    advance(0.1f);
    EXPECT_NEAR(button->getScaleX(), 1.3f, 1e-3);
    EXPECT_NEAR(button->getScaleY(), 0.7f, 1e-3);
    advance(0.25f);
    EXPECT_EQ(form->doneCalls, 1);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1);
    EXPECT_FLOAT_EQ(button->getScaleY(), 1);
}

// The callback passed with a null node is not run either, even 60 frames later, so a caller must
// not wait for it.
TEST_F(FormTest, StockAnimationsIgnoreANullNode) {
    ProbeForm* form = show();
    scene->addChild(form);
    const eng::Vec2 p(10, 20);
    form->BulgeNode(nullptr, 0, 1, Form::callback(&ProbeForm::done));
    form->BulgeNode(nullptr, p, p, nullptr);
    form->BulgeNodeReverse(nullptr, 0, 1, nullptr);
    form->BulgeNode_Bingliben(nullptr, p, p, 0, 1, nullptr);
    form->BulgeNodeReverse_Bingliben(nullptr, p, p, 0, 1, nullptr);
    form->JeteNode3(nullptr, 10, 0.2f, true, 0);
    form->JeteNode3Scale(nullptr, 1, 1.2f, 0.2f, true, 0);
    form->FadeInNode(nullptr, true, 0.2f);
    form->FadeOutNode(nullptr, 0.2f, nullptr);
    form->MoveTo(nullptr, p, 0);
    form->MoveTo2(nullptr, p, 0);
    form->MoveTo3(nullptr, p, 0);
    form->NodeIn(nullptr, p, p, 0);
    form->NodeOut(nullptr, p);
    form->ButtonAction(nullptr, nullptr);
    step(60);
    EXPECT_EQ(form->doneCalls, 0);
}

// The form owns the panel, whose running action holds a callback to the form. If that callback
// kept the form alive after removal, the form would still be found in the registry.
TEST_F(FormTest, AStoppedAnimationDoesNotKeepTheFormAlive) {
    ProbeForm* form = show();
    scene->addChild(form);
    eng::Node* panel = eng::Node::create();
    form->addChild(panel);
    form->BulgeNodeReverse(panel, 0, 1, Form::callback(&ProbeForm::done));
    form->removeFromParentAndCleanup(true);
    step(2);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_BINGLIBEN), nullptr);
}

}  // namespace
