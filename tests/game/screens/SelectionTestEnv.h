#pragma once

#include "../../support/Finger.h"
#include "Common/SaveMapping.h"
#include "Common/SoundMapping.h"
#include "Entity/Role.h"
#include "Entity/RoleList.h"
#include "ScreensTestEnv.h"
#include "render/SpriteFrameCache.h"
#include "ui/ImageView.h"

// The selection screens on the game's real content, a 640 × 960 screen, the player made as the
// loading screen makes it, and saved progress written before a screen opens.
class SelectionTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        loadGameSheets();
    }

    std::string fixtureRoot() const override { return POMERLE_BINARY_DIR "/Resources"; }

    // The player reads the departments' open state from the saved progress when it is made.
    static Player* makePlayer() { return EntityMgr::getInstance()->createPlayer(); }

    static void finishKeshi(int role, int keshi) {
        SaveManage::getInstance()->setKeshiComplete(role, keshi, true);
    }

    // Enters a scene as the game does and lets its first frame run.
    template <typename F>
    F* enter(ESceneID scene, WINDOW_ID id) {
        Pomerle::getInstance()->onStatusChanged(scene);
        step();
        mark = recorder->calls().size();
        return dynamic_cast<F*>(UIManager::getInstance()->findForm(id));
    }

    // A widget of the running scene by a path of names joined by '/'.
    static eng::Widget* widget(const std::string& path) {
        return seekPath(eng::Director::getInstance()->getRunningScene(), path);
    }

    // One finger at a design point, then a frame.
    static void touch(testsupport::Touch phase, const eng::Vec2& design) {
        testsupport::touch(phase, design);
        step();
    }

    static eng::Vec2 centreOf(eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    }

    // A finger down at `from`, moving by `by` once a frame `moves` times, held, then lifted.
    static void swipe(const eng::Vec2& from, const eng::Vec2& by, int moves, float hold = 0.0f) {
        touch(testsupport::Touch::Down, from);
        eng::Vec2 at = from;
        for (int i = 0; i < moves; ++i) {
            at = at + by;
            touch(testsupport::Touch::Move, at);
        }
        advance(hold);
        touch(testsupport::Touch::Up, at);
    }

    // Effects played since the screen opened (or the last reset of the mark).
    bool played(RES_SOUND_ID id) const {
        const auto& calls = recorder->calls();
        for (std::size_t i = mark; i < calls.size(); ++i) {
            if (calls[i].op == "playEffect" &&
                calls[i].path.find(SoundMapping::getSoundPath(id)) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    int countPlayed(RES_SOUND_ID id) const {
        int n = 0;
        const auto& calls = recorder->calls();
        for (std::size_t i = mark; i < calls.size(); ++i) {
            n += calls[i].op == "playEffect" &&
                 calls[i].path.find(SoundMapping::getSoundPath(id)) != std::string::npos;
        }
        return n;
    }
    void resetSounds() { mark = recorder->calls().size(); }

    static bool shows(eng::Widget* image, const std::string& frame) {
        auto* view = dynamic_cast<eng::ImageView*>(image);
        return view != nullptr &&
               view->getPicture() == eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }

    std::size_t mark = 0;
};
