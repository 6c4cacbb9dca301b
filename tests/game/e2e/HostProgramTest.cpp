// The `pomerle` program as a user starts it: its command line, its checks of the Resources
// folder, and a script played headless into screenshots.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../../support/TempFolder.h"
#include "render/Image.h"

namespace {

// Both paths lie in the build folder compiled into the test, so the program tested is the one from
// the same build tree.
const std::string kProgram = std::string(POMERLE_BINARY_DIR) + "/host/desktop/pomerle";
const std::string kResources = std::string(POMERLE_BINARY_DIR) + "/Resources";

struct ProgramRun {
    // The value -1 means that no exit code was had: the shell could not be started or did not exit
    // normally. The tests expect 0 for success, 1 for a script that failed or was cut short, 2 for
    // a refused command line, script or data folder, 3 for the Resources folder and 4 for no
    // display.
    int status = -1;
    std::string output;
};

// Runs a shell command line; its exit status, stdout and stderr.
ProgramRun runShell(const std::string& command) {
    ProgramRun run;
    // The pipe carries only the command's stdout; stderr is in the output when the command itself
    // says 2>&1, as the runs of the program do.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    // Waits for the shell to end. The output has been read to its end by then, so the program
    // cannot be stuck on a full pipe.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs the program headless with its data in `dataDir`, without a Java VM unless `java`; stdout
// and stderr.
ProgramRun runProgram(const std::string& arguments, const std::string& dataDir, bool java = false) {
    // The program and the data folder are quoted here, but the arguments go in as they are, so
    // that one string can hold several options. Callers put their own quotes around paths.
    return runShell("'" + kProgram + "' --headless " + (java ? "" : "--no-java ") + "--data-dir '" + dataDir +
                    "' " + arguments + " 2>&1");
}

// As a user starts it on a desktop whose display is not there: no headless driver asked for.
const std::string kNoDisplay = "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:4711 ";

// The number of times `part` is in `text`.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search goes on one character after each hit, so overlapping hits count too: "aa" is in
    // "aaa" twice.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

void write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Binary mode keeps the bytes as given, and an existing file is replaced. The stream closes
    // with the statement, so a program started next reads the whole text.
    std::ofstream(path, std::ios::binary) << text;
}

class HostProgram : public ::testing::Test {
protected:
    void SetUp() override {
        struct stat info {};
        ASSERT_EQ(stat(kProgram.c_str(), &info), 0)
            << kProgram << " is not built: build the `pomerle` target first";
        ASSERT_FALSE(folder.path().empty());
        dir = folder.path().string();
    }

    testsupport::TempFolder folder{"host"};
    std::string dir;
};

TEST_F(HostProgram, BadCommandLinesAreRefusedWithTheirReason) {
    // One case for each way to be wrong: an unknown option, a size without its second number, a
    // size of the right shape but zero wide, a word for a number, and an option with nothing after
    // it.
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"--size 540", "--size takes WIDTHxHEIGHT in pixels"},
        {"--size 0x960", "--size takes WIDTHxHEIGHT in pixels"},
        {"--frames many", "--frames takes a number of frames"},
        {"--script", "--script needs a value"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = runProgram(c.arguments, dir + "/data");
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << " said:\n" << run.output;
        EXPECT_NE(run.output.find("usage: pomerle"), std::string::npos) << c.arguments;
    }
    // Asking for help is no mistake, so it ends with 0, where a refused command line prints its
    // usage and ends with 2.
    const ProgramRun help = runProgram("--help", dir + "/data");
    EXPECT_EQ(help.status, 0);
    for (const char* option :
         {"--size", "--headless", "--data-dir", "--resources", "--script", "--shots", "--frames"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    }
}

TEST_F(HostProgram, AMissingOrBrokenResourcesFolderIsOneMessageAndExitCodeThree) {
    // A copy of the real folder with one thing wrong in each case.
    const std::string deep(200000, '[');
    const struct {
        const char* what;
        const char* file;  // written with `text`, or removed when text is null
        const char* text;
        const char* message;
    } cases[] = {
        {"no start-up file", "UI/UI_Home.json", nullptr, "UI/UI_Home.json is missing"},
        {"an empty file", "Config/Ani.json", "", "Config/Ani.json is empty"},
        {"damaged JSON", "Config/gather.json", "[{\"File\": ", "Config/gather.json is not valid JSON"},
        {"JSON nested too deep for a recursive parser", "Config/Role.json", deep.c_str(),
         "Config/Role.json is not valid JSON"},
        {"a list that is no list", "Config/gather.json", "{}", "Config/gather.json is not a list of sheets"},
        {"a sheet that is not there", "Config/gather.json", "[{\"File\": \"Ani/nothing.plist\"}]",
         "the sheet Ani/nothing.plist named by Config/gather.json is missing"},
        {"an empty sheet picture", "Ani/ui.png", "",
         "the picture Ani/ui.png of the sheet Ani/ui.plist is empty"},
        {"a sheet picture that is no PNG", "Ani/props.png", "\x89PNG\r\n\x1a\n then nothing",
         "the picture Ani/props.png of the sheet Ani/props.plist is not a readable PNG ("},
        {"a start-up sheet that is no sheet", "Ani/background.plist", "<plist",
         "the sheet Ani/background.plist is damaged"},
    };
    for (const auto& c : cases) {
        const std::string copy = dir + "/Resources";
        std::filesystem::remove_all(copy);
        std::filesystem::copy(kResources, copy, std::filesystem::copy_options::recursive);
        if (c.text == nullptr) {
            std::filesystem::remove(copy + "/" + c.file);
        } else {
            write(copy + "/" + c.file, c.text);
        }
        const ProgramRun run = runProgram("--resources '" + copy + "' --frames 5", dir + "/data");
        EXPECT_EQ(run.status, 3) << c.what << ":\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << " said:\n" << run.output;
        EXPECT_EQ(occurrences(run.output, c.file), 1u) << c.what << ": one message names the file\n"
                                                       << run.output;
    }
    const ProgramRun missing = runProgram("--resources '" + dir + "/none' --frames 5", dir + "/data");
    EXPECT_EQ(missing.status, 3);
    EXPECT_NE(missing.output.find("--resources " + dir + "/none is not a folder"), std::string::npos)
        << missing.output;
}

// A pipe would hold the check up before the first frame, and a device would be read without end.
TEST_F(HostProgram, AStartUpFileThatIsAPipeOrADeviceIsRefusedAtOnce) {
    const struct {
        const char* file;
        bool pipe;  // else a link to /dev/zero
    } cases[] = {{"Config/Item.json", true}, {"Ani/background.plist", false}, {"Ani/ui.png", false}};
    for (const auto& c : cases) {
        const std::string copy = dir + "/Resources";
        std::filesystem::remove_all(copy);
        std::filesystem::copy(kResources, copy, std::filesystem::copy_options::recursive);
        const std::string path = copy + "/" + c.file;
        std::filesystem::remove(path);
        if (c.pipe) {
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        } else {
            std::filesystem::create_symlink("/dev/zero", path);
        }
        const ProgramRun run = runShell("timeout 20 '" + kProgram + "' --headless --no-java --data-dir '" +
                                        dir + "/data' --resources '" + copy + "' --frames 5 2>&1");
        EXPECT_EQ(run.status, 3) << c.file << ":\n" << run.output;
        EXPECT_NE(run.output.find(c.file), std::string::npos) << run.output;
    }
}

TEST_F(HostProgram, ASheetPictureDamagedAfterItWasBuiltIsRefusedWithoutBeingDecoded) {
    std::ifstream in(kResources + "/Ani/props.png", std::ios::binary);
    const std::string built((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(built.size(), 1000u);
    std::string flipped = built;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
    const std::string tiny = dir + "/tiny.png";
    ASSERT_TRUE(eng::Image(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255), true).saveToPng(tiny, true));
    std::ifstream tinyIn(tiny, std::ios::binary);
    const std::string small((std::istreambuf_iterator<char>(tinyIn)), std::istreambuf_iterator<char>());
    const struct {
        const char* what;
        std::string picture;
        const char* message;
    } cases[] = {
        {"cut short", built.substr(0, built.size() / 2),
         "is not a readable PNG (it ends early, in its IDAT chunk)"},
        {"one bit changed", flipped, "is not a readable PNG (its IDAT chunk is damaged)"},
        {"another, smaller picture", small, "is 8 x 8, too small for its frame "},
    };
    for (const auto& c : cases) {
        const std::string copy = dir + "/Resources";
        std::filesystem::remove_all(copy);
        std::filesystem::copy(kResources, copy, std::filesystem::copy_options::recursive);
        write(copy + "/Ani/props.png", c.picture);
        const ProgramRun run = runProgram("--resources '" + copy + "' --frames 5", dir + "/data");
        EXPECT_EQ(run.status, 3) << c.what << ":\n" << run.output;
        EXPECT_NE(run.output.find("the picture Ani/props.png of the sheet Ani/props.plist " +
                                  std::string(c.message)),
                  std::string::npos)
            << c.what << " said:\n"
            << run.output;
    }
}

TEST_F(HostProgram, TheDemoPlaysHeadlessIntoScreenshotsAndAFailingScriptNamesItsLine) {
    const std::string shots = dir + "/shots";
    const ProgramRun demo = runProgram(
        "--script '" POMERLE_SOURCE_DIR "/demo/home.script' --shots '" + shots + "'", dir + "/data");
    ASSERT_EQ(demo.status, 0) << demo.output;
    for (const char* shot : {"01-loading.png", "02-home.png", "05-role-selection.png"}) {
        struct stat info {};
        EXPECT_EQ(stat((shots + "/" + shot).c_str(), &info), 0) << shot << "\n" << demo.output;
        // The program has to announce the same path that it wrote, so the file and the message are
        // checked together.
        EXPECT_NE(demo.output.find("wrote " + shots + "/" + shot), std::string::npos) << shot;
    }

    write(dir + "/bad.script", "wait until visible Button_start 15\nexpect hidden Button_start\n");
    const ProgramRun failing = runProgram("--script '" + dir + "/bad.script'", dir + "/data");
    EXPECT_EQ(failing.status, 1) << failing.output;
    EXPECT_NE(failing.output.find(dir + "/bad.script:2: 'Button_start' should be hidden, but it is visible"),
              std::string::npos)
        << failing.output;

    write(dir + "/typo.script", "wait 1\ntapp Button_start\n");
    // A script that cannot be understood ends with 2, like a bad command line; one that runs and
    // finds something wrong, as above, ends with 1.
    const ProgramRun typo = runProgram("--script '" + dir + "/typo.script'", dir + "/data");
    EXPECT_EQ(typo.status, 2) << typo.output;
    EXPECT_NE(typo.output.find(dir + "/typo.script:2: unknown command 'tapp'"), std::string::npos)
        << typo.output;
}

TEST_F(HostProgram, TheBackKeyOnTheHomeScreenEndsTheGameWithOrWithoutAJavaHost) {
    // The last line makes the end of the game the expected result: it has to come within a second
    // of the back key, and the script then counts as played.
    write(dir + "/exit.script", "wait until visible Button_start 15\nback\nwait until ended 1\n");
    for (bool java : {false, true}) {
        const ProgramRun run = runProgram("--script '" + dir + "/exit.script'", dir + "/data", java);
        EXPECT_EQ(run.status, 0) << (java ? "with" : "without") << " Java:\n" << run.output;
    }
}

TEST_F(HostProgram, SettingsGoToTheDataFolder) {
    // The script ends right after the tap, so the new value has to reach the file on the way out.
    write(dir + "/sound.script", "wait until visible Button_music_on 15\ntap Button_music_on\n");
    const ProgramRun run = runProgram("--script '" + dir + "/sound.script'", dir + "/data");
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream settings(dir + "/data/settings.json");
    const std::string text((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
    // Matches the text as written, with one space after the colon, so a change in how the settings
    // are laid out breaks this check as well.
    EXPECT_NE(text.find("\"IS_SOUND_ON\": false"), std::string::npos) << text;
}

TEST_F(HostProgram, AnEmulatedScreenSizeIsTheFrameTheGameLaysItselfOutFor) {
    write(dir + "/shot.script", "wait until visible Button_start 15\nshot tablet\n");
    const ProgramRun run =
        runProgram("--size 768x1024 --script '" + dir + "/shot.script' --shots '" + dir + "'", dir + "/data");
    ASSERT_EQ(run.status, 0) << run.output;
    // The PNG header holds the picture's size: the whole 768 x 1024 frame.
    std::ifstream png(dir + "/tablet.png", std::ios::binary);
    // A PNG starts with 8 bytes of signature, then 4 of length and 4 of chunk type, so the width
    // is at byte 16 and the height at byte 20. The zeros make a missing or short file read as size
    // 0 and fail the test.
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    // PNG numbers have their highest byte first. A width of 768 is stored as 0, 0, 3, 0, and 3 <<
    // 8 gives 768 again.
    auto be32 = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    EXPECT_EQ(be32(16), 768);
    EXPECT_EQ(be32(20), 1024);
}

TEST_F(HostProgram, ADataFolderThatCannotBeMadeOrAScriptThatIsAFolderIsRefusedWithTheReason) {
    // A plain file where a folder is needed stops the data folder from being made whoever runs the
    // test, which missing permissions would not do for root.
    write(dir + "/file", "x");
    const ProgramRun data = runProgram("--frames 1", dir + "/file/data");
    EXPECT_EQ(data.status, 2) << data.output;
    EXPECT_NE(data.output.find("cannot make the data folder " + dir + "/file/data: Not a directory"),
              std::string::npos)
        << data.output;

    const ProgramRun folder = runProgram("--script '" + dir + "'", dir + "/data");
    EXPECT_EQ(folder.status, 2) << folder.output;
    EXPECT_NE(folder.output.find(dir + ": is a folder, not a script"), std::string::npos) << folder.output;
}

TEST_F(HostProgram, AScriptCutShortByFramesOrASignalFailsAndSaysSoWithTheSettingsSaved) {
    write(dir + "/two.script", "wait 10 frames\nwait 10 frames\n");
    const ProgramRun cut = runProgram("--script '" + dir + "/two.script' --frames 15", dir + "/data");
    EXPECT_EQ(cut.status, 1) << cut.output;
    EXPECT_NE(
        cut.output.find(dir + "/two.script:2: --frames 15 cut the script short; it did not play to the end"),
        std::string::npos)
        << cut.output;
    EXPECT_EQ(cut.output.find("played to the end"), std::string::npos) << cut.output;
    const ProgramRun enough = runProgram("--script '" + dir + "/two.script' --frames 20", dir + "/data");
    EXPECT_EQ(enough.status, 0) << enough.output;

    // The music is switched off, then SIGTERM comes in the middle of a long wait.
    write(dir + "/long.script",
          "wait until visible HomeForm/Button_music_on 15\ntap HomeForm/Button_music_on\nshot ready\nwait "
          "600\n");
    const std::string program = "'" + kProgram + "' --headless --no-java --data-dir '" + dir +
                                "/data' --script '" + dir + "/long.script' --shots '" + dir + "'";
    const ProgramRun stopped =
        runShell(program + " 2>&1 & pid=$!; for i in $(seq 600); do [ -f '" + dir +
                 "/ready.png' ] && break; sleep 0.1; done; kill -TERM $pid; wait $pid");
    EXPECT_EQ(stopped.status, 1) << stopped.output;
    EXPECT_NE(stopped.output.find("long.script:4: SIGTERM stopped the script after"), std::string::npos)
        << stopped.output;
    std::ifstream settings(dir + "/data/settings.json");
    const std::string text((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"IS_SOUND_ON\": false"), std::string::npos) << text;

    // Free play ends cleanly on SIGINT.
    const ProgramRun free = runShell("'" + kProgram + "' --headless --no-java --data-dir '" + dir +
                                     "/data' 2>&1 & pid=$!; sleep 1; kill -INT $pid; wait $pid");
    EXPECT_EQ(free.status, 0) << free.output;
    EXPECT_NE(free.output.find("pomerle: ended by SIGINT"), std::string::npos) << free.output;
}

TEST_F(HostProgram, CountedFramesWithoutAScriptStepTheFixedIntervalAndCanWriteTheLastFrame) {
    // 400 frames are 6.7 s of the game: past the loading screen to the home screen, whose start
    // button is green.
    const ProgramRun run = runProgram("--frames 400 --shots '" + dir + "'", dir + "/data");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("pomerle: wrote " + dir + "/last-frame.png"), std::string::npos) << run.output;
    eng::Image picture;
    ASSERT_TRUE(picture.initWithPngFile(dir + "/last-frame.png"));
    // No --size is given, so this is the width the program picks by itself.
    EXPECT_EQ(picture.width(), 540);
    const std::uint32_t button = picture.pixel(300, 660);
    // The red value is in the top byte of the pixel and green in the one below it. The margin of
    // 40 asks for a clear green: with red at 60, green has to be at least 101.
    const int red = static_cast<int>(button >> 24);
    const int green = static_cast<int>((button >> 16) & 0xff);
    EXPECT_GT(green, red + 40) << std::hex << button << ": the home screen's start button";
}

TEST_F(HostProgram, NoUsableDisplayFailsAtOnceAndMakeRunPlaysTheDemoHeadlessInstead) {
    const ProgramRun window =
        runShell(kNoDisplay + "timeout 20 '" + kProgram + "' --no-java --data-dir '" + dir + "/data' 2>&1");
    EXPECT_EQ(window.status, 4) << window.output;
    EXPECT_NE(window.output.find("pomerle --headless"), std::string::npos) << window.output;
    // Nor does Wayland's client library get a word in first when it has no folder to look in.
    const ProgramRun noRuntime = runShell("env -u XDG_RUNTIME_DIR " + kNoDisplay + "timeout 20 '" + kProgram +
                                          "' --no-java --data-dir '" + dir + "/data' 2>&1");
    EXPECT_EQ(noRuntime.status, 4) << noRuntime.output;
    EXPECT_EQ(noRuntime.output.find("XDG_RUNTIME_DIR"), std::string::npos) << noRuntime.output;

    const ProgramRun run =
        runShell(kNoDisplay + "POMERLE_BUILD_DIR='" + POMERLE_BINARY_DIR + "' timeout 120 bash '" +
                 POMERLE_SOURCE_DIR + "/scripts/run.sh' --no-java 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("run: no usable display; playing demo/home.script headless"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("played to the end"), std::string::npos) << run.output;
}

// A window run picks the machine's own sound system; on one without a sound card ALSA would write
// its own lines for every device it tries. The game says it once, in its own words.
TEST_F(HostProgram, TheJavaHostSaysEachPictureOnceAndAJarWithoutItsClassOnlyThat) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "sanitized builds run without the Java host";
#endif
    write(dir + "/photo.script",
          "start 0 0\nopen DrawForm\nwait 0.5\ntap DrawForm/Button_camera\n"
          "wait until visible PhotoForm/Button_photos\nwait 0.6\ntap PhotoForm/Button_photos\nwait 2\n");
    const ProgramRun photo = runProgram("--script '" + dir + "/photo.script'", dir + "/data", true);
    EXPECT_EQ(photo.status, 0) << photo.output;
    EXPECT_EQ(occurrences(photo.output, "picture saved: " + dir + "/data/Pictures/Pomerle/Pomerle-"), 1u)
        << photo.output;
    EXPECT_EQ(occurrences(photo.output, "Java host from "), 1u) << photo.output;

    // The program beside a jar that has the bridge's test classes but not the host's.
    std::filesystem::create_directories(dir + "/bin");
    std::filesystem::copy_file(kProgram, dir + "/bin/pomerle");
    std::filesystem::copy_file(POMERLE_TEST_HOST_JAR, dir + "/bin/pomerle-host.jar");
    const ProgramRun bare = runShell("'" + dir + "/bin/pomerle' --headless --resources '" + kResources +
                                     "' --data-dir '" + dir + "/data' --frames 5 2>&1");
    EXPECT_EQ(bare.status, 0) << bare.output;
    EXPECT_NE(bare.output.find("is not in " + dir + "/bin/pomerle-host.jar; the bridge takes its fallbacks"),
              std::string::npos)
        << bare.output;
    EXPECT_EQ(bare.output.find("Java host from"), std::string::npos) << bare.output;
}

TEST_F(HostProgram, TheSoundLibrarysOwnMessagesStayOutOfTheOutput) {
    write(dir + "/wait.script", "wait 0.1\n");
    const ProgramRun run = runShell("env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=offscreen timeout 60 '" +
                                    kProgram + "' --no-java --data-dir '" + dir + "/data' --shots '" + dir +
                                    "' --script '" + dir + "/wait.script' 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("ALSA lib"), std::string::npos) << run.output;
    EXPECT_LE(occurrences(run.output, "audio:"), 1u) << run.output;
}

TEST_F(HostProgram, TheGrownUpsGateNeverHoldsUpTheGame) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "sanitized builds run without the Java host";
#endif
    struct stat info {};
    if (stat((std::string(POMERLE_BINARY_DIR) + "/host/java/pomerle-host.jar").c_str(), &info) != 0 ||
        runShell("command -v xvfb-run >/dev/null").status != 0) {
        GTEST_SKIP() << "needs the Java host and xvfb-run";
    }
    // Share asks a grown-up; the game's frames go on while the question is open, and a second
    // share while it is open shows no second gate.
    write(dir + "/gate.script",
          "wait until visible HomeForm/Button_share 15\n"
          "tap HomeForm/Button_share\n"
          "wait 1\n"
          "expect host share\n"
          "tap HomeForm/Button_share\n"
          "wait 1\n"
          "expect host share\n");
    const ProgramRun run =
        runShell("env -u SDL_VIDEODRIVER timeout 120 xvfb-run -a '" + kProgram + "' --data-dir '" + dir +
                 "/data' --script '" + dir + "/gate.script' 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("played to the end"), std::string::npos) << run.output;
    EXPECT_EQ(occurrences(run.output, "Sharing Pomerle: asking a grown-up"), 1u) << run.output;
    EXPECT_NE(run.output.find("a grown-up question is already open"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("in the background"), std::string::npos) << "the gate does not take the focus";
}

}  // namespace
