// A disk that fills up while the game plays: the operating system itself refuses the writes
// (a file-size limit, so that each write is cut short part of the way through, as on a full
// disk), not an error the game is told to fake. What is stored stays whole, the player is told
// once, and once there is room again everything held in memory is written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/FlowFixture.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Files past a few bytes cannot be written while it lives: writes stop part of the way with
// "File too large" (SIGXFSZ, which would end the program, is ignored meanwhile).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

int errorLines(const Log& log) {
    int n = 0;
    for (const Log::Line& line : log.lines()) n += line.level == Log::Level::Error;
    return n;
}

TEST(FullDisk, WritesCutShortKeepTheStoredFilesTellThePlayerOnceAndCatchUpLater) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's file-size limit is a stub: writes are never cut short";
#endif
    test::FlowHarness h(false);
    h.setPrefs({{"MoneyAmount", 40}});
    h.begin();
    ASSERT_TRUE(h.click("PlayButton", "1"));
    h.seconds(1.0);
    const fs::path prefsFile = h.dataDir() / "prefs.json";
    const fs::path saveFile = h.dataDir() / h.level().saveFileName();
    ASSERT_TRUE(fs::exists(prefsFile));
    ASSERT_TRUE(fs::exists(saveFile));
    const std::string storedPrefs = readText(prefsFile);
    const std::string storedSave = readText(saveFile);
    const int errorsBefore = errorLines(h.log());

    {
        FileSizeLimit full(16);
        // Coins land, waves are called and saved, the app is put aside: every write fails.
        for (int i = 0; i < 3; ++i) {
            h.engine().prefs().setInt("MoneyAmount", 41 + i);
            ASSERT_TRUE(h.click("NewSetButton"));
            h.seconds(1.5);
        }
        h.level().onFocusLost();
        h.frames(2);
        EXPECT_EQ(readText(prefsFile), storedPrefs);
        EXPECT_EQ(readText(saveFile), storedSave);
        for (const auto& entry : fs::directory_iterator(h.dataDir()))
            EXPECT_FALSE(Files::isTemporaryName(entry.path().filename().string()))
                << "a cut-short write left " << entry.path();
        EXPECT_EQ(errorLines(h.log()) - errorsBefore, 1) << "the player is told once";
        EXPECT_TRUE(h.log().contains("File too large"));
        EXPECT_EQ(h.pref("MoneyAmount"), 43) << "what could not be written is kept in memory";
    }

    // Room again: the next change writes everything held, and the saved game follows.
    h.engine().prefs().setInt("MoneyAmount", 46);
    LevelSaveSystem::I->timeCounter = 999.0f;
    h.seconds(1.0);
    EXPECT_EQ(nlohmann::json::parse(readText(prefsFile)).value("MoneyAmount", 0), 46);
    EXPECT_NE(readText(saveFile), storedSave);
}

}  // namespace
}  // namespace zel
