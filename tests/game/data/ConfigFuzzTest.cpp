#include <cstdint>

#include "../../fuzz/ConfigLoaderFuzz.h"
#include "../SeededRandom.h"
#include "DataTestEnv.h"

namespace {

// Runs the fuzz entry over the configuration fixtures, deterministic mutations of
// them and hand-made extremes. Under the sanitizer build this is the proof that
// no input crashes the loader or the record builders; the libFuzzer target in
// tests/fuzz explores further.
class ConfigFuzzTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // Must follow the base SetUp, which installs a sink that stores each line; about two
        // thousand mostly broken inputs would pile up there.
        eng::setLogSink(nullptr);
        eng::setLogLevel(static_cast<eng::LogLevel>(static_cast<int>(eng::LogLevel::Error) + 1));
    }
    void TearDown() override {
        // The level outlives the fixture, and left raised it would silence later tests that count
        // log lines.
        eng::setLogLevel(eng::LogLevel::Info);
        DataTest::TearDown();
    }

    static void run(const std::string& text) {
        fuzzConfigLoader(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
};

std::string readFixture(const char* name) {
    return eng::FileUtils::getInstance()->getStringFromFile(std::string("Config/") + name);
}

std::string mutate(std::string text, SeededRandom& random) {
    static const char* const tokens[] = {
        "[",      "]",       "{",          "}",
        "\"",     ":",       ",",          "\\",
        "\\u",    "\\ud800", "null",       "true",
        "-",      "0.",      "1e",         "1e-99999",
        "1e+308", "\"ID\":", "\"Image\":", "\"SoundID\": \"{",
        "{,}",    "{%s}",    "\xff\xfe",   std::string(1, '\0').c_str(),
    };
    const int edits = 1 + static_cast<int>(random.next(4));
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const size_t at = random.next(static_cast<uint32_t>(text.size()));
        switch (random.next(5)) {
            case 0:
                text[at] = static_cast<char>(random.next(256));
                break;
            case 1:
                text.erase(at, random.next(16));
                break;
            case 2:
                text.insert(at, tokens[random.next(sizeof tokens / sizeof tokens[0])]);
                break;
            case 3:
                text.insert(at, text.substr(at, random.next(64)));
                break;
            default:
                text.resize(at);
                break;
        }
    }
    return text;
}

TEST_F(ConfigFuzzTest, MutatedConfigurationNeverCrashes) {
    SeededRandom random{42};
    for (const char* name : {"Item.json", "Role.json", "Ani.json", "Monster0.json", "Monster3.json"}) {
        const std::string seed = readFixture(name);
        // mutate returns an empty text unchanged, so without this check an empty fixture would
        // pass with nothing tested.
        ASSERT_FALSE(seed.empty()) << name;
        run(seed);
        for (int i = 0; i < 400; ++i) {
            // Each mutation starts from the unchanged fixture, but the generator runs on across
            // files, so changing the list or the count alters the later inputs.
            run(mutate(seed, random));
        }
    }
}

TEST_F(ConfigFuzzTest, ExtremeInputNeverCrashes) {
    std::string allBytes;
    for (int b = 0; b < 256; ++b) {
        allBytes.push_back(static_cast<char>(b));
    }
    const std::string inputs[] = {
        std::string(200000, '['),
        std::string(200000, '[') + std::string(200000, ']'),
        [] {
            std::string s;
            for (int i = 0; i < 50000; ++i) s += "{\"a\":";
            return s + "1" + std::string(50000, '}');
        }(),
        "[1" + std::string(100000, '7') + "e" + std::string(100000, '9') + "]",
        "[0." + std::string(100000, '0') + "1e-2147483649]",
        "[-" + std::string(5000, '9') + "." + std::string(5000, '9') + "E+" + std::string(20, '9') + "]",
        "[{\"ID\": 1e400}, {\"ID\": -2147483649}, {\"ID\": 2147483648}, {\"ID\": \"\\u0000\"}]",
        "[{\"SoundID\": \"{" + std::string(1000, ',') + "}\", \"AniID\": \"" + std::string(1000, '{') +
            "\"}]",
        "[\"\xc3\x28\", \"\xed\xa0\x80\", {\"\xff\": 1}]",
        allBytes,
        std::string(JsonReader::MAX_FILE_SIZE + 1, '1'),
    };
    for (const std::string& input : inputs) {
        run(input);
    }
}

}  // namespace
