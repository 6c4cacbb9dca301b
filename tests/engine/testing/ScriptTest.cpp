#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "../../support/TempFolder.h"
#include "testing/Script.h"

namespace eng {
namespace testing {
namespace {

using Kind = Script::Command::Kind;

// Seconds in a script become frames by dividing by this length, so the expected counts below are
// seconds times 60: 0.5 gives 30. Changing it changes those counts, but not waits written in
// frames.
constexpr float kFrame = 1.0f / 60.0f;

// The text has 18 lines but yields 16 commands, because the comment line and the blank line make
// none. The indices below count commands, not lines.
TEST(Script, ReadsEveryCommandWithSecondsInFramesPointsPathsQuotesAndComments) {
    Script script;
    const char* text =
        "# the home screen\n"
        "\n"
        "wait 0.5\n"
        "wait 3 frames   # a short one\n"
        "wait until visible Form/Button_start\n"
        "wait until gone Loading 2\n"
        "tap \"Root/Button start\"\n"
        "press 10 20.5\n"
        "move -5 7\n"
        "release\n"
        "release Button_a\n"
        "drag Tool to 300 400\n"
        "drag 1 2 to Target 0.5\n"
        "back\n"
        "expect setting IS_SOUND_ON true\n"
        "expect host sendEmail /tmp/a.png\n"
        "shot home\n"
        "wait until ended 3\n";
    ASSERT_TRUE(script.parse(text, "home.script", Script::builtInExpectations(), kFrame)) << script.error();
    const auto& c = script.commands();
    // ASSERT rather than EXPECT, since the indexing below would run past the end of a shorter
    // list.
    ASSERT_EQ(c.size(), 16u);

    EXPECT_EQ(c[0].kind, Kind::WaitFrames);
    EXPECT_EQ(c[0].frames, 30);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].frames, 3);
    EXPECT_EQ(c[2].kind, Kind::WaitUntil);
    EXPECT_EQ(c[2].what, "visible");
    EXPECT_EQ(c[2].frames, 600) << "ten seconds unless a limit is given";
    EXPECT_EQ(c[3].what, "gone");
    // The number after the name is the limit in seconds: 2 times 60 is 120 frames.
    EXPECT_EQ(c[3].frames, 120);
    EXPECT_EQ(c[4].kind, Kind::Tap);
    // The quotes hold a path with a space together as one word and are not part of the result.
    EXPECT_EQ(c[4].target.path, "Root/Button start");
    EXPECT_TRUE(c[5].target.isPoint());
    EXPECT_FLOAT_EQ(c[5].target.y, 20.5f);
    EXPECT_FLOAT_EQ(c[6].target.x, -5.0f);
    // A bare release names no place, while the next one does. hasTarget tells the two apart, so
    // check it before reading target.
    EXPECT_FALSE(c[7].hasTarget);
    EXPECT_TRUE(c[8].hasTarget);
    EXPECT_EQ(c[9].kind, Kind::Drag);
    EXPECT_EQ(c[9].target.path, "Tool");
    EXPECT_TRUE(c[9].to.isPoint());
    EXPECT_EQ(c[9].frames, 15) << "a quarter of a second by default";
    // Both ends of a drag accept a point or a path. Here FROM takes two words, so "to" is found at
    // a different position than in the drag before.
    EXPECT_TRUE(c[10].target.isPoint());
    EXPECT_EQ(c[10].to.path, "Target");
    EXPECT_EQ(c[10].frames, 30);
    EXPECT_EQ(c[11].kind, Kind::Back);
    // args holds only the words after the expectation's name, here without "setting".
    EXPECT_EQ(c[12].args, (std::vector<std::string>{"IS_SOUND_ON", "true"}));
    EXPECT_EQ(c[13].args, (std::vector<std::string>{"sendEmail", "/tmp/a.png"}));
    EXPECT_EQ(c[14].what, "home");
    EXPECT_EQ(c[15].kind, Kind::WaitUntil);
    EXPECT_EQ(c[15].what, "ended");
    // "ended" takes no name, so the word after it is already the limit: 3 seconds are 180 frames.
    EXPECT_EQ(c[15].frames, 180);
}

TEST(Script, ABadLineIsReportedWithFileAndLineAndNothingIsKept) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"wait 1\n\ntapp Button", "s.script:3: unknown command 'tapp'"},
        {"wait", "s.script:1: wait takes seconds"},
        {"wait soon", "s.script:1: 'soon' is not a number of seconds"},
        {"wait -1", "s.script:1: '-1' is not a number of seconds"},
        {"wait 2 seconds", "s.script:1: wait takes seconds"},
        {"wait 2.5 frames", "s.script:1: '2.5' is not a number of frames"},
        {"wait until shown Button", "s.script:1: wait until takes visible, hidden or gone"},
        {"wait until visible Button 0", "s.script:1: the limit of wait until: '0' is not a positive number"},
        {"wait until ended soon", "s.script:1: the limit of wait until: 'soon' is not a positive number"},
        {"wait until ended 1 2", "s.script:1: wait until takes visible, hidden or gone"},
        {"tap", "s.script:1: tap takes a node path or a point"},
        {"tap 10", "s.script:1: tap takes a node path or a point"},
        {"tap A B", "s.script:1: tap takes a node path or a point"},
        {"tap \"Button start", "s.script:1: a quote is not closed"},
        {"drag A B", "s.script:1: drag takes FROM to TO"},
        {"drag A to", "s.script:1: drag takes FROM to TO"},
        {"drag A to B soon", "s.script:1: 'soon' is not a number of seconds"},
        {"drag A to B 1 2", "s.script:1: drag takes FROM to TO"},
        {"back now", "s.script:1: back takes nothing"},
        {"shot", "s.script:1: shot takes one picture name"},
        {"expect", "s.script:1: expect what?"},
        {"expect scene 3", "s.script:1: no expectation called 'scene'"},
        {"expect visible", "s.script:1: expect visible takes one name"},
        {"expect setting KEY", "s.script:1: expect setting takes a key and a value"},
        {"expect host", "s.script:1: expect host takes a method name"},
        {"expect ended now", "s.script:1: expect ended takes nothing"},
        {"expect no", "s.script:1: expect no what?"},
        {"expect no visible Button",
         "s.script:1: only a sound, a host call, a notification or a file can be"},
    };
    for (const auto& c : cases) {
        Script script;
        EXPECT_FALSE(script.parse(c.text, "s.script", Script::builtInExpectations(), kFrame)) << c.text;
        EXPECT_EQ(script.error().rfind(c.error, 0), 0u) << c.text << " gave: " << script.error();
        EXPECT_TRUE(script.commands().empty()) << c.text;
    }
}

TEST(Script, TargetsReachOffsetsFollowPostsAndTheCallersOwnCommands) {
    Script::Vocabulary words;
    // A checker receives the words after the command and returns an empty string to accept them or
    // the message to report. "start 0 1" passes two words and is accepted.
    words.commands["start"] = [](const std::vector<std::string>& args) {
        return args.size() == 2 ? "" : std::string("start takes a role and a department");
    };
    words.commands["reset"] = nullptr;  // no words to check
    // Only "scene" is added, yet the script below also uses notification, text, pixel and file, so
    // a caller need not list the built-in expectations.
    words.expectations.insert("scene");
    words.expectationUsage["scene"] = [](const std::vector<std::string>& args) {
        return args.size() == 1 ? "" : std::string("expect scene takes one number");
    };
    Script script;
    const char* text =
        "start 0 1\n"
        "reset\n"
        "drag Form/Tool to Monster_18_1@28.5,-40\n"
        "tap !Form/Image_3\n"
        "press !!Form/Image_pos@0,2\n"
        "follow Monster_33_1@44,-32 6\n"
        "wait until posted onNoteButtonCallback 2\n"
        "expect no notification hideItemTips\n"
        "expect text Form/Label_word \"3 / 4\"\n"
        "expect pixel 10 20 255 0 0 8\n"
        "expect no file Pictures/*.png\n"
        "expect scene 5\n";
    ASSERT_TRUE(script.parse(text, "s", words, kFrame)) << script.error();
    const auto& c = script.commands();
    ASSERT_EQ(c.size(), 12u);
    EXPECT_EQ(c[0].kind, Kind::Custom);
    EXPECT_EQ(c[0].what, "start");
    EXPECT_EQ(c[0].args, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(c[1].kind, Kind::Custom);
    EXPECT_EQ(c[2].to.path, "Monster_18_1");
    EXPECT_FLOAT_EQ(c[2].to.x, 28.5f);
    EXPECT_FLOAT_EQ(c[2].to.y, -40.0f);
    // The marks before a path choose the reach: none gives Shown, one ! gives Faded and two give
    // Hidden. They are taken off the path.
    EXPECT_EQ(c[2].to.reach, Script::Reach::Shown);
    EXPECT_EQ(c[3].target.path, "Form/Image_3");
    EXPECT_EQ(c[3].target.reach, Script::Reach::Faded);
    EXPECT_EQ(c[4].target.reach, Script::Reach::Hidden);
    // text() puts the marks, path and offset back together as they were written.
    EXPECT_EQ(c[4].target.text(), "!!Form/Image_pos@0,2");
    EXPECT_EQ(c[5].kind, Kind::Follow);
    EXPECT_EQ(c[5].target.path, "Monster_33_1");
    // Six seconds at 60 frames each.
    EXPECT_EQ(c[5].frames, 360);
    EXPECT_EQ(c[6].kind, Kind::WaitPosted);
    EXPECT_EQ(c[6].what, "onNoteButtonCallback");
    EXPECT_EQ(c[6].frames, 120);
    // "no" sets this flag and is not taken for the expectation's name.
    EXPECT_TRUE(c[7].negated);
    EXPECT_EQ(c[8].args, (std::vector<std::string>{"Form/Label_word", "3 / 4"}));
    EXPECT_EQ(c[11].what, "scene");
}

TEST(Script, BadTargetsValuesAndNamesAreReportedBeforeAnythingRuns) {
    Script::Vocabulary words;
    words.commands["start"] = [](const std::vector<std::string>& args) {
        return args.size() == 2 ? "" : std::string("start takes a role and a department");
    };
    words.expectations.insert("scene");
    words.expectationUsage["scene"] = [](const std::vector<std::string>& args) {
        return args == std::vector<std::string>{"5"} ? "" : std::string("expect scene takes a scene number");
    };
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"start 0", "s:1: start takes a role and a department"},
        {"expect scene x", "s:1: expect scene takes a scene number"},
        {"tap Tool@3", "s:1: tap takes a node path or a point 'x y': 'Tool@3' has no offset DX,DY after @"},
        {"tap Tool@a,b", "s:1: tap takes a node path or a point 'x y': 'Tool@a,b' has no offset"},
        {"tap !", "s:1: tap takes a node path or a point 'x y': '!' is no node path"},
        {"drag A to Form//B",
         "s:1: drag takes FROM to TO [seconds], each a node path or a point 'x y': "
         "'Form//B' is no node path"},
        {"follow Germ", "s:1: follow takes a node path (a point does not move) and seconds"},
        {"follow 10 20 3", "s:1: follow takes a node path (a point does not move) and seconds"},
        {"follow Germ 0", "s:1: '0' is not a positive number of seconds"},
        {"wait until posted", "s:1: wait until posted takes a notification name"},
        {"wait until posted Done 1e9", "s:1: the limit of wait until: '1e9' seconds is longer than an hour"},
        {"wait 100000", "s:1: '100000' seconds is longer than an hour"},
        {"wait 999999999 frames", "s:1: '999999999' frames is longer than a script should wait"},
        {"drag A to B 1e30", "s:1: '1e30' seconds is longer than an hour"},
        {"shot \"\"", "s:1: '' is no picture name"},
        {"shot ../../home", "s:1: '../../home' is no picture name"},
        {"shot /tmp/home", "s:1: '/tmp/home' is no picture name"},
        {"shot a/./b", "s:1: 'a/./b' is no picture name"},
        {"expect text Label", "s:1: expect text takes a node and the text"},
        {"expect percent Bar full", "s:1: expect percent takes a loading bar and a percentage"},
        {"expect enabled", "s:1: expect enabled takes one name"},
        {"expect frame Image", "s:1: expect frame takes a node and the name of a picture"},
        {"expect pixel 1 2 3 4", "s:1: expect pixel takes a point 'x y' and a colour 'r g b'"},
        {"expect pixel 1 2 3 4 256", "s:1: expect pixel takes a point 'x y' and a colour 'r g b'"},
        {"expect notification", "s:1: expect notification takes one name"},
        {"expect file", "s:1: expect file takes a file name"},
        {"expect no file a.png 2", "s:1: expect file takes a file name"},
        {"expect file ../../../* 1", "s:1: expect file looks only in the data folder"},
        {"expect no file Pictures/../../*", "s:1: expect file looks only in the data folder"},
        {"expect file /etc/*", "s:1: expect file looks only in the data folder"},
        {"expect file .*/settings.json", "s:1: expect file looks only in the data folder"},
        {"expect file .[.]/x", "s:1: expect file looks only in the data folder"},
        {"expect file \\.\\./x", "s:1: expect file looks only in the data folder"},
    };
    for (const auto& c : cases) {
        Script script;
        EXPECT_FALSE(script.parse(c.text, "s", words, kFrame)) << c.text;
        EXPECT_EQ(script.error().rfind(c.error, 0), 0u) << c.text << " gave: " << script.error();
    }
}

TEST(Script, AMissingFileAFolderADeviceAPipeOrAHugeFileIsRefusedUnreadWithTheReason) {
    const testsupport::TempFolder folder("script");
    ASSERT_FALSE(folder.path().empty());
    const std::string dir = folder.path().string();
    const std::string pipe = dir + "/pipe.script";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const std::string huge = dir + "/huge.script";
    std::ofstream(huge) << std::string(2 << 20, '#');
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {"/no/such/home.script", "/no/such/home.script: cannot read the script (No such file or directory)"},
        {POMERLE_SOURCE_DIR "/demo", POMERLE_SOURCE_DIR "/demo: is a folder, not a script"},
        {"/dev/zero", "/dev/zero: cannot read the script (it is not a regular file)"},
        {pipe, pipe + ": cannot read the script (it is not a regular file)"},
        {huge, huge + ": cannot read the script (it is larger than 1048576 bytes)"},
    };
    for (const auto& c : cases) {
        Script script;
        EXPECT_FALSE(script.load(c.path, Script::builtInExpectations(), kFrame));
        EXPECT_EQ(script.error(), c.error);
    }
}

}  // namespace
}  // namespace testing
}  // namespace eng
