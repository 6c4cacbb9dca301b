// Whole frames through the director and the GL backend, onto the view's
// framebuffer with the design resolution mapped onto it.
#include <gtest/gtest.h>

#include <functional>

#include "RenderTestSupport.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/Scene.h"
#include "render/DrawNode.h"
#include "render/GLRenderBackend.h"
#include "render/Label.h"
#include "render/LayerColor.h"
#include "render/RenderTexture.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"

namespace eng {
namespace {

using test::near;
using test::Rgba;

class SceneFrame : public test::GLTest {
protected:
    void SetUp() override {
        director = Director::getInstance();
        backend = static_cast<GLRenderBackend*>(director->getRenderBackend());
        backend->setKeepLastFrame(true);
    }
    void TearDown() override {
        director->getOpenGLView()->setDesignResolutionSize(270, 480, ResolutionPolicy::ExactFit);
        backend->setKeepLastFrame(false);
        test::GLTest::TearDown();
    }
    // Runs one frame of `scene` and returns it, in frame pixels.
    Image frameOf(Scene* scene) {
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        director->mainLoop(1.0f / 60.0f);
        return backend->getLastFrame();
    }

    Director* director = nullptr;
    GLRenderBackend* backend = nullptr;
};

TEST_F(SceneFrame, ExactFitStretchesTheDesignOverTheFrame) {
    struct Case {
        float designW, designH;
        int probeInX, probeOutX;  // frame pixels just inside / outside the layer's right edge
    };
    // A layer covering the left half of the design space, whatever its size.
    for (const Case& c : {Case{135, 240, 130, 140}, Case{540, 480, 130, 140}, Case{270, 960, 130, 140}}) {
        director->getOpenGLView()->setDesignResolutionSize(c.designW, c.designH, ResolutionPolicy::ExactFit);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), c.designW / 2, c.designH));
        const Image frame = frameOf(scene);
        ASSERT_EQ(frame.width(), 270);
        ASSERT_EQ(frame.height(), 480);
        EXPECT_TRUE(near(test::rgbaAt(frame, c.probeInX, 240), {255, 0, 0, 255}))
            << c.designW << "x" << c.designH;
        EXPECT_TRUE(near(test::rgbaAt(frame, c.probeOutX, 240), {0, 0, 0, 255}))
            << c.designW << "x" << c.designH;
    }
}

TEST_F(SceneFrame, SmallSceneDrawsEverythingAndIsSavedAsAScreenshot) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(test::fixture("sheet.plist"));
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(200, 230, 255, 255)));
    scene->addChild(LayerColor::create(Color4B(255, 200, 120, 255), 270, 100));

    Texture2D* quadrants = Texture2D::createWithImage(test::quadrantImage(8, 8));
    quadrants->setAntiAlias(false);
    Sprite* turned = Sprite::createWithTexture(quadrants);
    turned->setPosition(70, 390);
    turned->setScale(8);
    turned->setRotation(15);
    scene->addChild(turned);
    Sprite* fromSheet = Sprite::createWithSpriteFrameName("turned.png");
    fromSheet->getTexture()->setAntiAlias(false);
    fromSheet->setPosition(200, 390);
    fromSheet->setScale(8);
    scene->addChild(fromSheet);

    Label* label = Label::create("Héllo, doctor!", 26);
    ASSERT_NE(label, nullptr);
    label->setColor(Color3B(40, 40, 90));
    label->setPosition(135, 300);
    scene->addChild(label);

    DrawNode* lines = DrawNode::create();
    lines->drawSegment(Vec2(30, 220), Vec2(240, 170), 6, Color4F(0.9f, 0.1f, 0.2f, 1));
    lines->drawDot(Vec2(135, 250), 10, Color4F(0.2f, 0.6f, 0.2f, 1));
    scene->addChild(lines);

    RenderTexture* canvas = RenderTexture::create(120, 60);
    canvas->clear(0.3f, 0.8f, 0.4f, 1);
    canvas->begin();
    DrawNode* stroke = DrawNode::create();
    stroke->drawSegment(Vec2(10, 10), Vec2(110, 50), 5, Color4F(0.1f, 0.2f, 0.9f, 1));
    canvas->render(stroke);
    canvas->end();
    canvas->setPosition(135, 50);
    scene->addChild(canvas);

    const Image frame = frameOf(scene);
    const std::string shot = test::outputPath("render_scene.png");
    ASSERT_TRUE(backend->saveLastFrame(shot));

    auto pixel = [&](int x, int y) { return test::rgbaAt(frame, x, 479 - y); };  // design = frame here
    EXPECT_TRUE(near(pixel(10, 470), {200, 230, 255, 255}));                     // background layer
    EXPECT_TRUE(near(pixel(10, 95), {255, 200, 120, 255}));                      // band layer
    EXPECT_TRUE(near(pixel(135, 195), {230, 26, 51, 255}, 3));                   // on the segment
    EXPECT_TRUE(near(pixel(135, 250), {51, 153, 51, 255}, 3));                   // the dot
    EXPECT_TRUE(near(pixel(190, 30), {77, 204, 102, 255}, 3));                   // render texture, upright
    EXPECT_TRUE(near(pixel(192, 410), {255, 0, 0, 255}));                        // sheet frame: red top-left
    EXPECT_TRUE(near(pixel(208, 370), {255, 255, 255, 255}));                    // and white bottom-right
    int inked = 0;
    for (int x = 0; x < 270; ++x) {
        for (int y = 290; y < 310; ++y) {
            const Rgba p = pixel(x, y);
            inked += p.r < 120 && p.b < 160;
        }
    }
    EXPECT_GT(inked, 200) << "the label drew too little text";
    EXPECT_LE(backend->getLastFrameStats().drawCalls, 12u);
    SpriteFrameCache::destroyInstance();
}

TEST_F(SceneFrame, TheFirstFrameCountsAndShowsOnlyItsOwnDrawing) {
    // The backend drew two pixels when it was made, to warm the driver up: nothing of them is in
    // the first frame, neither in its figures nor on the screen.
    const Image frame = frameOf(Scene::create());
    EXPECT_EQ(backend->getLastFrameStats().drawCalls, 0u);
    EXPECT_EQ(backend->getLastFrameStats().vertices, 0u);
    EXPECT_TRUE(near(test::rgbaAt(frame, 0, frame.height() - 1), {0, 0, 0, 255}));
}

TEST_F(SceneFrame, AStillSpriteFollowsWhatChangesAroundItFromFrameToFrame) {
    // Frame after frame a sprite that did not change keeps what it drew; a change above it, or a
    // drawing of it elsewhere in between, must show on the next frame all the same.
    struct Case {
        const char* what;
        std::function<void(Node* parent, Sprite* sprite)> change;
        Vec2 at;  // where the sprite's middle is expected on the next frame
        Rgba expected;
    };
    const Rgba white{255, 255, 255, 255};
    const Case cases[] = {
        {"nothing", [](Node*, Sprite*) {}, {120, 110}, white},
        {"the parent moves", [](Node* p, Sprite*) { p->setPosition(50, 20); }, {150, 120}, white},
        {"the parent is tinted",
         [](Node* p, Sprite*) { p->setColor(Color3B(255, 0, 0)); },
         {120, 110},
         {255, 0, 0, 255}},
        {"the parent fades", [](Node* p, Sprite*) { p->setOpacity(0); }, {120, 110}, {0, 0, 0, 255}},
        {"the sprite is drawn into a render texture",
         [](Node*, Sprite* s) {
             RenderTexture* elsewhere = RenderTexture::create(32, 32);
             elsewhere->begin();
             elsewhere->render(s);
             elsewhere->end();
         },
         {120, 110},
         white},
    };
    for (const Case& c : cases) {
        Scene* scene = Scene::create();
        Node* parent = Node::create();
        parent->setPosition(20, 10);
        scene->addChild(parent);
        Sprite* sprite =
            Sprite::createWithTexture(Texture2D::createWithImage(test::solidImage(4, 4, 255, 255, 255, 255)));
        sprite->setPosition(100, 100);
        sprite->setScale(5);
        parent->addChild(sprite);
        frameOf(scene);
        c.change(parent, sprite);
        director->mainLoop(1.0f / 60.0f);
        const Image frame = backend->getLastFrame();
        auto pixel = [&](const Vec2& p) {
            return test::rgbaAt(frame, static_cast<int>(p.x), 479 - static_cast<int>(p.y));
        };
        EXPECT_TRUE(near(pixel(c.at), c.expected)) << c.what;
        if (!(c.at == Vec2(120, 110))) {
            EXPECT_TRUE(near(pixel(Vec2(120, 110)), {0, 0, 0, 255})) << c.what << ": nothing left behind";
        }
    }
}

TEST_F(SceneFrame, AStillLabelFollowsItsTextColourAndPlaceFromFrameToFrame) {
    // A label that did not change keeps its glyphs as last drawn; each change must show on the
    // next frame. Its ink is counted in a box around where it is expected.
    struct Case {
        const char* what;
        std::function<void(Node* parent, Label* label)> change;
        Vec2 at;
        bool red;  // the ink is red rather than white
        bool inked;
    };
    const Case cases[] = {
        {"nothing", [](Node*, Label*) {}, {60, 60}, false, true},
        {"the parent moves", [](Node* p, Label*) { p->setPosition(100, 200); }, {160, 260}, false, true},
        {"the label is tinted",
         [](Node*, Label* l) { l->setColor(Color3B(255, 0, 0)); },
         {60, 60},
         true,
         true},
        {"the text is emptied", [](Node*, Label* l) { l->setString(" "); }, {60, 60}, false, false},
    };
    for (const Case& c : cases) {
        Scene* scene = Scene::create();
        Node* parent = Node::create();
        scene->addChild(parent);
        Label* label = Label::create("MW", 40);
        ASSERT_NE(label, nullptr);
        label->setPosition(60, 60);
        parent->addChild(label);
        frameOf(scene);
        c.change(parent, label);
        director->mainLoop(1.0f / 60.0f);
        const Image frame = backend->getLastFrame();
        auto inkAround = [&](const Vec2& centre) {
            int ink = 0;
            for (int y = -20; y <= 20; ++y) {
                for (int x = -30; x <= 30; ++x) {
                    const Rgba p = test::rgbaAt(frame, static_cast<int>(centre.x) + x,
                                                479 - static_cast<int>(centre.y) - y);
                    ink += p.r > 128 && (c.red ? p.g < 64 : p.g > 128);
                }
            }
            return ink;
        };
        EXPECT_EQ(inkAround(c.at) > 100, c.inked) << c.what;
        if (!(c.at == Vec2(60, 60))) {
            EXPECT_LT(inkAround(Vec2(60, 60)), 10) << c.what << ": nothing left behind";
        }
    }
}

}  // namespace
}  // namespace eng
