// Preferences: absent keys, survival across restarts, when and how prefs.json is written, and
// what happens to a prefs file that cannot be read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/Harness.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

ino_t inodeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

bool hasWarningContaining(const Log& log, const std::string& fragment) {
    for (const auto& line : log.lines())
        if (line.level == Log::Level::Warning && line.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

class PrefsFixture : public ::testing::Test {
  protected:
    Prefs& prefs() { return h.engine().prefs(); }
    fs::path prefsPath() const { return h.dataDir() / "prefs.json"; }

    test::Harness h;
};

TEST_F(PrefsFixture, AbsentKeyReadsZeroOrTheFallback) {
    EXPECT_EQ(prefs().getInt("HighScore"), 0);
    EXPECT_EQ(prefs().getInt("HighScore", 7), 7);
    EXPECT_FALSE(prefs().hasKey("HighScore"));

    prefs().setInt("HighScore", 0);
    EXPECT_TRUE(prefs().hasKey("HighScore"));
    EXPECT_EQ(prefs().getInt("HighScore", 7), 0);

    prefs().deleteKey("HighScore");
    EXPECT_FALSE(prefs().hasKey("HighScore"));
    EXPECT_EQ(prefs().getInt("HighScore"), 0);
}

TEST_F(PrefsFixture, ToJsonIsOneLineInTheOrderKeysWereFirstSet) {
    prefs().setInt("MoneyAmount", 40);
    prefs().setInt("LevelNumber", 2);
    prefs().setInt("MoneyAmount", -5);
    EXPECT_EQ(prefs().toJson(), R"({"MoneyAmount":-5,"LevelNumber":2})");
    prefs().deleteAll();
    EXPECT_EQ(prefs().toJson(), "{}");
}

TEST(Prefs, ValuesSurviveARestartOfTheGame) {
    auto dir = std::make_shared<test::TempDir>();
    {
        test::Harness first(dir);
        first.engine().prefs().setInt("LevelNumber", 3);
        first.engine().prefs().setInt("IsSoundActive", 1);
        first.engine().prefs().setInt("Gone", 9);
        first.frames(1);
        first.engine().prefs().deleteKey("Gone");
        first.engine().prefs().setInt("MoneyAmount", 250);  // set in the last frame: saved at quit
    }
    test::Harness second(dir);
    Prefs& prefs = second.engine().prefs();
    EXPECT_EQ(prefs.getInt("LevelNumber"), 3);
    EXPECT_EQ(prefs.getInt("IsSoundActive"), 1);
    EXPECT_EQ(prefs.getInt("MoneyAmount"), 250);
    EXPECT_FALSE(prefs.hasKey("Gone"));
    EXPECT_EQ(prefs.toJson(), R"({"LevelNumber":3,"IsSoundActive":1,"MoneyAmount":250})");
}

TEST_F(PrefsFixture, WrittenAtTheEndOfTheFrameInWhichTheyChanged) {
    prefs().setInt("HighScore", 120);
    EXPECT_FALSE(fs::exists(prefsPath()));
    EXPECT_TRUE(prefs().hasUnsavedChanges());
    h.frames(1);
    ASSERT_TRUE(fs::exists(prefsPath()));
    EXPECT_FALSE(prefs().hasUnsavedChanges());
    EXPECT_EQ(nlohmann::json::parse(readText(prefsPath())), nlohmann::json({{"HighScore", 120}}));
}

TEST_F(PrefsFixture, NothingIsWrittenInAFrameWhereNothingChanged) {
    prefs().setInt("HighScore", 120);
    h.frames(1);
    // A marker in place of the file shows any later write.
    writeText(prefsPath(), "marker");
    prefs().setInt("HighScore", 120);  // the same value is no change
    prefs().deleteKey("NeverSet");
    h.frames(3);
    EXPECT_EQ(readText(prefsPath()), "marker");

    prefs().setInt("HighScore", 121);
    h.frames(1);
    EXPECT_NE(readText(prefsPath()), "marker");
}

TEST_F(PrefsFixture, EachWriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    prefs().setInt("MoneyAmount", 1);
    h.frames(1);
    ino_t before = inodeOf(prefsPath());
    prefs().setInt("MoneyAmount", 2);
    h.frames(1);
    EXPECT_NE(inodeOf(prefsPath()), before) << "a new file is renamed over the old one";
    for (const auto& entry : fs::directory_iterator(h.dataDir()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path();
}

TEST_F(PrefsFixture, AFailedWriteKeepsTheOldFileAndTheNewValuesAreWrittenLater) {
    prefs().setInt("MoneyAmount", 10);
    h.frames(1);
    const std::string saved = readText(prefsPath());
    // A directory where the temporary file would go makes the write fail (even for root).
    fs::path blocker = prefsPath();
    blocker += ".tmp-" + std::to_string(::getpid());
    fs::create_directory(blocker);

    prefs().setInt("MoneyAmount", 20);
    h.frames(1);
    EXPECT_EQ(readText(prefsPath()), saved);
    EXPECT_TRUE(hasWarningContaining(h.log(), "prefs.json"));
    EXPECT_TRUE(prefs().hasUnsavedChanges());
    EXPECT_EQ(prefs().getInt("MoneyAmount"), 20);

    fs::remove(blocker);
    prefs().setInt("LevelNumber", 1);
    h.frames(1);
    EXPECT_FALSE(prefs().hasUnsavedChanges());
    EXPECT_EQ(nlohmann::json::parse(readText(prefsPath())),
              nlohmann::json({{"MoneyAmount", 20}, {"LevelNumber", 1}}));
}

struct BadFile {
    const char* what;
    const char* contents;
    const char* problem;  // a fragment of the warning
};

class UnreadablePrefsFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(UnreadablePrefsFile, IsMovedAsideWithAWarningAndTheGameStartsWithEmptyPrefs) {
    auto dir = std::make_shared<test::TempDir>();
    writeText(dir->path() / "prefs.json", GetParam().contents);

    test::Harness h(dir);
    Prefs& prefs = h.engine().prefs();
    EXPECT_EQ(prefs.toJson(), "{}");
    EXPECT_EQ(prefs.getInt("LevelNumber"), 0);
    EXPECT_EQ(readText(dir->path() / "prefs.json.broken"), GetParam().contents) << "kept as it was";
    EXPECT_FALSE(fs::exists(dir->path() / "prefs.json"));
    EXPECT_TRUE(hasWarningContaining(h.log(), "prefs.json"));
    EXPECT_TRUE(hasWarningContaining(h.log(), GetParam().problem)) << h.log().lines().back().text;

    // The game goes on and saves fresh preferences beside the kept file.
    prefs.setInt("LevelNumber", 1);
    h.frames(1);
    EXPECT_EQ(readText(dir->path() / "prefs.json.broken"), GetParam().contents);
    EXPECT_TRUE(fs::exists(dir->path() / "prefs.json"));
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, UnreadablePrefsFile,
    ::testing::Values(BadFile{"Empty", "", "not valid JSON"},
                      BadFile{"CutShort", R"({"LevelNumber": 3, "Money)", "not valid JSON"},
                      BadFile{"Array", "[1, 2]", "not an object"},
                      BadFile{"Text", R"({"LevelNumber": 3, "MoneyAmount": "ten"})",
                              "\"MoneyAmount\" is a string"},
                      BadFile{"Fraction", R"({"Volume": 0.5})", "\"Volume\" is a number"},
                      BadFile{"Bool", R"({"IsSoundActive": true})",
                              "\"IsSoundActive\" is a boolean"},
                      BadFile{"TooBig", R"({"MoneyAmount": 3000000000})", "out of range"},
                      BadFile{"TooSmall", R"({"MoneyAmount": -3000000000})", "out of range"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Prefs, ASecondBadFileIsKeptBesideTheFirst) {
    auto dir = std::make_shared<test::TempDir>();
    writeText(dir->path() / "prefs.json", "first");
    { test::Harness h(dir); }
    writeText(dir->path() / "prefs.json", "second");
    test::Harness h(dir);
    EXPECT_EQ(readText(dir->path() / "prefs.json.broken"), "first");
    EXPECT_EQ(readText(dir->path() / "prefs.json.broken-2"), "second");
}

}  // namespace
}  // namespace zel
