// Progress survives a kill. The real program plays every patient's every department to the
// drawing screen, which stores it as completed, and is killed (SIGKILL) at a random moment, then
// restarted on the same data folder to carry on with what is left, again and again. After every kill the
// settings file and its backup must be whole JSON, and no department completed before may be lost; the last
// run plays to the end and finds every department completed.
//
// POMERLE_KILLS sets the number of kills (30 by default); the moments come from a fixed seed.
//
// A photo survives a kill too: the program is killed just after the picture's file appears, and
// every picture in the folder afterwards must be whole. POMERLE_PHOTO_KILLS sets their number.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../../support/TempFolder.h"
#include "../SeededRandom.h"
#include "Common/SaveMapping.h"
#include "Entity/GameTypes.h"
#include "render/Image.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(POMERLE_BINARY_DIR) + "/host/desktop/pomerle";

// The departments not yet completed, in the order a child unlocks them, each to the drawing screen.
std::string journey(const std::set<std::string>& completed) {
    std::string script =
        "# The rest of the journey: each department to the drawing screen that stores it.\nwait 1 frames\n";
    for (int role = 0; role < EGameRoleType_Count; ++role) {
        for (int keshi = 0; keshi < EGameKeshiType_Count; ++keshi) {
            if (completed.count(SaveMapping::getKeshiKey(role, keshi)))
                continue;
            script += "start " + std::to_string(role) + " " + std::to_string(keshi) +
                      "\nwait 0.2\nopen DrawForm\nwait 0.3\nexpect setting " +
                      SaveMapping::getKeshiKey(role, keshi) + " true\n";
        }
    }
    return script;
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The departments a settings file holds as completed; false when the file is there but not a
// whole JSON object.
bool completedIn(const fs::path& file, std::set<std::string>& completed) {
    if (!fs::exists(file))
        return true;
    rapidjson::Document document;
    document.Parse(slurp(file).c_str());
    if (document.HasParseError() || !document.IsObject())
        return false;
    for (int role = 0; role < EGameRoleType_Count; ++role) {
        for (int keshi = 0; keshi < EGameKeshiType_Count; ++keshi) {
            const char* key = SaveMapping::getKeshiKey(role, keshi);
            auto member = document.FindMember(key);
            if (member != document.MemberEnd() && member->value.IsBool() && member->value.GetBool()) {
                completed.insert(key);
            }
        }
    }
    return true;
}

// The game on a small screen without Java unless other options are given: the journey is about
// the settings, and it plays faster.
pid_t spawnGame(const std::string& script, const std::string& data,
                const std::vector<std::string>& options = {"--no-java", "--size", "180x320"}) {
    std::vector<std::string> words{kProgram, "--headless", "--script", script, "--data-dir", data};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, kProgram.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

TEST(ProgressUnderKills, NoKillDamagesTheSettingsOrLosesACompletedDepartment) {
    const testsupport::TempFolder folder("kill");
    ASSERT_FALSE(folder.path().empty());
    const fs::path& dir = folder.path();
    const std::string script = (dir / "journey.script").string();
    const fs::path data = dir / "data";
    const fs::path settings = data / "settings.json";

    // How long a whole journey takes here, so that the kills spread over all of it.
    std::ofstream(script, std::ios::trunc) << journey({});
    const auto started = std::chrono::steady_clock::now();
    const pid_t timed = spawnGame(script, (dir / "timing").string());
    ASSERT_GT(timed, 0);
    int timedStatus = 0;
    ASSERT_EQ(::waitpid(timed, &timedStatus, 0), timed);
    const auto whole =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    const uint64_t window = static_cast<uint64_t>(std::max<long long>(whole.count(), 1000));

    const int kills = envNumber("POMERLE_KILLS", 30);
    SeededRandom random{0x6b696c6c};
    std::set<std::string> before;
    int killedWithProgress = 0;
    int rounds = 1;
    for (int kill = 1; kill <= kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        // Restarted, the child carries on where the saved progress says.
        std::ofstream(script, std::ios::trunc) << journey(before);
        const pid_t game = spawnGame(script, data.string());
        ASSERT_GT(game, 0);
        // Mostly while departments are being stored: start-up and loading take the first half or
        // so of a journey, the writes come after it, and a loaded machine stretches both.
        std::this_thread::sleep_for(
            std::chrono::milliseconds(window / 2 + random.next(static_cast<uint32_t>(window))));
        ::kill(game, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(game, &status, 0), game);

        std::set<std::string> now;
        std::set<std::string> backup;
        ASSERT_TRUE(completedIn(settings, now)) << "settings.json is damaged:\n" << slurp(settings);
        ASSERT_TRUE(completedIn(settings.string() + ".bak", backup)) << "settings.json.bak is damaged";
        for (const std::string& key : before) {
            EXPECT_TRUE(now.count(key)) << key << " was completed and is lost";
        }
        if (now.size() > before.size())
            ++killedWithProgress;
        before = now;
        // A journey done: a fresh install plays it again, so the kills keep landing on writes.
        if (before.size() == static_cast<std::size_t>(EGameRoleType_Count * EGameKeshiType_Count) &&
            kill < kills) {
            fs::remove_all(data);
            before.clear();
            ++rounds;
        }
    }
    // The last run plays the rest to the end.
    std::ofstream(script, std::ios::trunc) << journey(before);
    const pid_t game = spawnGame(script, data.string());
    ASSERT_GT(game, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(game, &status, 0), game);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the journey did not play to the end";
    std::set<std::string> finished;
    ASSERT_TRUE(completedIn(settings, finished));
    EXPECT_EQ(finished.size(), static_cast<std::size_t>(EGameRoleType_Count * EGameKeshiType_Count));
    RecordProperty("kills", kills);
    std::printf(
        "kills: %d over a journey of %lld ms, %d of them after new progress, %d journeys; every department "
        "completed at the end\n",
        kills, static_cast<long long>(whole.count()), killedWithProgress, rounds);
}

// The entries of `folder` ("" for none yet).
std::size_t entriesIn(const fs::path& folder) {
    std::error_code error;
    std::size_t count = 0;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) ++count;
    return count;
}

TEST(PhotoUnderKills, AKillJustAfterThePictureAppearsLeavesNoPictureOrAWholeOne) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "sanitized builds run without the Java host, which gives the picture its place";
#endif
    if (!fs::exists(fs::path(POMERLE_BINARY_DIR) / "host/java/pomerle-host.jar")) {
        GTEST_SKIP() << "needs the Java host";
    }
    const testsupport::TempFolder folder("photo-kill");
    ASSERT_FALSE(folder.path().empty());
    const fs::path& dir = folder.path();
    const std::string script = (dir / "photo.script").string();
    std::ofstream(script)
        << "start 0 0\nopen DrawForm\nwait 0.5\ntap DrawForm/Button_camera\n"
           "wait until visible PhotoForm/Button_photos\nwait 0.6\ntap PhotoForm/Button_photos\n"
           "wait 2\n";
    const fs::path data = dir / "data";
    const fs::path pictures = data / "Pictures/Pomerle";

    const int kills = envNumber("POMERLE_PHOTO_KILLS", 8);
    SeededRandom random{0x70686f74};
    int saved = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const std::size_t before = entriesIn(pictures);
        // The phone-sized screen the picture is taken at: a picture large enough to take a while.
        const pid_t game = spawnGame(script, data.string(), {"--size", "540x960"});
        ASSERT_GT(game, 0);
        int status = 0;
        bool ended = false;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (entriesIn(pictures) == before && !(ended = ::waitpid(game, &status, WNOHANG) == game) &&
               std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_FALSE(ended) << "the game ended before the picture was written";
        std::this_thread::sleep_for(std::chrono::microseconds(random.next(40000)));
        ::kill(game, SIGKILL);
        ASSERT_EQ(::waitpid(game, &status, 0), game);

        saved = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(pictures)) {
            const std::string name = entry.path().filename().string();
            if (name.front() == '.')
                continue;  // a temporary file the kill left: no picture
            ++saved;
            eng::Image picture;
            std::string why;
            EXPECT_TRUE(picture.decodePngFile(entry.path().string(), eng::Image::kMaxSide, &why))
                << name << " is broken (" << fs::file_size(entry.path()) << " bytes): " << why;
        }
    }
    std::printf("photo kills: %d, %d pictures left, every one whole\n", kills, saved);
}

}  // namespace
