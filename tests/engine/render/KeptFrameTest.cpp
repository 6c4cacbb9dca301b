// Frames built over the screen's list kept from the frame before: a subtree that did not change
// replays what it drew, and whatever changed between two frames shows in the second exactly as it
// does in the same scene drawn afresh.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "RenderTestSupport.h"
#include "core/ActionInterval.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/Scene.h"
#include "render/GLRenderBackend.h"
#include "render/RenderTexture.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace eng {
namespace {

// The scene: a group of sprites from one texture and a group from another (two batches), each
// nested two deep under the scene, a sprite with children behind it and in front of it, then a
// render texture showing a sprite of its own, and a sprite after it.
struct Stage {
    Scene* scene = nullptr;
    Node* left = nullptr;
    Node* right = nullptr;
    std::vector<Sprite*> reds;   // in `left`, from the quadrant picture
    std::vector<Sprite*> blues;  // in `right`, from a solid blue picture
    Sprite* holder = nullptr;    // blue, holding `behind` (negative z) and `inFront`
    std::vector<Sprite*> behind;
    std::vector<Sprite*> inFront;
    RenderTexture* canvas = nullptr;
    Sprite* last = nullptr;
};

class KeptFrame : public test::GLTest {
protected:
    void SetUp() override {
        director = Director::getInstance();
        backend = static_cast<GLRenderBackend*>(director->getRenderBackend());
        backend->setKeepLastFrame(true);
        quadrants = Texture2D::createWithImage(test::quadrantImage(16, 16));
        quadrants->setAntiAlias(false);
        quadrants->retain();
        blue = Texture2D::createWithImage(test::solidImage(16, 16, 0, 0, 255, 255));
        blue->retain();
    }
    void TearDown() override {
        director->getScheduler()->unscheduleAll();
        backend->setKeepLastFrame(false);
        safeRelease(quadrants);
        safeRelease(blue);
        test::GLTest::TearDown();
    }

    Stage build() const {
        Stage stage;
        stage.scene = Scene::create();
        for (Node** group : {&stage.left, &stage.right}) {
            Node* outer = Node::create();
            *group = Node::create();
            outer->addChild(*group);
            stage.scene->addChild(outer);
        }
        stage.right->setPosition(9, 9);  // over the left group, partly
        for (int i = 0; i < 6; ++i) {
            Sprite* red = Sprite::createWithTexture(quadrants);
            red->setPosition(20 + 12 * (i % 3), 40 + 40 * (i / 3));  // overlapping their neighbours
            stage.left->addChild(red);
            stage.reds.push_back(red);
            Sprite* other = Sprite::createWithTexture(blue);
            other->setPosition(20 + 12 * (i % 3), 40 + 40 * (i / 3));
            stage.right->addChild(other);
            stage.blues.push_back(other);
        }
        stage.holder = Sprite::createWithTexture(blue);
        stage.holder->setScale(3);
        stage.holder->setPosition(120, 200);
        for (int i = 0; i < 8; ++i) {
            Sprite* child = Sprite::createWithTexture(quadrants);
            child->setPosition(static_cast<float>(2 + 4 * i), static_cast<float>(3 * i));
            const bool back = i % 2 == 0;
            stage.holder->addChild(child, back ? -1 : 1);
            (back ? stage.behind : stage.inFront).push_back(child);
        }
        stage.scene->addChild(stage.holder);
        stage.canvas = RenderTexture::create(32, 32);
        stage.canvas->setPosition(200, 400);
        stage.scene->addChild(stage.canvas);
        paint(stage.canvas, 255, 0, 0);
        stage.last = Sprite::createWithTexture(quadrants);  // drawn after the canvas, overlapping it
        stage.last->setPosition(210, 410);
        stage.scene->addChild(stage.last);
        return stage;
    }

    // Fills the render texture with a colour, outside any frame.
    static void paint(RenderTexture* canvas, float r, float g, float b) {
        canvas->beginWithClear(r / 255, g / 255, b / 255, 1);
        canvas->end();
    }

    // Runs `count` frames of the scene (making it the running one) and returns the last.
    Image frames(Scene* scene, int count) {
        if (director->getRunningScene() != scene) {
            if (director->getRunningScene()) {
                director->replaceScene(scene);
            } else {
                director->runWithScene(scene);
            }
        }
        for (int i = 0; i < count; ++i) director->mainLoop(1.0f / 60.0f);
        return backend->getLastFrame();
    }

    Director* director = nullptr;
    GLRenderBackend* backend = nullptr;
    Texture2D* quadrants = nullptr;
    Texture2D* blue = nullptr;
};

TEST_F(KeptFrame, EveryChangeShowsTheNextFrameAsInASceneDrawnAfresh) {
    struct Change {
        const char* name;
        std::function<void(Stage&)> apply;
    };
    const Change changes[] = {
        {"moved", [](Stage& s) { s.reds[1]->setPosition(100, 300); }},
        {"turned", [](Stage& s) { s.reds[4]->setRotation(90); }},
        {"scaled", [](Stage& s) { s.blues[2]->setScale(2); }},
        {"re-parented",
         [](Stage& s) {
             Sprite* red = s.reds[0];
             red->retain();
             red->removeFromParentAndCleanup(false);
             s.right->addChild(red);
             red->release();
         }},
        {"re-ordered", [](Stage& s) { s.reds[2]->setLocalZOrder(-1); }},
        {"moved in front of the other batch", [](Stage& s) { s.left->getParent()->setLocalZOrder(5); }},
        {"hidden", [](Stage& s) { s.blues[3]->setVisible(false); }},
        {"a parent hidden", [](Stage& s) { s.left->setVisible(false); }},
        {"re-coloured", [](Stage& s) { s.reds[3]->setColor(Color3B(0, 255, 0)); }},
        {"re-framed", [](Stage& s) { s.reds[5]->setTextureRect(Rect(0, 0, 8, 8)); }},
        {"flipped", [](Stage& s) { s.reds[1]->setFlippedX(true); }},
        {"given another texture", [this](Stage& s) { s.blues[0]->setTexture(quadrants); }},
        {"given another blend", [](Stage& s) { s.blues[0]->setBlendFunc(BlendFunc::ADDITIVE); }},
        {"faded by an action", [](Stage& s) { s.blues[4]->runAction(FadeTo::create(0, 100)); }},
        {"a parent moved", [](Stage& s) { s.right->setPosition(140, 30); }},
        {"a parent faded", [](Stage& s) { s.left->getParent()->setOpacity(60); }},
        {"a parent tinted", [](Stage& s) { s.right->setColor(Color3B(255, 0, 0)); }},
        {"a sprite added between others",
         [this](Stage& s) {
             Sprite* extra = Sprite::createWithTexture(blue);
             extra->setPosition(60, 200);
             s.left->addChild(extra);
         }},
        {"a sprite removed", [](Stage& s) { s.reds[3]->removeFromParent(); }},
        {"a child behind its sprite moved", [](Stage& s) { s.behind[2]->setPosition(5, 40); }},
        {"a child in front of its sprite turned", [](Stage& s) { s.inFront[1]->setRotation(60); }},
        {"the sprite holding them moved", [](Stage& s) { s.holder->setPosition(300, 500); }},
        {"the render texture repainted", [](Stage& s) { paint(s.canvas, 0, 255, 0); }},
        {"the sprite after the render texture moved", [](Stage& s) { s.last->setPosition(100, 420); }},
        // A leaf that only moved writes over its old quad; anything else about it changing as well
        // must not leave the old drawing or its batch's flags behind.
        {"moved, then hidden",
         [](Stage& s) {
             s.reds[1]->setPosition(100, 300);
             s.reds[1]->setVisible(false);
         }},
        {"moved, with a sibling added after it",
         [this](Stage& s) {
             s.reds[4]->setPosition(100, 300);
             Sprite* extra = Sprite::createWithTexture(blue);
             extra->setPosition(60, 200);
             s.left->addChild(extra);
         }},
        {"moved and re-coloured",
         [](Stage& s) {
             s.reds[2]->setPosition(100, 300);
             s.reds[2]->setColor(Color3B(0, 255, 0));
         }},
        {"moved and faded",
         [](Stage& s) {
             s.blues[1]->setPosition(100, 300);
             s.blues[1]->setOpacity(90);
         }},
        {"moved and given another texture",
         [this](Stage& s) {
             s.blues[3]->setPosition(100, 300);
             s.blues[3]->setTexture(quadrants);
         }},
        {"moved, and its parent moved",
         [](Stage& s) {
             s.reds[4]->setPosition(100, 300);
             s.left->setPosition(20, 20);
         }},
        {"moved into another parent",
         [](Stage& s) {
             Sprite* red = s.reds[4];
             red->retain();
             red->removeFromParentAndCleanup(false);
             red->setPosition(100, 300);
             s.right->addChild(red);
             red->release();
         }},
    };
    for (const Change& change : changes) {
        Stage kept = build();
        const Image before = frames(kept.scene, 3);  // the last two replayed what the first drew
        change.apply(kept);
        const Image after = frames(kept.scene, 1);

        Stage fresh = build();
        change.apply(fresh);
        const Image expected = frames(fresh.scene, 1);
        EXPECT_TRUE(after.data() == expected.data()) << change.name;
        EXPECT_FALSE(after.data() == before.data()) << change.name << ": the change shows nothing";
    }
}

// Changes in turn, a few frames apart, where only some children of a parent change at a time: the
// last frame shows what the same scene drawn afresh with every change made shows.
TEST_F(KeptFrame, ChangesOverSeveralFramesShowAsInASceneDrawnAfresh) {
    using Step = std::function<void(Stage&)>;
    struct Sequence {
        const char* name;
        std::vector<Step> steps;
    };
    const Sequence sequences[] = {
        {"hidden, then shown again",
         {[](Stage& s) { s.reds[2]->setVisible(false); },
          [](Stage& s) {
              s.reds[2]->setVisible(true);
              s.reds[5]->setPosition(60, 10);
          }}},
        {"hidden, moved while hidden, then shown",
         {[](Stage& s) { s.blues[1]->setVisible(false); }, [](Stage& s) { s.blues[1]->setPosition(70, 20); },
          [](Stage& s) { s.blues[1]->setVisible(true); }}},
        {"two apart, changed in the reverse order", {[](Stage& s) {
             s.reds[4]->setPosition(90, 90);
             s.reds[1]->setRotation(45);
         }}},
        {"one behind its parent and one in front of it",
         {[](Stage& s) { s.behind[1]->setPosition(30, 40); }, [](Stage& s) { s.inFront[2]->setRotation(30); },
          [](Stage& s) {
              s.behind[3]->setPosition(0, 0);
              s.inFront[0]->setScale(0.5f);
          }}},
        {"one that starts drawing more",
         {[this](Stage& s) { s.reds[3]->addChild(Sprite::createWithTexture(blue)); },
          [](Stage& s) { s.reds[5]->setPosition(10, 150); }}},
        // Most of the list drawn anew, then a still frame and one that redraws a single sprite.
        {"most of it moved, then one sprite",
         {[](Stage& s) {
              s.holder->setPosition(250, 120);
              s.right->setPosition(30, 60);
          },
          [](Stage& s) { s.reds[4]->setPosition(70, 10); }}},
        // Written over in place frame after frame, among others that stand still or also move.
        {"moved in every frame, a neighbour moving too",
         {[](Stage& s) { s.reds[1]->setPosition(30, 30); },
          [](Stage& s) {
              s.reds[1]->setPosition(50, 60);
              s.reds[4]->setRotation(30);
          },
          [](Stage& s) {
              s.reds[1]->setPosition(80, 90);
              s.behind[2]->setPosition(6, 6);
              s.blues[5]->setPosition(10, 10);
          }}},
        {"one emptied of its picture",
         {[](Stage& s) { s.blues[2]->setTextureRect(Rect::ZERO); },
          [](Stage& s) { s.blues[4]->setRotation(10); }}},
    };
    for (const Sequence& sequence : sequences) {
        Stage kept = build();
        const Image before = frames(kept.scene, 3);
        for (const Step& step : sequence.steps) {
            step(kept);
            frames(kept.scene, 2);
        }
        const Image after = backend->getLastFrame();

        Stage fresh = build();
        for (const Step& step : sequence.steps) step(fresh);
        const Image expected = frames(fresh.scene, 1);
        EXPECT_TRUE(after.data() == expected.data()) << sequence.name;
        EXPECT_FALSE(after.data() == before.data()) << sequence.name << ": the changes show nothing";
    }
}

TEST_F(KeptFrame, AStillSubtreeIsReplayedAndOnlyWhatChangedIsDrawnAgain) {
    Stage stage = build();
    frames(stage.scene, 1);
    const std::size_t drawn = backend->getLastFrameStats().vertices;
    // The render texture draws itself afresh in every frame; everything else replays.
    frames(stage.scene, 1);
    EXPECT_EQ(backend->getLastFrameStats().replayedVertices, drawn - 4);
    stage.reds[2]->setPosition(10, 10);
    frames(stage.scene, 1);
    // A leaf that only moved writes its quad over the old one, which the replay after it takes up.
    EXPECT_EQ(backend->getLastFrameStats().vertices, drawn);
    EXPECT_EQ(backend->getLastFrameStats().replayedVertices, drawn - 4);
    EXPECT_EQ(backend->getLastFrameStats().rewrittenVertices, 4u);
    // Re-coloured as well, it draws anew.
    stage.reds[2]->setPosition(20, 10);
    stage.reds[2]->setColor(Color3B(0, 255, 0));
    frames(stage.scene, 1);
    EXPECT_EQ(backend->getLastFrameStats().rewrittenVertices, 0u);
}

TEST_F(KeptFrame, AReplayedTextureCountsAsDrawnAndComesBackWhenReleased) {
    const std::string file = test::outputPath("kept-frame-green.png");
    ASSERT_TRUE(test::solidImage(8, 8, 0, 255, 0, 255).saveToPng(file, true));
    Texture2D* green = TextureCache::getInstance()->addImage(file);
    ASSERT_NE(green, nullptr);
    Scene* scene = Scene::create();
    Node* group = Node::create();
    Sprite* sprite = Sprite::createWithTexture(green);
    sprite->setPosition(100, 100);
    group->addChild(sprite);
    scene->addChild(group);
    frames(scene, 1);
    // A budget far below the texture: only drawing it in the last two frames keeps it.
    TextureCache::getInstance()->setResidentBudget(1);
    frames(scene, 4);
    EXPECT_FALSE(green->isPending()) << "released while still on the screen";
    // Released behind the kept list's back, it is read again when the replay draws it.
    green->releaseStorage();
    const Image frame = frames(scene, 1);
    TextureCache::getInstance()->setResidentBudget(0);
    EXPECT_FALSE(green->isPending());
    const int x =
        static_cast<int>(100 * frame.width() / director->getOpenGLView()->getDesignResolutionSize().width);
    const int y =
        frame.height() - 1 -
        static_cast<int>(100 * frame.height() / director->getOpenGLView()->getDesignResolutionSize().height);
    EXPECT_TRUE(test::near(test::rgbaAt(frame, x, y), {0, 255, 0, 255}));
}

}  // namespace
}  // namespace eng
