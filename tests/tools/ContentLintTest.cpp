#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "ContentLint.h"
#include "ToolTestSupport.h"
#include "anim/ArmatureDataReader.h"
#include "core/Log.h"
#include "particles/EmitterConfig.h"
#include "render/SpriteSheetParser.h"
#include "ui/LayoutReader.h"

using namespace tools;
using namespace tooltest;

namespace {

// Puts each line on a row of its own, both for readable failure messages and so that a test can
// search all problems with one `find`. An empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

// Kept apart from the resource trees, so the damaged copies are judged by the same rules as the
// good one.
const fs::path kRules = fixtures() / "lint-rules";

}  // namespace

// The baseline for the tests below: because the untouched tree has no problems, a problem found in
// a damaged copy comes from the damage.
TEST(ContentLint, GoodResourcesAreClean) {
    const LintReport report = lintResources((fixtures() / "lint-good").string(), kRules.string());
    // `clean` has to hold although a warning is expected below, so warnings do not count against
    // it.
    EXPECT_TRUE(report.clean()) << joined(report.problems);
    // A pending rule table reports without failing.
    ASSERT_EQ(report.warnings.size(), 1u);
    // Compared in full, so the wording is fixed too. The ASSERT on the size stops the test before
    // this index could run past an empty list.
    EXPECT_EQ(report.warnings[0], "UI_Later.json: file not found (needed by later.json)");
}

TEST(ContentLint, EachBrokenReferenceIsOneLineNamingFileAndReference) {
    struct Case {
        const char* file;  // in the Resources copy
        const char* from;  // text replaced; empty: the file is deleted
        const char* to;
        const char* expected;  // one of the problem lines
    };
    const Case cases[] = {
        {"UI/UI_Test.json", "\"btn.png\"", "\"btn_gone.png\"",
         "UI/UI_Test.json: root.children[0].normal: picture \"btn_gone.png\" not found"},
        {"UI/UI_Test.json", "\"type\": \"Button\"", "\"type\": \"ImageView\"",
         "UI_Test.json: widget \"Button_go\" has type ImageView, not Button (needed by test.json)"},
        {"UI/UI_Test.json", "Image_pic", "Image_other",
         "UI_Test.json: widget \"Image_pic\" not found (needed by test.json)"},
        {"UI/UI_Test.json", "\"Text\"", "\"Label\"",
         "UI/UI_Test.json: root.children[2]: unknown widget type \"Label\""},
        {"Ani/Hero.json", "\"display\": \"pic.png\"", "\"display\": \"nope.png\"",
         "Ani/Hero.json: armature \"Hero\", movement \"Ani_wave\" frame 15: no sprite frame \"nope.png\" in "
         "its "
         "sheets"},
        {"Ani/Hero.json", "\"parent\": \"body\"", "\"parent\": \"leg\"",
         "Ani/Hero.json: armatures[0].bones[1].parent: parent \"leg\" is not a bone defined before this one"},
        {"Ani/Hero.json", "\"name\": \"w_stop\"", "\"name\": \"w_go\"",
         "Ani/Hero.json: animation 1: movement \"Ani_wave\" has no frame event \"w_stop\" (needed by "
         "test.json)"},
        {"Ani/Hero.json", "\"loop\": false", "\"loop\": true",
         "Ani/Hero.json: animation 1: movement \"Ani_wave\" must end, not loop (needed by test.json)"},
        {"Ani/Hero.json", "\"Ani/ui.plist\"", "\"Ani/old.plist\"",
         "Ani/Hero.json: sheets[0]: sprite sheet \"Ani/old.plist\" not found"},
        {"Config/Ani.json", "\"AniName\": \"Ani_wave\"", "\"AniName\": \"Ani_gone\"",
         "Config/Ani.json: [0].AniName: movement \"Ani_gone\" not in armature Hero"},
        {"Config/Ani.json", "\"FilePath\": \"Hero.json\"", "\"FilePath\": \"Villain.json\"",
         "Config/Ani.json: [1].FilePath: armature file \"Villain.json\" not found"},
        {"Config/Ani.json", "\"ID\": 2", "\"ID\": 1", "Config/Ani.json: [1]: ID 1 used twice"},
        {"Config/Item.json", "{1,-1,3}", "{1,-1,57}",
         "Config/Item.json: [0].SoundID: sound 57 does not exist"},
        {"Config/Item.json", "{1,0,2,0}", "{1,0,9,0}",
         "Config/Item.json: [0].AniID: animation 9 not in Config/Ani.json"},
        {"Config/Item.json", "\"Image\": \"btn.png\", ", "",
         "Config/Item.json: [0].Image: missing (a text is required)"},
        {"Config/Item.json", "\"ID\": 0", "\"ID\": 3",
         "Config/Item.json: ID 0 missing (needed by test.json)"},
        {"Config/Monster0.json", "\"Type\": 0, \"ID\": 1", "\"Type\": 6, \"ID\": 1",
         "Config/Monster0.json: [0].Type: no tool treats type 6"},
        {"Config/Monster0.json", "\"ID\": 2", "\"ID\": 1",
         "Config/Monster0.json: [1]: ailment ID 1 used twice in scene 2, type 0"},
        {"Config/Monster0.json", "\"pic.png\"", "\"Particles/star.png\"",
         "Config/Monster0.json: [0].Picture: sprite frame \"Particles/star.png\" not found"},
        {"Config/Role.json", "\"ItemID\": \"{0}\"", "\"ItemID\": \"{}\"",
         "Config/Monster0.json: [0].Type: tool 0 is not in play in scene 2 for role 0 (ItemID and the "
         "screen's own "
         "tools) (needed by test.json)"},
        {"Config/Role.json", "\"ItemID\": \"{0}\"", "\"ItemID\": \"{3,0}\"",
         "Config/Monster0.json: [1].Type: tool 0 is not in play in scene 2 for role 0 (ItemID and the "
         "screen's own "
         "tools) (needed by test.json)"},
        {"Config/Role.json", "\"ItemID\": \"{0}\"", "\"ItemID\": \"{0,12}\"",
         "Config/Role.json: [0].ItemID: tool 12 not in Config/Item.json"},
        {"Config/Role.json", "\"ItemID\": \"{0}\"", "\"ItemID\": \"{}\"",
         "Config/Role.json: role 0 ItemID has 0 tools, needs at least 1 (needed by test.json)"},
        {"Config/Role.json", "{1,2,1,1,1}", "{1,2,1,1}",
         "Config/Role.json: [0].Ani: needs 5 expressions, has 4"},
        {"Config/gather.json", "Ani/ui.plist", "Ani/gone.plist",
         "Config/gather.json: [0].File: sprite sheet \"Ani/gone.plist\" not found"},
        {"Config/messageBox.json", "Item1", "Item9",
         "Config/messageBox.json: text \"Item1\" not found (needed by test.json)"},
        {"Particles/star.plist", "star.png", "nostar.png",
         "Particles/star.plist: textureFileName \"nostar.png\" not found"},
        {"Ani/ui.png", "", "", "Ani/ui.plist: page picture \"ui.png\" not found"},
        {"Ani/ui.plist", "{{35,1},{16,16}}", "{{50,1},{16,16}}",
         "Ani/ui.plist: frame \"pic.png\" {{50,1},{16,16}} lies outside its 64x64 page"},
        {"Ani/Hero.json", "{\"frame\": 15, \"bone\": \"arm\"", "{\"frame\": 31, \"bone\": \"arm\"",
         "Ani/Hero.json: armatures[0].movements[0].events[0].frame: out of range: \"frame\" must be an "
         "integer "
         "from 0 to 30"},
        {"Ani/Hero.json", "{\"frame\": 30}", "{\"frame\": 40}",
         "Ani/Hero.json: armatures[0].movements[0].bones.arm[2].frame: out of range: \"frame\" must be an "
         "integer "
         "from 0 to 30"},
        {"Particles/star.plist", "<integer>20</integer>",
         "<integer>20</integer><key>blendFuncSource</key><integer>7</integer>",
         "Particles/star.plist: key \"blendFuncSource\" is not a blend factor"},
        {"UI/UI_Test.json", "", "", "UI_Test.json: file not found (needed by test.json)"},
        // Hostile values: reported like any other fault, never a crash.
        {"Ani/ui.plist", "{{35,1},{16,16}}", "{{2147483647,1},{16,16}}",
         "Ani/ui.plist: frame \"pic.png\" {{2147483648,1},{16,16}} lies outside its 64x64 page"},
        {"Ani/ui.plist", "{{35,1},{16,16}}", "{{99999999999999999999,1},{16,16}}",
         "Ani/ui.plist: frame \"pic.png\" {{1e+20,1},{16,16}} lies outside its 64x64 page"},
        {"UI/UI_Test.json", "\"image\": \"pic.png\", \"position\": [100, 100]", "\"image\": \"btn.png\"",
         "UI_Test.json: \"Image_pic\" is 16x16, but \"Panel_targets/Image_slot\" is 20x20: they must "
         "be the same size (needed by test.json)"},
        {"UI/UI_Test.json", "\"image\": \"pic.png\", \"position\": [100, 100]", "\"size\": [16, 17]",
         "UI_Test.json: \"Image_pic\" is 16x16, but \"Panel_targets/Image_slot\" is 16x17: they must "
         "be the same size (needed by test.json)"},
        {"UI/UI_Test.json", "\"name\": \"Panel_targets\"", "\"name\": \"Panel_other\"",
         "UI_Test.json: widget \"Panel_targets/Image_slot\" not found (needed by test.json)"},
        // A machine switch whose end mark the knob cannot reach never starts its machine.
        {"UI/UI_Test.json", "\"position\": [60, 10], \"visible\"", "\"position\": [4, 10], \"visible\"",
         "UI_Test.json: \"Image_switch/Image_pos\" is left of \"Image_switch/Image_button\": the knob slides "
         "to the right, towards the end mark (needed by test.json)"},
        {"UI/UI_Test.json", "\"position\": [60, 10], \"visible\"", "\"position\": [60, 40], \"visible\"",
         "UI_Test.json: \"Image_switch/Image_button\" slid to \"Image_switch/Image_pos\" does not reach it: "
         "the knob's lower-left corner must lie on the end mark (needed by test.json)"},
        // Buttons big enough for small fingers, and clear of the screen's edges.
        {"UI/UI_Test.json", "\"normal\": \"btn.png\", \"position\": [320, 300]",
         "\"normal\": \"btn.png\", \"size\": [12, 30], \"position\": [320, 300]",
         "UI_Test.json: \"Button_go\" is 12x30: a button must be at least 16 units each way (needed by "
         "test.json)"},
        {"UI/UI_Test.json", "\"normal\": \"btn.png\", \"position\": [320, 300]",
         "\"normal\": \"btn.png\", \"position\": [620, 300]",
         "UI_Test.json: \"Button_go\" comes within 40 units of the screen's edge (needed by test.json)"},
        {"UI/UI_Test.json", "\"Panel_touch\", \"size\": [640, 960]", "\"Panel_touch\", \"size\": [640, 900]",
         "UI_Test.json: \"Panel_touch\" must cover the whole 640x960 screen (needed by test.json)"},
        {"UI/UI_Test.json", "\"Panel_touch\", \"size\": [640, 960]",
         "\"Panel_touch\", \"size\": [640, 960], \"visible\": false",
         "UI_Test.json: \"Panel_touch\" must be shown: it listens to every touch of the screen (needed by "
         "test.json)"},
        {"UI/UI_Test.json", "{\"type\": \"ImageView\", \"name\": \"Image_slot\"",
         "{\"type\": \"Text\", \"name\": \"Image_slot\"",
         "UI_Test.json: widget \"Panel_targets/Image_slot\" has type Text, not ImageView (needed by "
         "test.json)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.from + " -> " + c.to);
        ScratchDir dir;
        const fs::path res = dir.path() / "Resources";
        fs::copy(fixtures() / "lint-good", res, fs::copy_options::recursive);
        if (*c.from == '\0') {
            fs::remove(res / c.file);
        } else {
            std::string text = slurp(res / c.file);
            const size_t at = text.find(c.from);
            ASSERT_NE(at, std::string::npos) << "fixture text not found";
            text.replace(at, std::strlen(c.from), c.to);
            spit(res / c.file, text);
        }
        const LintReport report = lintResources(res.string(), kRules.string());
        EXPECT_FALSE(report.clean());
        EXPECT_NE(std::find(report.problems.begin(), report.problems.end(), c.expected),
                  report.problems.end())
            << joined(report.problems);
    }
}

// A file each engine reader refuses: the lint reports the reader's own first line for it, word for
// word, so the two cannot drift apart.
TEST(ContentLint, ReportsWhatTheEngineReadersRefuseInTheirWords) {
    struct Case {
        const char* file;
        std::string text;
        std::string (*engineSays)(const std::string& text, const std::string& file);
    };
    const std::string plist = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    const Case cases[] = {
        {"UI/UI_Test.json",
         R"({"root": {"type": "Layout", "children": [{"type": "Button", "opacity": 300}]}})",
         [](const std::string& text, const std::string& file) {
             std::vector<eng::LayoutIssue> issues;
             eng::LayoutReader::parse(text, file, &issues);
             return issues.at(0).path + ": " + issues.at(0).message;
         }},
        {"Ani/Hero.json", R"({"armatures": [{"name": "Hero", "movements": [{"name": "Ani_wave"}]}]})",
         [](const std::string& text, const std::string& file) {
             std::vector<eng::ArmatureIssue> issues;
             eng::ArmatureFileData data;
             eng::ArmatureDataReader::parse(text, file, data, &issues);
             return issues.at(0).path + ": " + issues.at(0).message;
         }},
        {"Ani/ui.plist", plist + "<key>frames</key><dict><key>pic.png</key><dict/></dict></dict></plist>",
         [](const std::string& text, const std::string& file) {
             return eng::parseSpriteSheet(text, file).problems.at(0);
         }},
        {"Particles/star.plist", plist + "<key>emitterType</key><integer>5</integer></dict></plist>",
         [](const std::string& text, const std::string& file) {
             return eng::parseEmitterConfig(text, file).message.substr(file.size() + 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ScratchDir dir;
        const fs::path res = dir.path() / "Resources";
        fs::copy(fixtures() / "lint-good", res, fs::copy_options::recursive);
        spit(res / c.file, c.text);
        const eng::LogLevel level = eng::getLogLevel();
        eng::setLogLevel(eng::LogLevel::Silent);
        const std::string expected = std::string(c.file) + ": " + c.engineSays(c.text, c.file);
        const LintReport report = lintResources(res.string(), kRules.string());
        eng::setLogLevel(level);
        EXPECT_NE(std::find(report.problems.begin(), report.problems.end(), expected), report.problems.end())
            << expected << "\n"
            << joined(report.problems);
    }
}

TEST(ContentLint, APagePictureWhoseChunkClaimsMoreThanTheFileIsNotReadable) {
    ScratchDir dir;
    const fs::path res = dir.path() / "Resources";
    fs::copy(fixtures() / "lint-good", res, fs::copy_options::recursive);
    fs::copy_file(fs::path(POMERLE_SOURCE_DIR) / "tests/fuzz/corpus/png/ztxt_chunk_length_2g.png",
                  res / "Ani/ui.png", fs::copy_options::overwrite_existing);
    const LintReport report = lintResources(res.string(), kRules.string());
    EXPECT_NE(joined(report.problems).find("Ani/ui.plist: page picture \"ui.png\" is not a readable PNG"),
              std::string::npos)
        << joined(report.problems);
}

// The extension is not enough: both files are called .ogg, and only the contents tell them apart.
TEST(ContentLint, ASoundThatIsNotOggIsAProblem) {
    ScratchDir dir;
    const fs::path res = dir.path() / "Resources";
    fs::copy(fixtures() / "lint-good", res, fs::copy_options::recursive);
    // `fs::copy` does not make missing parent folders for a single file, so the folder has to
    // exist first.
    fs::create_directories(res / "Sound/android");
    fs::copy(fs::path(POMERLE_FIXTURES_DIR) / "audio/beep.ogg", res / "Sound/android/beep.ogg");
    fs::copy(fs::path(POMERLE_FIXTURES_DIR) / "audio/zero_channels.wav.ogg", res / "Sound/android/wav.ogg");
    const LintReport report = lintResources(res.string(), kRules.string());
    const std::string all = joined(report.problems);
    EXPECT_NE(all.find("Sound/android/wav.ogg: not an Ogg Vorbis file"), std::string::npos) << all;
    // The counterpart of the check above: a real Ogg file must not be mentioned in any problem, or
    // a linter that rejects every sound would pass.
    EXPECT_EQ(all.find("beep.ogg"), std::string::npos) << all;
}

TEST(ContentLint, ANameTooLongAndATreeTooDeepAreProblemsNotCrashes) {
    ScratchDir dir;
    const fs::path res = dir.path() / "Resources";
    fs::copy(fixtures() / "lint-good", res, fs::copy_options::recursive);
    const std::string longName(100000, 'a');
    std::string sheet = slurp(res / "Ani/ui.plist");
    sheet.replace(sheet.find("<string>ui.png</string>"), 23, "<string>" + longName + ".png</string>");
    spit(res / "Ani/ui.plist", sheet);
    std::string deep = "{\"type\": \"Layout\"}";
    for (int i = 0; i < 5000; ++i) deep = "{\"type\": \"Layout\", \"children\": [" + deep + "]}";
    spit(res / "UI/UI_Deep.json", "{\"root\": " + deep + "}");
    const LintReport report = lintResources(res.string(), kRules.string());
    const std::string all = joined(report.problems);
    EXPECT_NE(all.find("Ani/ui.plist: page picture \"" + longName + ".png\" not found"), std::string::npos);
    EXPECT_NE(all.find("UI/UI_Deep.json: root.children[0]"), std::string::npos);
    EXPECT_NE(all.find("widgets nest more than 32 deep"), std::string::npos);
}

// Two unrelated faults in one run: unreadable JSON in one file must not keep the sheets from being
// compared.
TEST(ContentLint, DuplicateFrameAcrossSheetsAndDamagedFiles) {
    ScratchDir dir;
    const fs::path res = dir.path() / "Resources";
    fs::copy(fixtures() / "lint-good", res, fs::copy_options::recursive);
    // The copy still names the page ui.png, which exists, so the sheet is sound by itself and only
    // its frame names clash with those of the first.
    fs::copy(res / "Ani/ui.plist", res / "Ani/ui2.plist");
    // The doubled comma makes the file invalid JSON, so no role can be read from it.
    spit(res / "Config/Role.json", "[ {\"ID\": 0,, } ]");
    const LintReport report = lintResources(res.string(), kRules.string());
    const std::string all = joined(report.problems);
    // The order matters: ui2.plist is reported as the repeat and ui.plist as the sheet that had
    // the frame first.
    EXPECT_NE(all.find("Ani/ui2.plist: frame \"btn.png\" is also in Ani/ui.plist"), std::string::npos) << all;
    EXPECT_NE(all.find("Config/Role.json: not valid JSON at offset"), std::string::npos) << all;
}
