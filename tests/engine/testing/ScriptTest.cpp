#include <gtest/gtest.h>

#include "testing/Script.h"

namespace eng {
namespace testing {
namespace {

using Kind = Script::Command::Kind;

constexpr float kFrame = 1.0f / 60.0f;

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
    ASSERT_EQ(c.size(), 16u);

    EXPECT_EQ(c[0].kind, Kind::WaitFrames);
    EXPECT_EQ(c[0].frames, 30);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].frames, 3);
    EXPECT_EQ(c[2].kind, Kind::WaitUntil);
    EXPECT_EQ(c[2].what, "visible");
    EXPECT_EQ(c[2].frames, 600) << "ten seconds unless a limit is given";
    EXPECT_EQ(c[3].what, "gone");
    EXPECT_EQ(c[3].frames, 120);
    EXPECT_EQ(c[4].kind, Kind::Tap);
    EXPECT_EQ(c[4].target.path, "Root/Button start");
    EXPECT_TRUE(c[5].target.isPoint());
    EXPECT_FLOAT_EQ(c[5].target.y, 20.5f);
    EXPECT_FLOAT_EQ(c[6].target.x, -5.0f);
    EXPECT_FALSE(c[7].hasTarget);
    EXPECT_TRUE(c[8].hasTarget);
    EXPECT_EQ(c[9].kind, Kind::Drag);
    EXPECT_EQ(c[9].target.path, "Tool");
    EXPECT_TRUE(c[9].to.isPoint());
    EXPECT_EQ(c[9].frames, 15) << "a quarter of a second by default";
    EXPECT_TRUE(c[10].target.isPoint());
    EXPECT_EQ(c[10].to.path, "Target");
    EXPECT_EQ(c[10].frames, 30);
    EXPECT_EQ(c[11].kind, Kind::Back);
    EXPECT_EQ(c[12].args, (std::vector<std::string>{"IS_SOUND_ON", "true"}));
    EXPECT_EQ(c[13].args, (std::vector<std::string>{"sendEmail", "/tmp/a.png"}));
    EXPECT_EQ(c[14].what, "home");
    EXPECT_EQ(c[15].kind, Kind::WaitUntil);
    EXPECT_EQ(c[15].what, "ended");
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
        {"wait until visible Button 0", "s.script:1: the limit of wait until must be a positive"},
        {"wait until ended soon", "s.script:1: the limit of wait until must be a positive"},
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
        {"expect no visible Button", "s.script:1: only a sound or a host call can be expected not to happen"},
    };
    for (const auto& c : cases) {
        Script script;
        EXPECT_FALSE(script.parse(c.text, "s.script", Script::builtInExpectations(), kFrame)) << c.text;
        EXPECT_EQ(script.error().rfind(c.error, 0), 0u) << c.text << " gave: " << script.error();
        EXPECT_TRUE(script.commands().empty()) << c.text;
    }
}

TEST(Script, AMissingFileIsNamed) {
    Script script;
    EXPECT_FALSE(script.load("/no/such/home.script", Script::builtInExpectations(), kFrame));
    EXPECT_EQ(script.error(), "/no/such/home.script: cannot read the script");
}

}  // namespace
}  // namespace testing
}  // namespace eng
