// Files in the data directory: which names are accepted, atomic whole-file writes, and
// keeping unreadable files aside.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/Files.h"
#include "platform/Log.h"
#include "support/TempDir.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

ino_t inodeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

class FilesFixture : public ::testing::Test {
  protected:
    void SetUp() override { log.setEcho(false); }
    test::TempDir dir;
    Log log;
    Files files{dir.path(), &log};
};

TEST_F(FilesFixture, OnlyPlainFileNamesAreAccepted) {
    for (const char* refused : {"", ".", "..", "../x", "a/b", "/etc/passwd", "a\\b", "x/"}) {
        SCOPED_TRACE(refused);
        log.clear();
        EXPECT_FALSE(files.pathOf(refused));
        EXPECT_FALSE(files.write(refused, "data"));
        EXPECT_FALSE(files.read(refused));
        EXPECT_TRUE(log.contains("refused file name"));
    }
    EXPECT_EQ(files.pathOf("prefs.json"), dir.path() / "prefs.json");
    EXPECT_EQ(files.pathOf("..hidden"), dir.path() / "..hidden");
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "x"));
}

TEST_F(FilesFixture, WriteReadAndRemoveAWholeFile) {
    EXPECT_FALSE(files.exists("Level.json"));
    EXPECT_FALSE(files.read("Level.json"));
    const std::string binary("a\0b\nc", 5);
    ASSERT_TRUE(files.write("Level.json", binary));
    EXPECT_TRUE(files.exists("Level.json"));
    EXPECT_EQ(files.read("Level.json"), binary);
    ASSERT_TRUE(files.write("Level.json", "short"));
    EXPECT_EQ(files.read("Level.json"), "short") << "nothing of the longer file is left";
    EXPECT_TRUE(files.remove("Level.json"));
    EXPECT_FALSE(files.exists("Level.json"));
    EXPECT_FALSE(files.remove("Level.json"));
}

TEST_F(FilesFixture, AWriteReplacesTheFileByRenameAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(files.write("save.json", "one"));
    ino_t before = inodeOf(dir.path() / "save.json");
    ASSERT_TRUE(files.write("save.json", "two"));
    EXPECT_NE(inodeOf(dir.path() / "save.json"), before);
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        ++count;
        EXPECT_EQ(entry.path().filename(), "save.json");
    }
    EXPECT_EQ(count, 1);
}

TEST_F(FilesFixture, AFailedWriteLeavesTheOldFileIntact) {
    ASSERT_TRUE(files.write("save.json", "old"));
    fs::path blocker = dir.path() / ("save.json.tmp-" + std::to_string(::getpid()));
    fs::create_directory(blocker);
    EXPECT_FALSE(files.write("save.json", "new"));
    EXPECT_EQ(files.read("save.json"), "old");
    EXPECT_TRUE(log.contains("could not write"));
}

TEST_F(FilesFixture, WriteAtomicMakesMissingFolders) {
    fs::path shot = dir.path() / "shots" / "deep" / "frame.png";
    ASSERT_TRUE(Files::writeAtomic(shot, "png"));
    std::ifstream in(shot);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "png");
}

TEST_F(FilesFixture, MovingAsideNumbersEachKeptFile) {
    const std::vector<std::string> expected = {"prefs.json.broken", "prefs.json.broken-2",
                                               "prefs.json.broken-3"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::string contents = "bad " + std::to_string(i);
        ASSERT_TRUE(files.write("prefs.json", contents));
        auto aside = files.moveAside("prefs.json");
        ASSERT_TRUE(aside);
        EXPECT_EQ(*aside, dir.path() / expected[i]);
        EXPECT_FALSE(files.exists("prefs.json"));
        EXPECT_EQ(files.read(expected[i]), contents);
    }
    EXPECT_FALSE(files.moveAside("prefs.json")) << "nothing to move";
    EXPECT_FALSE(files.moveAside("../prefs.json"));
}

class DataDirEnvironment : public ::testing::Test {
  protected:
    void SetUp() override {
        save("XDG_DATA_HOME", xdg_);
        save("HOME", home_);
    }
    void TearDown() override {
        restore("XDG_DATA_HOME", xdg_);
        restore("HOME", home_);
    }

  private:
    static void save(const char* name, std::optional<std::string>& slot) {
        if (const char* v = std::getenv(name)) slot = v;
    }
    static void restore(const char* name, const std::optional<std::string>& slot) {
        if (slot)
            ::setenv(name, slot->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> xdg_, home_;
};

TEST_F(DataDirEnvironment, TheDataDirectoryFollowsXdgThenHome) {
    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(Files::defaultDataDir(), fs::path("/data/xdg/zelvora"));
    ::setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(Files::defaultDataDir(), fs::path("/home/player/.local/share/zelvora"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Files::defaultDataDir(), fs::path("/home/player/.local/share/zelvora"));
}

}  // namespace
}  // namespace zel
