#pragma once

#include "../screens/ScreensTestEnv.h"
#include "render/SpriteFrameCache.h"

// The screens fixture on the game's real content: the sheets of the loading list loaded and a
// player playing `role`.
class ContentTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        loadGameSheets();
        EntityMgr::getInstance()->createPlayer()->setCurrRoleID(EGameRoleType_Boy);
    }

    std::string fixtureRoot() const override { return POMERLE_BINARY_DIR "/Resources"; }

    // An effect whose file ends in `file` was played since the recorder was last cleared.
    bool effectPlayed(const std::string& file) const {
        for (const auto& call : recorder->callsOf("playEffect")) {
            if (call.path.size() >= file.size() &&
                call.path.compare(call.path.size() - file.size(), file.size(), file) == 0) {
                return true;
            }
        }
        return false;
    }
};
