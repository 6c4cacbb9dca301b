#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/Scene.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"
#include "ui/Widget.h"

namespace eng {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A running scene with a 100 x 50 touch-enabled widget centred at (200, 300).
class WidgetTouch : public testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        widget = makeWidget("target", Vec2(200, 300), events);
        scene->addChild(widget);
        Director::getInstance()->mainLoop(kFrame);
    }
    void TearDown() override { Director::reset(); }

    static Widget* makeWidget(const std::string& name, const Vec2& position,
                              std::vector<TouchEventType>& log) {
        Widget* w = Widget::create();
        w->setName(name);
        w->setContentSize(Size(100, 50));
        w->setPosition(position);
        w->setTouchEnabled(true);
        w->addTouchEventListener([&log](Ref*, TouchEventType type) { log.push_back(type); });
        return w;
    }

    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    Scene* scene = nullptr;
    Widget* widget = nullptr;
    std::vector<TouchEventType> events;
};

using T = TouchEventType;

// The widget covers x 150..250 and y 275..325, borders included, as the touch at (150, 275) shows.
// The release position decides between Ended and Canceled: a finger that wandered to (400, 400)
// and came back to (205, 305) still ends normally. A touch that began outside never becomes the
// widget's, even when it moves to the centre.
TEST_F(WidgetTouch, ReportsBeganMovedAndEndedInsideOrCancelledOutside) {
    struct Case {
        const char* what;
        Vec2 began, moved, ended;
        std::vector<TouchEventType> expected;
    };
    const Case cases[] = {
        {"released inside", {190, 290}, {210, 310}, {240, 320}, {T::Began, T::Moved, T::Ended}},
        {"released outside", {190, 290}, {260, 300}, {260, 300}, {T::Began, T::Moved, T::Canceled}},
        {"out and back in", {190, 290}, {400, 400}, {205, 305}, {T::Began, T::Moved, T::Ended}},
        {"began on the edge", {150, 275}, {150, 275}, {150, 275}, {T::Began, T::Moved, T::Ended}},
        {"began outside", {100, 100}, {200, 300}, {200, 300}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        dispatcher()->dispatchTouchBegan(1, c.began);
        dispatcher()->dispatchTouchMoved(1, c.moved);
        dispatcher()->dispatchTouchEnded(1, c.ended);
        EXPECT_EQ(events, c.expected);
        // A touch that the widget never took gives it no positions to compare.
        if (!c.expected.empty()) {
            EXPECT_EQ(widget->getTouchBeganPosition(), c.began);
            EXPECT_EQ(widget->getTouchMovePosition(), c.moved);
            EXPECT_EQ(widget->getTouchEndPosition(), c.ended);
        }
    }
}

// Leaving the widget drops the highlight but not the touch, so Moved is still reported at (0, 0)
// and coming back lights it again. Cancelling has to clear the highlight itself, because no Ended
// follows.
TEST_F(WidgetTouch, HighlightFollowsTheFingerAndATakenTouchIsCancelled) {
    dispatcher()->dispatchTouchBegan(1, Vec2(200, 300));
    EXPECT_TRUE(widget->isHighlighted());
    dispatcher()->dispatchTouchMoved(1, Vec2(0, 0));
    EXPECT_FALSE(widget->isHighlighted());
    dispatcher()->dispatchTouchMoved(1, Vec2(200, 300));
    EXPECT_TRUE(widget->isHighlighted());
    dispatcher()->cancelAllTouches();
    EXPECT_FALSE(widget->isHighlighted());
    EXPECT_EQ(events, (std::vector<TouchEventType>{T::Began, T::Moved, T::Moved, T::Canceled}));
}

TEST_F(WidgetTouch, DisabledHiddenOrUnderAHiddenParentGetsNothing) {
    struct Case {
        const char* what;
        std::function<void(Widget*, Node*)> set, reset;
    };
    Layout* parent = Layout::create();
    widget->retain();
    widget->removeFromParent();
    parent->addChild(widget);
    widget->release();
    scene->addChild(parent);
    const Case cases[] = {
        {"disabled", [](Widget* w, Node*) { w->setEnabled(false); },
         [](Widget* w, Node*) { w->setEnabled(true); }},
        {"touch disabled", [](Widget* w, Node*) { w->setTouchEnabled(false); },
         [](Widget* w, Node*) { w->setTouchEnabled(true); }},
        {"hidden", [](Widget* w, Node*) { w->setVisible(false); },
         [](Widget* w, Node*) { w->setVisible(true); }},
        {"hidden parent", [](Widget*, Node* p) { p->setVisible(false); },
         [](Widget*, Node* p) { p->setVisible(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        c.set(widget, parent);
        dispatcher()->dispatchTouchBegan(1, Vec2(200, 300));
        dispatcher()->dispatchTouchEnded(1, Vec2(200, 300));
        EXPECT_TRUE(events.empty());
        c.reset(widget, parent);
        dispatcher()->dispatchTouchBegan(1, Vec2(200, 300));
        dispatcher()->dispatchTouchEnded(1, Vec2(200, 300));
        EXPECT_EQ(events, (std::vector<TouchEventType>{T::Began, T::Ended}));
    }
}

TEST_F(WidgetTouch, HoldsOneFingerAtATimeAndTheSecondGoesToWhatIsBelow) {
    std::vector<TouchEventType> belowEvents;
    Widget* below = makeWidget("below", Vec2(200, 300), belowEvents);
    scene->addChild(below, -1);
    Director::getInstance()->mainLoop(kFrame);
    dispatcher()->dispatchTouchBegan(1, Vec2(200, 300));
    dispatcher()->dispatchTouchBegan(2, Vec2(210, 300));
    dispatcher()->dispatchTouchMoved(2, Vec2(230, 300));
    EXPECT_EQ(widget->getTouchBeganPosition(), Vec2(200, 300));
    dispatcher()->dispatchTouchEnded(2, Vec2(230, 300));
    dispatcher()->dispatchTouchEnded(1, Vec2(200, 300));
    EXPECT_EQ(events, (std::vector<TouchEventType>{T::Began, T::Ended}));
    EXPECT_EQ(belowEvents, (std::vector<TouchEventType>{T::Began, T::Moved, T::Ended}));
    // Free again once the first finger has lifted, also after a cancelled touch.
    dispatcher()->dispatchTouchBegan(3, Vec2(200, 300));
    dispatcher()->cancelAllTouches();
    dispatcher()->dispatchTouchBegan(4, Vec2(200, 300));
    dispatcher()->dispatchTouchEnded(4, Vec2(200, 300));
    EXPECT_EQ(events,
              (std::vector<TouchEventType>{T::Began, T::Ended, T::Began, T::Canceled, T::Began, T::Ended}));
}

// The top widget covers x 170..270 and the fixture's x 150..250, so a touch at 210 hits both and
// one at 155 only the lower. With swallowing off, the same touch at 210 reaches both.
TEST_F(WidgetTouch, TheWidgetOnTopSwallowsUnlessToldNotTo) {
    std::vector<TouchEventType> topEvents;
    Widget* top = makeWidget("top", Vec2(220, 300), topEvents);
    scene->addChild(top, 1);
    Director::getInstance()->mainLoop(kFrame);

    dispatcher()->dispatchTouchBegan(1, Vec2(210, 300));
    dispatcher()->dispatchTouchEnded(1, Vec2(210, 300));
    EXPECT_EQ(topEvents, (std::vector<TouchEventType>{T::Began, T::Ended}));
    EXPECT_TRUE(events.empty());

    // Outside the top widget the one below gets the touch.
    dispatcher()->dispatchTouchBegan(1, Vec2(155, 300));
    dispatcher()->dispatchTouchEnded(1, Vec2(155, 300));
    EXPECT_EQ(events, (std::vector<TouchEventType>{T::Began, T::Ended}));

    events.clear();
    topEvents.clear();
    top->setSwallowTouches(false);
    dispatcher()->dispatchTouchBegan(1, Vec2(210, 300));
    dispatcher()->dispatchTouchEnded(1, Vec2(210, 300));
    EXPECT_EQ(topEvents, (std::vector<TouchEventType>{T::Began, T::Ended}));
    EXPECT_EQ(events, (std::vector<TouchEventType>{T::Began, T::Ended}));
}

// The widget is removed while its own Began is being delivered, and neither Ended nor Canceled may
// follow. The single Began also shows that this listener replaced the fixture's, which writes to
// the same vector. The widget pointer isn't used after the touch, as the object may be gone.
TEST_F(WidgetTouch, ACallbackMayRemoveTheWidget) {
    widget->addTouchEventListener([&](Ref* sender, TouchEventType type) {
        events.push_back(type);
        static_cast<Node*>(sender)->removeFromParent();
    });
    dispatcher()->dispatchTouchBegan(1, Vec2(200, 300));
    dispatcher()->dispatchTouchEnded(1, Vec2(200, 300));
    Director::getInstance()->mainLoop(kFrame);
    EXPECT_EQ(events, std::vector<TouchEventType>{T::Began});
}

TEST_F(WidgetTouch, AButtonShowsItsPressedLookWhileHeldOverItAndItsDisabledLook) {
    // Four pixels of four bytes make the 16 bytes. The test looks at frame pointers and sizes, not
    // at pixels, so the frames can claim 80 x 40, and three separate ones are needed to tell the
    // looks apart.
    const unsigned char pixels[16] = {};
    Texture2D* texture = Texture2D::createWithData(pixels, PixelFormat::RGBA8888, 2, 2);
    SpriteFrame* normal = SpriteFrame::create(texture, Rect(0, 0, 80, 40));
    SpriteFrame* pressed = SpriteFrame::create(texture, Rect(0, 0, 80, 40));
    SpriteFrame* disabled = SpriteFrame::create(texture, Rect(0, 0, 80, 40));
    Button* button = Button::create();
    button->setPictures(normal, pressed, nullptr);
    button->setPosition(400, 400);
    scene->addChild(button);
    EXPECT_EQ(button->getContentSize(), Size(80, 40));
    EXPECT_TRUE(button->isTouchEnabled());

    auto shown = [&] { return button->getShownSprite()->getSpriteFrame(); };
    EXPECT_EQ(shown(), normal);
    // The button covers x 360..440, so 500 is off it and 410 is on it again.
    dispatcher()->dispatchTouchBegan(1, Vec2(400, 400));
    EXPECT_EQ(shown(), pressed);
    dispatcher()->dispatchTouchMoved(1, Vec2(500, 400));
    EXPECT_EQ(shown(), normal);
    dispatcher()->dispatchTouchMoved(1, Vec2(410, 400));
    EXPECT_EQ(shown(), pressed);
    dispatcher()->dispatchTouchEnded(1, Vec2(410, 400));
    EXPECT_EQ(shown(), normal);

    button->setEnabled(false);
    EXPECT_EQ(shown(), normal);  // no disabled picture: the normal one
    // The button is already disabled here, so setPictures has to update the shown sprite itself.
    button->setPictures(normal, pressed, disabled);
    EXPECT_EQ(shown(), disabled);
}

// More than two lines at a width of 90 prove the wrapping without fixing a count that depends on
// the font. The fixed box keeps its height of 300, and following the content again must restore
// the exact one-line size.
TEST(WidgetText, WrapsInAFixedBoxAndFollowsTheTextOtherwise) {
    Text* text = Text::create("one two three four five six", 24);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getLineCount(), 1u);
    const Size oneLine = text->getContentSize();
    text->setSizeFollowsContent(false);
    text->setContentSize(Size(90, 300));
    EXPECT_GT(text->getLineCount(), 2u);
    EXPECT_EQ(text->getContentSize(), Size(90, 300));
    text->setSizeFollowsContent(true);
    EXPECT_EQ(text->getLineCount(), 1u);
    EXPECT_EQ(text->getContentSize(), oneLine);
}

TEST(WidgetHitTest, FollowsRotationScaleAndParents) {
    // A 100 x 40 widget centred at (50, 50) of a parent that sits at (300, 200) scaled by 2, the
    // widget itself turned 90 degrees clockwise: in the world it covers x 260..340, y 200..400.
    Node* parent = Node::create();
    parent->setPosition(300, 200);
    parent->setScale(2);
    Widget* w = Widget::create();
    w->setContentSize(Size(100, 40));
    w->setPosition(0, 50);
    w->setRotation(90);
    parent->addChild(w);

    struct Case {
        Vec2 world;
        bool hit;
    };
    const Case cases[] = {
        {{300, 300}, true},  {{262, 210}, true},  {{338, 390}, true},  {{300, 405}, false},
        {{255, 300}, false}, {{345, 300}, false}, {{400, 300}, false}, {{300, 195}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y);
        EXPECT_EQ(w->hitTest(c.world), c.hit);
    }
    w->setScale(0.5f);  // now x 280..320, y 250..350
    EXPECT_TRUE(w->hitTest(Vec2(285, 340)));
    EXPECT_FALSE(w->hitTest(Vec2(275, 300)));
    EXPECT_FALSE(w->hitTest(Vec2(300, 360)));
}

// deep and shallow share name and tag. a was added first, so a depth-first walk meets deep inside
// it before reaching shallow, whereas a level-by-level walk would return shallow.
TEST(WidgetSeek, FindsDepthFirstTheFirstMatchByNameAndByTag) {
    Layout* root = Layout::create();
    root->setName("root");
    Layout* a = Layout::create();
    a->setName("a");
    Widget* deep = Widget::create();
    deep->setName("x");
    deep->setTag(5);
    a->addChild(deep);
    Widget* shallow = Widget::create();
    shallow->setName("x");
    shallow->setTag(5);
    root->addChild(a);
    root->addChild(shallow);
    Node* plain = Node::create();
    plain->setName("plain");
    root->addChild(plain);

    EXPECT_EQ(Widget::seekByName(root, "x"), deep);
    EXPECT_EQ(Widget::seekByTag(root, 5), deep);
    // The node the search starts from can itself be the match.
    EXPECT_EQ(Widget::seekByName(root, "root"), root);
    EXPECT_EQ(Widget::seekByName<Layout>(root, "a"), a);
    // The type argument filters as well: both widgets named x are plain Widgets, so asking for a
    // Layout finds none.
    EXPECT_EQ(Widget::seekByName<Layout>(root, "x"), nullptr);
    EXPECT_EQ(Widget::seekByName(root, "plain"), nullptr);  // not a widget
    EXPECT_EQ(Widget::seekByName(root, "missing"), nullptr);
    EXPECT_EQ(Widget::seekByName(nullptr, "x"), nullptr);
}

}  // namespace
}  // namespace eng
