#pragma once

#include <string>

#include "../../support/Finger.h"
#include "../spine/SpineTestEnv.h"
#include "Entity/Player.h"
#include "Platform/KelJni.h"
#include "Scene/AppDelegate.h"
#include "core/Scene.h"
#include "jni/HostCallLog.h"
#include "render/SpriteFrameCache.h"
#include "testing/Driver.h"
#include "ui/Widget.h"

// The spine fixture on the screens' small layouts and texts, with a running scene of 640 × 960,
// the bridge taking its fallbacks, and an empty record of host requests.
class ScreensTest : public SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        eng::FileUtils::getInstance()->setSearchPaths({"", "UI", "Config"});
        emulateScreen(640, 960);
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        eng::HostCallLog::clear();
    }

    void TearDown() override {
        Pomerle::destroyInstance();  // takes the bridge with it
        eng::HostCallLog::clear();
        SpineTest::TearDown();
    }

    std::string fixtureRoot() const override { return POMERLE_FIXTURES_DIR "/screens"; }

    // A finger down and up on the middle of the widget, through the real touch dispatch.
    static void tap(eng::Node* widget) {
        const eng::Vec2 world = eng::testing::Driver::touchPoint(widget);
        testsupport::touch(testsupport::Touch::Down, world);
        testsupport::touch(testsupport::Touch::Up, world);
        step();
    }

    // A view of `w` x `h` pixels with the design resolution and scales the game gives it.
    static DesignResolution emulateScreen(float w, float h) {
        installView(w, h);
        const DesignResolution design = computeDesignResolution(w, h);
        eng::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
            design.width, design.height, eng::ResolutionPolicy::ExactFit);
        DESIGN_W = design.width;
        DESIGN_H = design.height;
        SCALE_W = design.scaleW;
        SCALE_H = design.scaleH;
        return design;
    }

    static void pressKey(eng::KeyCode key) {
        eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
        view->handleKey(key, true);
        view->handleKey(key, false);
        step();
    }

    // For fixtures on the game's real content (fixtureRoot() the built Resources): the search
    // paths and every sheet the loading screen gathers.
    static void loadGameSheets() {
        eng::FileUtils::getInstance()->setSearchPaths({"", "UI", "Ani", "Config"});
        const rapidjson::Value& gather = ConfigDataCenter::getInstance()->gather();
        for (rapidjson::SizeType i = 0; gather.IsArray() && i < gather.Size(); ++i) {
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(gather[i]["File"].GetString());
        }
    }

    // The sheets, plus the backgrounds the loading screen loads by name, and a player.
    static void loadGameContent() {
        loadGameSheets();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Ani/background1.plist");
        EntityMgr::getInstance()->createPlayer();
    }

    static Player* player() { return EntityMgr::getInstance()->getPlayer(); }

    // Puts a form the factory made on the scene, lets its first frame run, and forgets what its
    // opening played.
    template <typename F>
    F* place(F* form) {
        if (form != nullptr) {
            scene->addChild(form);
            step();
        }
        recorder->clear();
        return form;
    }

    // The widget under `root` at a path of names joined by '/'.
    static eng::Widget* seekPath(eng::Node* root, const std::string& path) {
        eng::Node* node = root;
        std::size_t from = 0;
        while (node != nullptr) {
            const std::size_t slash = path.find('/', from);
            node = eng::Widget::seekByName(node, path.substr(from, slash - from));
            if (slash == std::string::npos) {
                break;
            }
            from = slash + 1;
        }
        return static_cast<eng::Widget*>(node);
    }

    static Form* openBox() { return UIManager::getInstance()->findForm(WINDOW_ID_MESSAGEBOX); }

    static eng::Widget* boxWidget(const char* name) {
        Form* box = openBox();
        return box ? eng::Widget::seekByName(box, name) : nullptr;
    }

    eng::Scene* scene = nullptr;
};
