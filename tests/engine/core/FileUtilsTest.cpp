#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "../../support/TempFolder.h"
#include "core/FileUtils.h"

namespace eng {
namespace {

// A resource root holding "text.json" at the root and in Config/, "Item.json" in Config/
// only and a binary file in UI/.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        root = folder.withSlash();
        ASSERT_TRUE(FileUtils::createDirectories(root + "Config"));
        ASSERT_TRUE(FileUtils::createDirectories(root + "UI"));
        write("text.json", "root");
        write("Config/text.json", "config");
        write("Config/Item.json", "{\"items\": []}");
        write("UI/blob.bin", std::string("a\0b\xff", 4));
        files().setResourceRoot(root);
    }
    void TearDown() override { FileUtils::destroyInstance(); }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(root + name, std::ios::binary) << bytes;
    }
    static FileUtils& files() { return *FileUtils::getInstance(); }

    testsupport::TempFolder folder{"files"};
    std::string root;
};

TEST_F(FileUtilsTest, SearchPathsAreKeptInOrderWithoutDuplicates) {
    // The list starts with one empty entry, which stands for the resource root itself.
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{""}));
    files().addSearchPath("UI");
    files().addSearchPath("Ani");
    files().addSearchPath("Config");
    // A repeated path keeps its first place. With true, as in the next call, a path goes to the
    // front instead of the end.
    files().addSearchPath("UI");
    files().addSearchPath("patch", true);
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{"patch", "", "UI", "Ani", "Config"}));
    // Replaces the whole list, including the empty entry, and drops the duplicate.
    files().setSearchPaths({"Config", "Config", "UI"});
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{"Config", "UI"}));
}

TEST_F(FileUtilsTest, ResolvesThroughTheSearchPathsInOrder) {
    files().addSearchPath("UI");
    files().addSearchPath("Ani");
    files().addSearchPath("Config");
    EXPECT_EQ(files().fullPathForFilename("text.json"), root + "text.json");
    // Not found in the root or in UI, and there is no Ani folder; such a path is passed over and
    // Config provides the file.
    EXPECT_EQ(files().fullPathForFilename("Item.json"), root + "Config/Item.json");
    EXPECT_EQ(files().fullPathForFilename("Config/Item.json"), root + "Config/Item.json");
    EXPECT_EQ(files().getStringFromFile("text.json"), "root");

    files().addSearchPath("Config", false);  // already there: stays behind the root
    EXPECT_EQ(files().getStringFromFile("text.json"), "root");
    files().setSearchPaths({root + "Config", ""});  // an absolute search path is used as it is
    EXPECT_EQ(files().getStringFromFile("text.json"), "config");
}

TEST_F(FileUtilsTest, AbsoluteNamesPassThrough) {
    EXPECT_EQ(files().fullPathForFilename(root + "UI/blob.bin"), root + "UI/blob.bin");
    // An absolute name comes back unchanged even if nothing is there, so a returned path does not
    // prove that the file exists.
    EXPECT_EQ(files().fullPathForFilename("/no/such/file.png"), "/no/such/file.png");
    EXPECT_TRUE(files().isFileExist(root + "Config/Item.json"));
    EXPECT_FALSE(files().isFileExist("/no/such/file.png"));
}

TEST_F(FileUtilsTest, AMissingFileReadsAsEmptyAndKeepsItsName) {
    for (const std::string& name : {std::string("Sound/android/none.ogg"), std::string("/no/such.json"),
                                    std::string(""), std::string("Config")}) {
        SCOPED_TRACE(name);
        // Config does exist, but as a folder, which does not count as a file.
        EXPECT_FALSE(files().isFileExist(name));
        EXPECT_EQ(files().fullPathForFilename(name), name);
        EXPECT_EQ(files().getStringFromFile(name), "");
        EXPECT_TRUE(files().getDataFromFile(name).empty());
    }
}

TEST_F(FileUtilsTest, ReadsBytesExactly) {
    files().addSearchPath("UI");
    EXPECT_EQ(files().getDataFromFile("blob.bin"), (std::vector<unsigned char>{'a', 0, 'b', 0xff}));
    EXPECT_EQ(files().getStringFromFile("blob.bin"), std::string("a\0b\xff", 4));
}

TEST_F(FileUtilsTest, OnlyRegularFilesWithinTheLimitAreRead) {
    const std::string fifo = root + "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = root + "big.bin";
    ASSERT_EQ(::truncate((write("big.bin", ""), big).c_str(), FileUtils::kMaxFileBytes + 1), 0);
    const struct {
        std::string path;
        const char* reason;
    } refused[] = {
        {root + "Config", "folder"}, {"/dev/zero", "not a regular file"},  {fifo, "not a regular file"},
        {big, "larger than"},        {root + "none.json", "No such file"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        std::string text = "stale";
        std::string why;
        EXPECT_FALSE(FileUtils::readRegularFile(c.path, text, &why));
        EXPECT_EQ(text, "");
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(FileUtils::readRegularFile(root + "text.json", bytes, nullptr, 4));
    EXPECT_EQ(bytes.size(), 4u);
    EXPECT_FALSE(FileUtils::readRegularFile(root + "text.json", bytes, nullptr, 3));
}

TEST_F(FileUtilsTest, TheWritableFolderIsCreatedOnDemand) {
    // Neither data nor data/user exists yet, so both levels must be created. The missing slash at
    // the end is added.
    files().setWritablePath(root + "data/user");
    EXPECT_EQ(files().getWritablePath(), root + "data/user/");
    struct stat st {};
    EXPECT_EQ(::stat((root + "data/user").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

}  // namespace
}  // namespace eng
