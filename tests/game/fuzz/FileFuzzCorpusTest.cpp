// Replays the fuzz corpora of every kind of game file through the same entries the libFuzzer
// targets run (tests/fuzz/FileFuzzEntries.h), with the same deterministic mutations of each input
// on every run. Under the sanitizer build this is the proof that none of these inputs (the seeds,
// and every finding kept in the corpus) crashes a loader or reads out of bounds.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "../../fuzz/FileFuzzEntries.h"
#include "../SeededRandom.h"
#include "core/Director.h"
#include "core/Log.h"

namespace {

namespace fs = std::filesystem;

using Entry = void (*)(const uint8_t*, size_t);

struct Target {
    const char* name;  // the corpus folder, tests/fuzz/corpus/<name>
    Entry entry;
    int mutations;  // per corpus input; fewer where one run is slow (a mixer opened per run)
};

// Test names and messages show the kind of file, not the bytes of the struct.
void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

const Target kTargets[] = {
    {"layout", fuzz::layout, 300},
    {"spriteSheet", fuzz::spriteSheet, 300},
    {"particles", fuzz::particles, 300},
    {"armature", fuzz::armature, 300},
    {"settings", fuzz::settings, 60},
    {"script", fuzz::script, 300},
    {"png", fuzz::png, 300},
    {"ogg", fuzz::ogg, 10},
};

// Byte-level edits of the kinds a fuzzer makes first: flipped bytes, cuts, repeats, extremes.
std::string mutate(std::string bytes, SeededRandom& random) {
    static const char* const tokens[] = {
        "\xff\xff\xff\x7f", "-2147483648", "1e999",    "nan", "<", "\"", "{", "}", "[", "]",
        "99999999999",      "\n",          "@-1e9,1e9"};
    const int edits = 1 + static_cast<int>(random.next(4));
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
        const size_t at = random.next(static_cast<uint32_t>(bytes.size()));
        switch (random.next(4)) {
            case 0:
                bytes[at] = static_cast<char>(random.next(256));
                break;
            case 1:
                bytes.erase(at, 1 + random.next(32));
                break;
            case 2:
                bytes.insert(at, tokens[random.next(sizeof tokens / sizeof tokens[0])]);
                break;
            default:
                bytes.insert(at, bytes.substr(at, random.next(64)));
                break;
        }
    }
    return bytes;
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FileFuzzCorpus : public ::testing::TestWithParam<Target> {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        eng::setLogLevel(static_cast<eng::LogLevel>(static_cast<int>(eng::LogLevel::Error) + 1));
    }
    void TearDown() override {
        eng::setLogLevel(eng::LogLevel::Info);
        eng::Director::reset();
    }
};

TEST_P(FileFuzzCorpus, EveryInputAndItsMutationsLoadWithoutHarm) {
    const Target& target = GetParam();
    const fs::path folder = fs::path(POMERLE_SOURCE_DIR) / "tests/fuzz/corpus" / target.name;
    std::vector<fs::path> inputs;
    for (const auto& file : fs::directory_iterator(folder)) {
        inputs.push_back(file.path());
    }
    ASSERT_FALSE(inputs.empty()) << folder;
    SeededRandom random{0x5eed};
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.string());
        const std::string original = slurp(input);
        target.entry(reinterpret_cast<const uint8_t*>(original.data()), original.size());
        for (int i = 0; i < target.mutations; ++i) {
            const std::string bytes = mutate(original, random);
            target.entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        }
        target.entry(nullptr, 0);
    }
    fuzz::oggDone();
    // SDL keeps its error text in thread-local memory until it quits; this binary's leak check
    // does not look into thread-local storage (the Java VM's threads need that).
    SDL_Quit();
}

INSTANTIATE_TEST_SUITE_P(Files, FileFuzzCorpus, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
