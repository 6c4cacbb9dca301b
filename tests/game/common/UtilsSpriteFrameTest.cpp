#include <gtest/gtest.h>

#include "Common/Utils.h"
#include "core/AutoreleasePool.h"
#include "core/Log.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"

namespace {

class GetSpriteFrame : public ::testing::Test {
protected:
    void SetUp() override {
        texture = eng::Texture2D::createWithData(nullptr, eng::PixelFormat::RGBA8888, 8, 8);
        eng::setLogSink(
            [this](eng::LogLevel level, const std::string&) { lines += level >= eng::LogLevel::Warning; });
    }
    void TearDown() override {
        eng::setLogSink(nullptr);
        eng::SpriteFrameCache::destroyInstance();
        eng::AutoreleasePool::current().drain();
    }
    eng::SpriteFrame* add(const std::string& name) {
        eng::SpriteFrame* frame = eng::SpriteFrame::create(texture, eng::Rect(0, 0, 4, 4));
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
        return frame;
    }
    eng::Texture2D* texture = nullptr;
    int lines = 0;
};

TEST_F(GetSpriteFrame, NamedFrameThenTheFallbackFrameThenNone) {
    EXPECT_EQ(Utils::getSpriteFrame("plaster.png"), nullptr);
    EXPECT_EQ(lines, 1);
    eng::SpriteFrame* fallback = add("chuangketie_bg_01.png");
    EXPECT_EQ(Utils::getSpriteFrame("plaster.png"), fallback);
    // Using the fallback still reports the missing name. The count runs on from the first miss, so
    // 2 means one new line.
    EXPECT_EQ(lines, 2);
    eng::SpriteFrame* plaster = add("plaster.png");
    EXPECT_EQ(Utils::getSpriteFrame("plaster.png"), plaster);
    EXPECT_EQ(lines, 2);
}

}  // namespace
