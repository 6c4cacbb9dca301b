#include <gtest/gtest.h>

#include "core/Director.h"
#include "core/FileUtils.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LayoutLoader.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"

namespace eng {
namespace {

class LayoutLoaderTest : public testing::Test {
protected:
    // Lets the tests name layouts without a folder, as in "UI_Test.json".
    void SetUp() override { FileUtils::getInstance()->addSearchPath(POMERLE_FIXTURES_DIR "/ui"); }
    void TearDown() override {
        // Singletons outlive a test. Without this, the small "star.png" frame that one test
        // registers could change the size of Image_star in another.
        SpriteFrameCache::destroyInstance();
        FileUtils::destroyInstance();
        Director::reset();
    }
};

TEST_F(LayoutLoaderTest, BuildsTheWidgetTreeFromAGoodFile) {
    std::vector<LayoutIssue> issues;
    Widget* root = LayoutLoader::load("UI_Test.json", &issues);
    // Stops here on null, because everything below reads from the root.
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(issues.empty());

    auto* panel = dynamic_cast<Layout*>(root);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getName(), "Panel_root");
    EXPECT_EQ(panel->getContentSize(), Size(640, 960));
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0, 0));
    EXPECT_TRUE(panel->hasBackground());
    EXPECT_FALSE(panel->isTouchEnabled());

    auto* star = Widget::seekByName<ImageView>(root, "Image_star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getContentSize(), Size(64, 64));  // follows the picture
    EXPECT_EQ(star->getPosition(), Vec2(320, 760));
    EXPECT_EQ(star->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The search by tag must reach the very same widget as the search by name, so pointers are
    // compared.
    EXPECT_EQ(Widget::seekByTag(root, 11), star);

    auto* wide = Widget::seekByName<ImageView>(root, "Image_wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->getContentSize(), Size(128, 32));  // a given size wins
    EXPECT_EQ(wide->getRotation(), 15);

    // Two widgets share the name; the first in child order (z, then file order) is found.
    auto* button = Widget::seekByName<Button>(root, "Button_start");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(120, 50));
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_EQ(button->getLocalZOrder(), 2);
    EXPECT_EQ(button->getTitleText(), "Start");
    EXPECT_EQ(button->getTitleFontSize(), 26);

    auto* text = Widget::seekByName<Text>(root, "Label_word");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Hello doctor");
    EXPECT_EQ(text->getColor(), Color3B(90, 50, 30));
    // A label made here at size 24 serves as the measure, so the check holds whatever the exact
    // heights of the font are.
    EXPECT_GT(text->getContentSize().height, Text::create("Hello doctor", 24)->getContentSize().height);

    auto* bar = Widget::seekByName<LoadingBar>(root, "ProgressBar_jindu");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getParent()->getName(), "Panel_bar");
    EXPECT_EQ(bar->getPercent(), 60);
    EXPECT_EQ(bar->getContentSize(), Size(200, 24));
    // 60 percent of the 200 wide bar is 120, filled from the left edge.
    EXPECT_TRUE(bar->getShownRect().equals(Rect(0, 0, 120, 24)));
    bar->setDirection(LoadingBar::Direction::Right);
    // Filled from the right, the same 120 starts at 200 - 120 = 80.
    EXPECT_TRUE(bar->getShownRect().equals(Rect(80, 0, 120, 24)));
}

TEST_F(LayoutLoaderTest, APictureIsASpriteFrameBeforeItIsAFile) {
    const unsigned char pixels[4 * 4 * 4] = {};
    Texture2D* texture = Texture2D::createWithData(pixels, PixelFormat::RGBA8888, 4, 4);
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 3, 2)),
                                                    "star.png");
    Widget* root = LayoutLoader::load("UI_Test.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Widget::seekByName(root, "Image_star")->getContentSize(), Size(3, 2));
}

TEST_F(LayoutLoaderTest, ABrokenFileKeepsWhatIsSafe) {
    std::vector<LayoutIssue> issues;
    Widget* root = LayoutLoader::load("UI_Broken.json", &issues);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(issues.size(), 3u);
    EXPECT_EQ(issues[0].kind, LayoutError::UnknownType);
    EXPECT_EQ(issues[0].path, "root.children[1]");
    EXPECT_EQ(issues[1].kind, LayoutError::BadField);
    EXPECT_EQ(issues[1].path, "root.children[2].opacity");
    // The missing picture is listed last although it belongs to the first child, so issues do not
    // simply follow the order of the file.
    EXPECT_EQ(issues[2].kind, LayoutError::MissingPicture);
    EXPECT_EQ(issues[2].path, "root.children[0].image");

    // The image without its picture is still there for the screen to find.
    auto* gone = Widget::seekByName<ImageView>(root, "Image_gone");
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->getPicture(), nullptr);
    // With no picture to take a size from, the widget still has one.
    EXPECT_EQ(gone->getContentSize(), Size(40, 40));
    EXPECT_EQ(Widget::seekByName(root, "Slider_x"), nullptr);
    EXPECT_EQ(Widget::seekByName(root, "Label_inner"), nullptr);
    ASSERT_NE(Widget::seekByName(root, "Button_ok"), nullptr);
    // A bad opacity costs only that field: the button is built and stays fully opaque at 255.
    EXPECT_EQ(Widget::seekByName(root, "Button_ok")->getOpacity(), 255);
}

TEST_F(LayoutLoaderTest, AMissingOrMalformedFileLoadsNothing) {
    struct Case {
        const char* file;
        LayoutError kind;
    };
    for (const Case& c : {Case{"UI_None.json", LayoutError::FileNotFound},
                          Case{"UI_Malformed.json", LayoutError::Malformed}}) {
        SCOPED_TRACE(c.file);
        std::vector<LayoutIssue> issues;
        EXPECT_EQ(LayoutLoader::load(c.file, &issues), nullptr);
        ASSERT_EQ(issues.size(), 1u);
        EXPECT_EQ(issues[0].kind, c.kind);
    }
}

}  // namespace
}  // namespace eng
