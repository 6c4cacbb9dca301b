#include "DataTestEnv.h"

namespace {

// The loader's own files live in the test's temporary folder, so a test can change
// a file between two opens.
class JsonReaderTest : public DataTest {
protected:
    std::string fixtureRoot() const override { return tempDir; }

    void SetUp() override {
        DataTest::SetUp();
        eng::FileUtils::getInstance()->setResourceRoot(tempDir);
    }

    // Creates the parent folder for names such as "Config/b.json". Binary mode keeps the bytes as
    // given, so the expected offsets hold, and the temporary stream closes at the end of its
    // statement, so the text is written out before the next open.
    void writeFile(const std::string& name, const std::string& text) {
        const std::filesystem::path path = std::filesystem::path(tempDir) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    JsonReader* reader() { return JsonReader::getInstance(); }
};

TEST_F(JsonReaderTest, OpenParsesOnceAndPurgeForcesReread) {
    writeFile("a.json", "[1]");
    rapidjson::Document& first = reader()->open("a.json");
    writeFile("a.json", "[2]");
    rapidjson::Document& second = reader()->open("a.json");
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second[0].GetInt(), 1);

    // Purging a name that was never opened reports false and leaves the cached "a.json" alone,
    // which still reads 1.
    EXPECT_FALSE(reader()->purge("never-opened.json"));
    EXPECT_EQ(reader()->open("a.json")[0].GetInt(), 1);
    EXPECT_TRUE(reader()->purge("a.json"));
    EXPECT_FALSE(reader()->purge("a.json"));
    EXPECT_EQ(reader()->open("a.json")[0].GetInt(), 2);
}

TEST_F(JsonReaderTest, NamesAreCachedAsGivenNotAsResolved) {
    writeFile("Config/b.json", "[1]");
    // From here "b.json" also resolves to Config/b.json, so one file is reached under two names
    // and gets two documents.
    eng::FileUtils::getInstance()->addSearchPath("Config");
    rapidjson::Document& viaFolder = reader()->open("Config/b.json");
    rapidjson::Document& viaSearchPath = reader()->open("b.json");
    EXPECT_NE(&viaFolder, &viaSearchPath);
    EXPECT_EQ(viaSearchPath[0].GetInt(), 1);
}

TEST_F(JsonReaderTest, MonsterFileFollowsTheRoleAndFallsBackToFileZero) {
    writeFile("Config/Monster0.json", "[0]");
    writeFile("Config/Monster3.json", "[3]");
    ConfigDataCenter* config = ConfigDataCenter::getInstance();
    EXPECT_EQ(config->monster(3)[0].GetInt(), 3);
    // No file is written for 6 or -1, so both give file 0; equal addresses show that they share
    // its cached document.
    EXPECT_EQ(&config->monster(6), &config->monster(0));
    EXPECT_EQ(&config->monster(-1), &config->monster(0));
    EXPECT_EQ(config->monster(-1)[0].GetInt(), 0);
}

TEST_F(JsonReaderTest, PurgeMonsterFreesTheFileOfTheLastIndex) {
    writeFile("Config/Monster3.json", "[3]");
    ConfigDataCenter* config = ConfigDataCenter::getInstance();
    config->monster(3);
    writeFile("Config/Monster3.json", "[33]");
    // Takes no index: it drops the file of the last monster() call, here 3, so the next call reads
    // [33].
    config->purgeMonster();
    EXPECT_EQ(config->monster(3)[0].GetInt(), 33);
}

TEST_F(JsonReaderTest, DestroyingTheCentreEmptiesTheCacheButKeepsTheReader) {
    writeFile("Config/Item.json", "[1]");
    writeFile("Config/Role.json", "[1]");
    ConfigDataCenter::getInstance()->item();
    ConfigDataCenter::getInstance()->role();
    JsonReader* before = reader();
    ConfigDataCenter::destroyInstance();
    // Checked before reader() is called, since that call would create a missing instance and blur
    // the result.
    ASSERT_TRUE(JsonReader::hasInstance());
    EXPECT_EQ(reader(), before);
    EXPECT_FALSE(reader()->purge(ConfigDataCenter::ITEM_FILE));
    EXPECT_FALSE(reader()->purge(ConfigDataCenter::ROLE_FILE));
}

// Whatever is wrong with a file, it is held as a null document, one line names the
// file with the error and its offset, and a second open neither parses nor logs.
TEST_F(JsonReaderTest, BrokenFilesGiveANullDocumentAndOneLogLine) {
    struct Case {
        const char* name;
        std::string text;  // empty for a file that is not there
        JsonReader::ELoadError error;
        std::size_t offset;
    };
    const std::string longMantissa = "[1." + std::string(JsonReader::MAX_NUMBER_DIGITS, '5') + "]";
    const std::string longExponent = "[1, 2e+" + std::string(JsonReader::MAX_EXPONENT_DIGITS + 1, '9') + "]";
    const Case cases[] = {
        {"missing.json", "", JsonReader::ELoadError::Empty, 0},
        {"blank.json", "  \n", JsonReader::ELoadError::Empty, 3},
        {"truncated.json", "[{\"ID\": 1},", JsonReader::ELoadError::Syntax, 11},
        {"trailing.json", "[1] [2]", JsonReader::ELoadError::Syntax, 4},
        {"single-quotes.json", "['a']", JsonReader::ELoadError::Syntax, 1},
        {"long-mantissa.json", longMantissa, JsonReader::ELoadError::BadNumber, 1},
        {"long-exponent.json", longExponent, JsonReader::ELoadError::BadNumber, 4},
        // Overflows the parser's exponent arithmetic, which then indexes its power table
        // far out of bounds.
        {"exponent-overflow.json", "[0.00000000000001e-2147483639]", JsonReader::ELoadError::BadNumber, 1},
        {"huge.json", "[" + std::string(JsonReader::MAX_FILE_SIZE, ' ') + "]",
         JsonReader::ELoadError::TooLarge, JsonReader::MAX_FILE_SIZE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.text.empty()) {
            writeFile(c.name, c.text);
        }
        logs.clear();
        rapidjson::Document& document = reader()->open(c.name);
        EXPECT_TRUE(document.IsNull());
        const JsonReader::LoadStatus& status = reader()->getLoadStatus(c.name);
        EXPECT_EQ(status.error, c.error);
        EXPECT_EQ(status.offset, c.offset);
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find(c.name), std::string::npos);
        EXPECT_NE(logs[0].find("offset " + std::to_string(c.offset)), std::string::npos);
        EXPECT_EQ(&reader()->open(c.name), &document);
        EXPECT_EQ(logs.size(), 1u);
    }
    // Text that did not come from a file is held to the same limit.
    rapidjson::Document document;
    EXPECT_EQ(JsonReader::parse(std::string(JsonReader::MAX_FILE_SIZE + 1, ' '), document).error,
              JsonReader::ELoadError::TooLarge);
}

TEST_F(JsonReaderTest, ExtremeButHarmlessInputParses) {
    // Exactly at the digit limit, so it must still parse, unlike the number one digit longer in
    // the test above.
    const std::string maxMantissa(JsonReader::MAX_NUMBER_DIGITS, '9');
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The long run of digits and its exponent stand inside quotes, so they are text and not a
    // number to be limited.
    const std::string digitsInString = "[\"" + std::string(1000, '7') + "e99999\", 0.5e-300, -0]";
    for (const std::string& text : {"[" + maxMantissa + "e-9999]", deep, digitsInString}) {
        rapidjson::Document document;
        const JsonReader::LoadStatus status = JsonReader::parse(text, document);
        EXPECT_EQ(status.error, JsonReader::ELoadError::None) << status.message;
        EXPECT_TRUE(document.IsArray());
    }
}

TEST_F(JsonReaderTest, CentreReturnsTheRootOfEachFile) {
    const std::pair<const char*, const rapidjson::Value& (ConfigDataCenter::*)()> accessors[] = {
        {"Config/gather.json", &ConfigDataCenter::gather},
        {"text.json", &ConfigDataCenter::text},
        {"Config/messageBox.json", &ConfigDataCenter::messageBox},
        {"Config/Item.json", &ConfigDataCenter::item},
        {"Config/Ani.json", &ConfigDataCenter::animation},
        {"Config/Role.json", &ConfigDataCenter::role},
    };
    for (const auto& [file, accessor] : accessors) {
        SCOPED_TRACE(file);
        writeFile(file, std::string("[\"") + file + "\"]");
        const rapidjson::Value& root = (ConfigDataCenter::getInstance()->*accessor)();
        ASSERT_TRUE(root.IsArray());
        EXPECT_STREQ(root[0].GetString(), file);
    }
}

}  // namespace
