#include <gtest/gtest.h>

#include "Preview.h"
#include "ToolTestSupport.h"

using namespace tooltest;

namespace {

tools::PreviewOptions fixtureOptions() {
    tools::PreviewOptions o;
    o.resources = (fixtures() / "lint-good").string();
    o.width = 640;
    o.height = 960;
    return o;
}

// Pixel at design point (x, y), y up, as the picture stores rows top first.
const uint8_t* pixel(const eng::Image& img, int x, int y) {
    return &img.data()[(static_cast<size_t>(img.height() - 1 - y) * img.width() + x) * 4];
}

}  // namespace

// The fixture's sheet page is one flat colour (#ffcc66), so every frame drawn shows it.
TEST(LayoutPreview, DrawsLayoutsAndArmaturePosesOrSaysWhyNot) {
    tools::PreviewOptions layout = fixtureOptions();
    layout.layout = "UI_Test.json";  // found through the UI search path
    eng::Image picture;
    std::string error;
    ASSERT_TRUE(tools::renderPreview(layout, picture, error)) << error;
    ASSERT_EQ(picture.width(), 640);
    const uint8_t* button = pixel(picture, 320, 300);  // Button_go, 20 x 20 around (320, 300)
    EXPECT_EQ(button[0], 0xff);
    EXPECT_EQ(button[1], 0xcc);
    EXPECT_EQ(button[3], 0xff);
    EXPECT_EQ(pixel(picture, 320, 340)[3], 0) << "outside every widget stays clear";

    tools::PreviewOptions pose = fixtureOptions();
    pose.aniId = 1;  // Config/Ani.json: Hero, Ani_wave
    pose.frame = 15;
    pose.width = pose.height = 128;
    ASSERT_TRUE(tools::renderPreview(pose, picture, error)) << error;
    EXPECT_EQ(pixel(picture, 64, 64)[3], 0xff) << "the armature is centred";

    const std::pair<tools::PreviewOptions, const char*> failures[] = {
        {[] {
             auto o = fixtureOptions();
             o.layout = "UI_None.json";
             return o;
         }(),
         "layout UI_None.json cannot be loaded"},
        {[] {
             auto o = fixtureOptions();
             o.aniId = 99;
             return o;
         }(),
         "animation 99 is not in Config/Ani.json"},
        {[] {
             auto o = fixtureOptions();
             o.armatureFile = "Ani/Hero.json";
             o.armature = "Hero";
             o.movement = "Ani_fly";
             return o;
         }(),
         "armature Hero has no movement Ani_fly"},
    };
    for (const auto& [options, expected] : failures) {
        EXPECT_FALSE(tools::renderPreview(options, picture, error));
        EXPECT_EQ(error, expected);
    }
}
