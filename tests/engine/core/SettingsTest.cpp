#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../support/TempFolder.h"
#include "core/FileUtils.h"
#include "core/Log.h"
#include "core/Settings.h"

namespace eng {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp.path().empty());
        folder = temp.path().string();
        path = folder + "/settings.json";
        setLogSink([this](LogLevel level, const std::string& line) {
            if (level >= LogLevel::Warning) {
                logged.push_back(line);
            }
        });
    }
    void TearDown() override { setLogSink(nullptr); }
    static void write(const std::string& file, const std::string& text) { std::ofstream(file) << text; }
    static std::string read(const std::string& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    testsupport::TempFolder temp{"settings"};
    std::string folder;
    std::string path;
    std::vector<std::string> logged;
};

TEST_F(SettingsTest, MissingKeysGiveTheDefaultsAndAFirstRunLogsNothing) {
    Settings store(path);
    EXPECT_TRUE(store.getBoolForKey("IS_SOUND_ON", true));
    EXPECT_EQ(store.getIntegerForKey("CURR_ROLE", 0), 0);
    EXPECT_EQ(store.getFloatForKey("volume", 0.5f), 0.5f);
    EXPECT_EQ(store.getStringForKey("name", "none"), "none");
    // Asking for a value with a default does not store that default.
    EXPECT_FALSE(store.hasKey("IS_SOUND_ON"));
    EXPECT_TRUE(logged.empty());
}

TEST_F(SettingsTest, FlushedValuesSurviveReopening) {
    {
        // This store ends with the block, so the values read afterwards can come only from the
        // file. The quotes in the name check that text is escaped and restored.
        Settings store(path);
        store.setBoolForKey("boy_XrayIsOpen", true);
        store.setIntegerForKey("CURR_ROLE", 5);
        store.setFloatForKey("volume", 0.3f);
        store.setStringForKey("player", "Ana \"A\"");
        ASSERT_TRUE(store.flush());
    }
    Settings reopened(path);
    EXPECT_TRUE(reopened.getBoolForKey("boy_XrayIsOpen", false));
    EXPECT_EQ(reopened.getIntegerForKey("CURR_ROLE", 0), 5);
    // Compared exactly, so the file must hold enough digits to give back the same float.
    EXPECT_EQ(reopened.getFloatForKey("volume", 0.0f), 0.3f);
    EXPECT_EQ(reopened.getStringForKey("player"), "Ana \"A\"");
}

TEST_F(SettingsTest, NumbersConvertBetweenKindsAndStringsDoNot) {
    Settings store(path);
    store.setIntegerForKey("n", 2);
    store.setFloatForKey("f", 2.75f);
    store.setBoolForKey("b", true);
    store.setStringForKey("s", "7");
    EXPECT_TRUE(store.getBoolForKey("n", false));
    EXPECT_EQ(store.getFloatForKey("n", 0.0f), 2.0f);
    // The fraction is cut off, not rounded: 2.75 gives 2.
    EXPECT_EQ(store.getIntegerForKey("f", 0), 2);
    EXPECT_EQ(store.getIntegerForKey("b", 0), 1);
    // The text "7" is not parsed as a number, so the default comes back. The next line shows the
    // same for a number read as text.
    EXPECT_EQ(store.getIntegerForKey("s", -1), -1);
    EXPECT_EQ(store.getStringForKey("n", "d"), "d");
}

TEST_F(SettingsTest, FlushKeepsThePreviousVersionAsBackup) {
    Settings store(path);
    store.setIntegerForKey("CURR_ROLE", 1);
    ASSERT_TRUE(store.flush());
    store.setIntegerForKey("CURR_ROLE", 2);
    ASSERT_TRUE(store.flush());
    // The second flush keeps the file of the first as the backup, so 1 is found there and 2 in the
    // main file.
    EXPECT_EQ(Settings(path + ".bak").getIntegerForKey("CURR_ROLE", 0), 1);
    EXPECT_EQ(Settings(path).getIntegerForKey("CURR_ROLE", 0), 2);
    EXPECT_NE(read(path).find("\"CURR_ROLE\": 2"), std::string::npos);
}

TEST_F(SettingsTest, ADamagedFileFallsBackToTheBackupOrTheDefaultsAndTheNextFlushRepairsIt) {
    const std::string good = "{\"CURR_ROLE\": 3, \"IS_SOUND_ON\": false}";
    struct Case {
        std::string main;
        bool withBackup;
        int expectedRole;
    };
    const Case cases[] = {
        {"{\"CURR_ROLE\": 4, \"IS_SO", true, 3},  // cut in the middle of a write
        {"", true, 3},                            // empty
        {"[1, 2]", true, 3},                      // valid JSON, not an object
        {"\x01\x02garbage", false, 0},            // no backup: the defaults
        // Bytes that would crash a naive parser: nesting deep enough to exhaust the stack, and
        // a number whose exponent arithmetic overflows.
        {"{\"a\": " + std::string(200000, '['), true, 3},
        {"{\"CURR_ROLE\": 0.00000000000001e-2147483639}", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.main.substr(0, 40));
        logged.clear();
        std::remove((path + ".bak").c_str());
        write(path, c.main);
        if (c.withBackup) {
            write(path + ".bak", good);
        }
        {
            Settings store(path);
            EXPECT_EQ(store.getIntegerForKey("CURR_ROLE", 0), c.expectedRole);
            EXPECT_EQ(store.getBoolForKey("IS_SOUND_ON", true), !c.withBackup);
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_NE(logged[0].find(path), std::string::npos);
            // Nothing changed, yet the flush rewrites the damaged file, and the good
            // backup is not replaced by the damaged one.
            ASSERT_TRUE(store.flush());
        }
        logged.clear();
        EXPECT_EQ(Settings(path).getIntegerForKey("CURR_ROLE", 0), c.expectedRole);
        EXPECT_TRUE(logged.empty());
        if (c.withBackup) {
            EXPECT_EQ(Settings(path + ".bak").getIntegerForKey("CURR_ROLE", 0), 3);
        }
    }
}

TEST_F(SettingsTest, AFlushThatCannotWriteFailsAndKeepsTheValues) {
    Settings store(folder + "/missing-folder-is-a-file/settings.json");
    write(folder + "/missing-folder-is-a-file", "x");
    store.setIntegerForKey("CURR_ROLE", 2);
    EXPECT_FALSE(store.flush());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("missing-folder-is-a-file/settings.json.tmp: Not a directory"),
              std::string::npos)
        << logged[0];
    EXPECT_EQ(store.getIntegerForKey("CURR_ROLE", 0), 2);

    // Every change tries again without a line of its own; once the folder can be made, it is written.
    store.setIntegerForKey("SEL_ROLE", 2);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(logged.size(), 1u) << "the reason is told once";
    std::remove((folder + "/missing-folder-is-a-file").c_str());
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(Settings(store.getFilePath()).getIntegerForKey("SEL_ROLE", 0), 2);
}

TEST_F(SettingsTest, TheWrittenListenerHearsEveryWriteAndNothingElse) {
    int written = 0;
    Settings::setWrittenListener([&written] { ++written; });
    Settings store(path);
    store.setIntegerForKey("CURR_ROLE", 1);
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(store.flush());  // unchanged: nothing written
    EXPECT_EQ(written, 1);
    write(folder + "/blocked", "x");
    Settings blocked(folder + "/blocked/settings.json");
    blocked.setIntegerForKey("CURR_ROLE", 1);
    EXPECT_FALSE(blocked.flush());
    EXPECT_EQ(written, 1) << "a failed write saves nothing";
    Settings::setWrittenListener(nullptr);
}

TEST_F(SettingsTest, TheSharedStoreLivesInTheWritableFolder) {
    // Set before the shared store is first requested, because its file path is derived from this
    // folder. The folder does not exist yet and is made when the store is written.
    FileUtils::getInstance()->setWritablePath(folder + "/user");
    Settings::getInstance()->setBoolForKey("IS_SOUND_ON", false);
    Settings::destroyInstance();  // flushes
    EXPECT_EQ(Settings::getInstance()->getFilePath(), folder + "/user/settings.json");
    EXPECT_FALSE(Settings::getInstance()->getBoolForKey("IS_SOUND_ON", true));
    // Leaves no shared store pointing into the folder that TearDown deletes.
    Settings::destroyInstance();
    FileUtils::destroyInstance();
}

// A writer process flushes generation after generation, each generation writing the same
// number under several keys; it is killed at random moments, many times. Every reopening
// must see one complete generation, never older than the last one seen.
TEST_F(SettingsTest, KillingAWriterMidFlushNeverLosesTheLastFlushedState) {
    const char* keys[] = {"boy_XrayIsOpen", "CURR_ROLE", "SEL_ROLE", "volume", "name"};
    int lastSeen = 0;
    unsigned seed = 12345;
    for (int round = 0; round < 40; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child stays in its endless loop until it is killed, so it does not return into the
        // test framework.
        if (child == 0) {
            setLogSink(nullptr);
            Settings store(path);
            // Continues from the generation on disk, so the numbers keep growing from one round to
            // the next.
            for (int generation = store.getIntegerForKey("CURR_ROLE", 0) + 1;; ++generation) {
                store.setIntegerForKey("boy_XrayIsOpen", generation);
                store.setIntegerForKey("CURR_ROLE", generation);
                store.setIntegerForKey("SEL_ROLE", generation);
                store.setFloatForKey("volume", static_cast<float>(generation));
                // The padding makes each file longer, which gives a kill more chance to land
                // inside a write.
                store.setStringForKey("name", std::to_string(generation) + std::string(200, 'x'));
                store.flush();
            }
        }
        // A fixed seed and a simple generator repeat the same pauses on each run. Unsigned
        // arithmetic wraps around, so the overflow is well defined.
        seed = seed * 1103515245u + 12345u;
        // The pause lies between 2 ms and just under 22 ms. The shift drops the lowest bits, which
        // repeat in short cycles in this kind of generator.
        timespec pause{0, static_cast<long>(2'000'000 + (seed >> 8) % 20'000'000)};
        ::nanosleep(&pause, nullptr);
        ::kill(child, SIGKILL);
        // The wait below blocks until the child is really gone, so nothing writes to the file
        // while it is being read.
        int status = 0;
        ::waitpid(child, &status, 0);

        Settings reopened(path);
        const int generation = reopened.getIntegerForKey("CURR_ROLE", 0);
        // With no complete generation on disk, not even a single key may be present.
        if (generation == 0) {  // killed before its first flush
            for (const char* key : keys) {
                EXPECT_FALSE(reopened.hasKey(key)) << key;
            }
        } else {
            EXPECT_EQ(reopened.getIntegerForKey("boy_XrayIsOpen", -1), generation);
            EXPECT_EQ(reopened.getIntegerForKey("SEL_ROLE", -1), generation);
            EXPECT_EQ(reopened.getFloatForKey("volume", -1.0f), static_cast<float>(generation));
            EXPECT_EQ(reopened.getStringForKey("name"), std::to_string(generation) + std::string(200, 'x'));
        }
        // Equality is allowed: a child killed before finishing a new flush leaves the previous
        // generation in place.
        EXPECT_GE(generation, lastSeen);
        lastSeen = generation;
    }
    EXPECT_GT(lastSeen, 0);  // the writer got to flush at all
    // Each reopening in this process had to load without a warning, so a kill must not leave a
    // file that counts as damaged.
    EXPECT_TRUE(logged.empty());
}

}  // namespace
}  // namespace eng
