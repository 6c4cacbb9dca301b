#include <gtest/gtest.h>

#include "AssetBuild.h"
#include "Plist.h"
#include "ToolTestSupport.h"

using namespace tools;
using namespace tooltest;

namespace {

// Builds `src` into `out`, collecting the progress and error lines.
struct BuildRun {
    AssetBuildResult result;
    std::vector<std::string> progress, errors;

    // Plain substring search: a line passes if the text occurs anywhere in it, so expectations can
    // leave out the scratch path, which differs between runs.
    bool said(const std::vector<std::string>& lines, const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }
    bool reported(const std::string& text) const { return said(errors, text); }
    bool printed(const std::string& text) const { return said(progress, text); }
};

// The two callbacks write into the local `run` by reference, which works because the options
// holding them are used and destroyed inside this function. A failed build is returned like a good
// one; callers must look at `result.ok()`.
BuildRun build(const fs::path& src, const fs::path& out) {
    BuildRun run;
    AssetBuildOptions o;
    o.sourceDir = src.string();
    o.outputDir = out.string();
    o.jobs = 2;
    o.progress = [&](const std::string& l) { run.progress.push_back(l); };
    o.error = [&](const std::string& l) { run.errors.push_back(l); };
    run.result = buildAssets(o);
    return run;
}

// GoogleTest makes a new fixture object for each test, so each starts with its own scratch
// directory, a full copy of the good sources and no output folder.
class AssetBuild : public ::testing::Test {
protected:
    void SetUp() override { fs::copy(fixtures() / "assets-good", src(), fs::copy_options::recursive); }
    fs::path src() const { return scratch.path() / "assets"; }
    fs::path out() const { return scratch.path() / "Resources"; }

    ScratchDir scratch;
};

}  // namespace

TEST_F(AssetBuild, BuildsSheetsGatherListCopiesAndSounds) {
    const BuildRun run = build(src(), out());
    // An ASSERT, since the checks below would only add noise after a failed build. The guard keeps
    // `errors[0]` from being read when the list is empty.
    ASSERT_TRUE(run.result.ok()) << (run.errors.empty() ? "" : run.errors[0]);
    for (const char* f : {"Ani/buttons.plist", "Ani/buttons.png", "Ani/background.plist",
                          "Ani/background.png", "Config/Example.json", "Sound/android/button.ogg"})
        EXPECT_TRUE(fs::exists(out() / f)) << f;
    EXPECT_EQ(slurp(out() / "Config/Example.json"), slurp(src() / "Config/Example.json"));

    // The background sheet asked to stay out of the preload list.
    EXPECT_EQ(slurp(out() / "Config/gather.json"), "[\n  {\"File\": \"Ani/buttons.plist\"}\n]\n");

    PlistValue sheet;
    std::string error;
    ASSERT_TRUE(parsePlistFile((out() / "Ani/background.plist").string(), sheet, error)) << error;
    const PlistValue* bg = sheet.find("frames")->find("bg_640x960.jpg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->find("sourceSize")->text, "{640,960}");
    EXPECT_TRUE(run.printed("[assetc] sheet Ani/buttons.plist (2 frames"));
}

TEST_F(AssetBuild, RebuildsOnlyWhatChanged) {
    ASSERT_TRUE(build(src(), out()).result.ok());
    // Kept to prove later that this sheet was not written again; equal times mean the file was
    // left alone.
    const auto stamp = fs::last_write_time(out() / "Ani/background.png");

    BuildRun again = build(src(), out());
    EXPECT_EQ(again.result.built, 0);
    // Matches the two sheets, one copied config and one sound that the previous test looks for. A
    // new source in the fixture tree changes this number.
    EXPECT_EQ(again.result.upToDate, 4);
    // The message after `<<` is evaluated only when the check fails, so `progress[0]` is not read
    // from an empty list.
    EXPECT_TRUE(again.progress.empty()) << again.progress[0];

    // A changed picture rebuilds its own sheet only.
    std::string svg = slurp(src() / "Art/buttons/btn_round_small.svg");
    // 7 is the length of "#7cc6e8". If the picture loses that colour, `find` gives npos and
    // `replace` throws, which fails the test instead of building an unchanged file.
    svg.replace(svg.find("#7cc6e8"), 7, "#88dd88");
    spit(src() / "Art/buttons/btn_round_small.svg", svg);
    BuildRun changed = build(src(), out());
    EXPECT_EQ(changed.result.built, 1);
    EXPECT_TRUE(changed.printed("sheet Ani/buttons.plist"));
    EXPECT_EQ(fs::last_write_time(out() / "Ani/background.png"), stamp);

    // A deleted output is made again even though its source did not change.
    fs::remove(out() / "Sound/android/button.ogg");
    EXPECT_EQ(build(src(), out()).result.built, 1);
    EXPECT_TRUE(fs::exists(out() / "Sound/android/button.ogg"));
}

TEST_F(AssetBuild, RemovesOutputsWhoseSourceIsGone) {
    ASSERT_TRUE(build(src(), out()).result.ok());
    fs::remove_all(src() / "Art/buttons");
    fs::remove(src() / "Config/Example.json");
    const BuildRun run = build(src(), out());
    EXPECT_TRUE(run.result.ok());
    EXPECT_FALSE(fs::exists(out() / "Ani/buttons.plist"));
    EXPECT_FALSE(fs::exists(out() / "Ani/buttons.png"));
    EXPECT_FALSE(fs::exists(out() / "Config/Example.json"));
    // The buttons sheet is gone and the background sheet stays out of the list, so an empty array
    // is left. The file itself must still be written.
    EXPECT_EQ(slurp(out() / "Config/gather.json"), "[\n]\n");
}

TEST_F(AssetBuild, FailuresNameTheSourceFile) {
    struct Case {
        const char* what;
        const char* file;
        std::string content;
        const char* expected;  // in the error line, after the source's path
    };
    const Case cases[] = {
        {"damaged SVG", "Art/buttons/broken.svg", "<svg width=\"10\"", "broken.svg: not a readable SVG"},
        {"SVG without a size", "Art/buttons/nosize.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>",
         "nosize.svg: the SVG has no size"},
        {"frame name made twice", "Art/other/btn_start.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>",
         "frame \"btn_start.png\" is also made by"},
        {"JSON typo in a copied file", "Config/Bad.json", "[\n  {\"ID\": 1,}\n]",
         "Bad.json: not valid JSON at line 2"},
        {"damaged property list", "Particles/bad.plist", "<plist><dict><key>a</key></dict></plist>",
         "bad.plist: line 1: key \"a\" has no value"},
        {"authored gather list", "Config/gather.json", "[]",
         "gather.json: the gather list is made from the sheets"},
        {"bad sheet options", "Art/buttons/sheet.json", "{\"scale\": 0}", "sheet.json: \"scale\" must be"},
        {"two sources of one output", "Images/Ani/buttons.png.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>",
         "makes Ani/buttons.png, as "},
        {"sheet named like an extra page", "Art/ui-2/a.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>",
         "ui-2: a sheet name may not end"},
        {"loud sound", "sounds/loud.json", "{\"peak\": -1, \"voices\": [{\"freq\": 440, \"length\": 0.1}]}",
         "loud.json: \"peak\""},
        {"PNG whose text chunk claims 2 GiB", "Art/buttons/huge.png",
         slurp(fs::path(POMERLE_SOURCE_DIR) / "tests/fuzz/corpus/png/text_chunk_length_2g.png"),
         "huge.png: not a readable PNG: a chunk at byte 33 claims 2147483647 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const fs::path s = dir.path() / "assets";
        fs::copy(fixtures() / "assets-good", s, fs::copy_options::recursive);
        spit(s / c.file, c.content);
        const BuildRun run = build(s, dir.path() / "Resources");
        EXPECT_FALSE(run.result.ok());
        EXPECT_TRUE(run.reported(c.expected)) << (run.errors.empty() ? "no error" : run.errors[0]);
    }
}

TEST_F(AssetBuild, AFailedStepIsRetriedAndKeepsItsLastGoodOutput) {
    ASSERT_TRUE(build(src(), out()).result.ok());
    const std::string good = slurp(src() / "Config/Example.json");
    spit(src() / "Config/Example.json", "{ broken");
    EXPECT_FALSE(build(src(), out()).result.ok());
    // The broken source must not overwrite or delete the copy made by the first build.
    EXPECT_EQ(slurp(out() / "Config/Example.json"), good);
    // The source has not changed since the failed pass. Had that pass been recorded as done, this
    // one would find nothing to do and succeed.
    EXPECT_FALSE(build(src(), out()).result.ok()) << "a failure must not be stamped as done";
    spit(src() / "Config/Example.json", good);
    EXPECT_TRUE(build(src(), out()).result.ok());
}
