// Files in the data directory: which names are accepted, atomic whole-file writes, and
// keeping unreadable files aside.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <set>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "support/FifoGuard.h"
#include "support/PlainUser.h"
#include "support/TempDir.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// Runs Files on real temporary directories and checks what its calls return, what they log and
// what is left on disk. FilesFixture gives each test a fresh directory, a quiet log and a Files on
// them; tests that need a second game or a special data directory build their own. Only some tests
// call prepare(), which clears leftover temporary files and leaves a lock file in the directory,
// so tests that count entries depend on whether it ran. The last fixture works on environment
// variables, which belong to the whole process, and puts them back after each test.
ino_t inodeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

class FilesFixture : public ::testing::Test {
  protected:
    // The failures provoked here are expected, so they stay out of the test output; the log still
    // records them for the checks.
    void SetUp() override { log.setEcho(false); }
    test::TempDir dir;
    Log log;
    // Declared last because it is built from dir and log. Members are destroyed in reverse order,
    // so it also goes before the two it uses.
    Files files{dir.path(), &log};
};

TEST_F(FilesFixture, OnlyPlainFileNamesAreAccepted) {
    // The data directory sits inside the test's own folder, so that a "../x" that escaped would
    // land where nothing else on the machine can have put an x.
    const fs::path dataDir = dir.path() / "data";
    fs::create_directory(dataDir);
    Files nested{dataDir, &log};
    // These cover the empty name, the two directory entries, steps upwards, separators of both
    // kinds, an absolute path and a trailing slash.
    for (const char* refused : {"", ".", "..", "../x", "a/b", "/etc/passwd", "a\\b", "x/"}) {
        SCOPED_TRACE(refused);
        // Cleared for each name, so that the message for an earlier one cannot satisfy the check
        // below.
        log.clear();
        EXPECT_FALSE(nested.pathOf(refused));
        EXPECT_FALSE(nested.write(refused, "data"));
        EXPECT_FALSE(nested.read(refused));
        EXPECT_TRUE(log.contains("refused file name"));
    }
    EXPECT_EQ(nested.pathOf("prefs.json"), dataDir / "prefs.json");
    // Two leading dots are fine in a longer name; only the whole name ".." means the parent.
    EXPECT_EQ(nested.pathOf("..hidden"), dataDir / "..hidden");
    // From dataDir, "../x" would have landed exactly here.
    EXPECT_FALSE(fs::exists(dir.path() / "x"));
}

TEST_F(FilesFixture, WriteReadAndRemoveAWholeFile) {
    EXPECT_FALSE(files.exists("Level.json"));
    EXPECT_FALSE(files.read("Level.json"));
    // The length is given because the text holds a zero byte; without it the string would end
    // there and be just "a".
    const std::string binary("a\0b\nc", 5);
    ASSERT_TRUE(files.write("Level.json", binary));
    EXPECT_TRUE(files.exists("Level.json"));
    EXPECT_EQ(files.read("Level.json"), binary);
    ASSERT_TRUE(files.write("Level.json", "short"));
    EXPECT_EQ(files.read("Level.json"), "short") << "nothing of the longer file is left";
    EXPECT_TRUE(files.remove("Level.json"));
    EXPECT_FALSE(files.exists("Level.json"));
    // Removing reports whether there was something to remove, so the second call fails.
    EXPECT_FALSE(files.remove("Level.json"));
}

TEST_F(FilesFixture, AWriteReplacesTheFileByRenameAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(files.write("save.json", "one"));
    // Writing in place would keep the inode. With a rename, the new file exists beside the old one
    // until the switch, so the two numbers must differ.
    ino_t before = inodeOf(dir.path() / "save.json");
    ASSERT_TRUE(files.write("save.json", "two"));
    EXPECT_NE(inodeOf(dir.path() / "save.json"), before);
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        ++count;
        EXPECT_EQ(entry.path().filename(), "save.json");
    }
    // prepare() has not run here, so there is no lock file to add to the count.
    EXPECT_EQ(count, 1);
}

TEST_F(FilesFixture, AFailedWriteLeavesTheOldFileIntactAndIsReportedOnceUntilWritesWorkAgain) {
    ASSERT_TRUE(files.write("save.json", "old"));
    // From here on writes fail with this error number, as on a full disk, until 0 is set.
    files.failWritesWith(ENOSPC);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(files.write("save.json", "new"));
        EXPECT_FALSE(files.append("analytics.jsonl", "line\n"));
    }
    EXPECT_EQ(files.read("save.json"), "old");
    // Ten calls failed on two files, yet there is one line, and it names the file that failed
    // first.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("save.json"), std::string::npos);
    EXPECT_NE(log.lines()[0].text.find("No space left on device"), std::string::npos);
    EXPECT_EQ(files.writeProblem(), "No space left on device");

    files.failWritesWith(0);
    // A write that works ends the stretch of failures: the problem text empties and the next
    // failure is logged anew.
    EXPECT_TRUE(files.write("save.json", "new"));
    EXPECT_TRUE(files.writeProblem().empty());
    files.failWritesWith(EROFS);
    EXPECT_FALSE(files.write("save.json", "newer"));
    // The log was not cleared, so this counts the line from the first stretch and one for the
    // second.
    EXPECT_EQ(log.lines().size(), 2u) << "a new stretch of failures is reported again";
}

// The parent of the data directory is a plain file, so making the directory fails with "Not a
// directory" for every user, even root, whom permission bits would not stop.
TEST(Files, ADataDirectoryThatCannotBeMadeIsReportedOnceWithItsReason) {
    test::TempDir dir;
    std::ofstream(dir.path() / "plain-file") << "x";
    Log log;
    log.setEcho(false);
    Files files(dir.path() / "plain-file" / "zelvora", &log);
    files.prepare();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(files.write("prefs.json", "{}"));
    // prepare() and three writes all met the same obstacle, and together they leave one line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find((dir.path() / "plain-file" / "zelvora").string()),
              std::string::npos);
    EXPECT_NE(log.lines()[0].text.find("Not a directory"), std::string::npos)
        << log.lines()[0].text;
}

TEST_F(FilesFixture, WritesNeverGoThroughALinkPlantedInTheDataDirectory) {
    test::TempDir outside;
    fs::path victim = outside.path() / "victim";
    std::ofstream(victim) << "precious";
    // Where earlier versions put their temporary file, and the analytics log.
    fs::create_symlink(victim, dir.path() / ("prefs.json.tmp-" + std::to_string(::getpid())));
    fs::create_symlink(victim, dir.path() / "analytics.jsonl");

    // The whole-file write succeeds without touching the link at the temporary name, while the
    // append is refused because its own target is a link.
    EXPECT_TRUE(files.write("prefs.json", "{}"));
    EXPECT_FALSE(files.append("analytics.jsonl", "{\"event\":\"x\"}\n"));
    EXPECT_TRUE(log.contains("analytics.jsonl: it is a link")) << log.lines().back().text;

    std::ifstream in(victim);
    std::string text;
    in >> text;
    // The victim has no line end, so text appended through the link would run on in the same word
    // and show up here; a write through the other link would have left "{}".
    EXPECT_EQ(text, "precious");
    EXPECT_EQ(files.read("prefs.json"), "{}");
}

TEST_F(FilesFixture, AppendAddsToTheEndAndMakesTheFile) {
    EXPECT_TRUE(files.append("analytics.jsonl", "one\n"));
    EXPECT_TRUE(files.append("analytics.jsonl", "two\n"));
    EXPECT_EQ(files.read("analytics.jsonl"), "one\ntwo\n");
}

TEST_F(FilesFixture, TemporaryFilesLeftByAKilledWriteAreRemovedAtStartAndNothingElse) {
    test::TempDir outside;
    fs::path victim = outside.path() / "victim";
    std::ofstream(victim) << "precious";
    // Both shapes of ending count as leftovers: a short decimal number and sixteen hexadecimal
    // digits.
    for (const char* leftover : {"prefs.json.tmp-4242", "LevelObject.json.tmp-0f3a9c2b11d4e5f6"})
        std::ofstream(dir.path() / leftover) << "half";
    fs::create_symlink(victim, dir.path() / "prefs.json.tmp-77");
    // Near misses that must stay: "notes.tmp-old.txt" has ordinary text after the mark, and
    // ".tmp-1" has no file name before it.
    for (const char* kept : {"prefs.json", "notes.tmp-old.txt", "prefs.json.broken", ".tmp-1"})
        std::ofstream(dir.path() / kept) << "keep";
    // The name fits the pattern, but it is a folder, and those are kept.
    fs::create_directory(dir.path() / "folder.tmp-12");

    files.prepare();
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        left.insert(entry.path().filename().string());
    // Compared as a set because a directory is listed in no particular order. The lock file comes
    // from prepare().
    EXPECT_EQ(left, (std::set<std::string>{"prefs.json", "notes.tmp-old.txt", "prefs.json.broken",
                                           ".tmp-1", "folder.tmp-12", Files::kLockFileName}));
    EXPECT_TRUE(fs::exists(victim)) << "a planted link is removed, not what it points to";
}

TEST_F(FilesFixture, ReadingUpToALimitRefusesALargerFileAndSaysWhy) {
    ASSERT_TRUE(files.write("save.json", std::string(100, 'x')));
    // Starts with text in it to show that a successful read clears the problem.
    std::string problem = "stale";
    EXPECT_EQ(files.readUpTo("save.json", 100, &problem), std::string(100, 'x'));
    EXPECT_TRUE(problem.empty());
    // The limit is inclusive: 100 bytes pass a limit of 100 and are refused at 99.
    EXPECT_FALSE(files.readUpTo("save.json", 99, &problem));
    EXPECT_EQ(problem, "it is 100 bytes, more than the 99 bytes such a file may hold");
    // The problem still holds the text of the refusal above, so finding it empty shows that this
    // call cleared it. That is how a caller tells a missing file from one it may not read.
    EXPECT_FALSE(files.readUpTo("missing.json", 99, &problem));
    EXPECT_TRUE(problem.empty()) << "a missing file is no problem";
    fs::create_directory(dir.path() / "folder.json");
    EXPECT_FALSE(files.readUpTo("folder.json", 99, &problem));
    EXPECT_EQ(problem, "it is not a plain file (it is a folder)");
}

TEST_F(FilesFixture, WriteAtomicMakesMissingFolders) {
    fs::path shot = dir.path() / "shots" / "deep" / "frame.png";
    // Takes a full path and not a name in the data directory, so the rule about plain names does
    // not apply; both missing folders are made on the way.
    ASSERT_TRUE(Files::writeAtomic(shot, "png"));
    std::ifstream in(shot);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "png");
}

TEST_F(FilesFixture, MovingAsideNumbersEachKeptFile) {
    // The first kept file has no number and counting starts at 2, so a third one ends in "-3".
    const std::vector<std::string> expected = {"prefs.json.broken", "prefs.json.broken-2",
                                               "prefs.json.broken-3"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The contents differ in each round, so the read below shows that this round's file got
        // the new name.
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

// One kind of entry that is not a plain file. The field "what" both selects the entry that make()
// creates and names the test; "fifo" says whether opening the entry would reach a FIFO.
struct NotAFile {
    const char* what;
    const char* kind;  // as the problem names it
    bool fifo;
};

class OddEntry : public FilesFixture, public ::testing::WithParamInterface<NotAFile> {
  protected:
    // Puts the odd entry at the name, and a FIFO beside it for the links to point at.
    void make(const fs::path& at) {
        fs::path fifo = dir.path() / "a-fifo";
        // A failed ASSERT returns from make() only, and the calling test goes on.
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
        std::string what = GetParam().what;
        // The FIFO itself is moved to the name, so in this case nothing is left at "a-fifo".
        if (what == "Fifo") fs::rename(fifo, at);
        if (what == "LinkToAFifo") fs::create_symlink(fifo, at);
        if (what == "LinkToDevZero") fs::create_symlink("/dev/zero", at);
        if (what == "Folder") fs::create_directory(at);
        if (what == "LinkToAFolder") fs::create_symlink(dir.path(), at);
    }
};

// Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero never ends, so
// the kind of entry has to be found out before any open or read. Links count as what they lead to,
// which is why a link to a FIFO is reported as a FIFO.
TEST_P(OddEntry, IsRefusedWithoutBeingOpenedOrWaitedOn) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's files have no FIFOs or devices";
#endif
    const fs::path at = dir.path() / "prefs.json";
    make(at);
    // Watches the FIFO wherever make() left it: at the name itself, or beside it when the name is
    // a link. The other kinds have none to watch.
    test::FifoGuard guard(
        GetParam().fifo ? (GetParam().what == std::string("Fifo") ? at : dir.path() / "a-fifo")
                        : fs::path("/nonexistent"));
    FileRead read = files.readFile("prefs.json");
    EXPECT_EQ(read.status, FileRead::Status::NotAFile);
    EXPECT_EQ(read.problem, std::string("it is not a plain file (it is ") + GetParam().kind + ")");
    EXPECT_TRUE(read.outOfReach());
    EXPECT_EQ(Files::readRegularFile(at, 1024).status, FileRead::Status::NotAFile);
    EXPECT_FALSE(files.append("prefs.json", "line\n"));
    EXPECT_TRUE(log.contains("prefs.json")) << "the refused append is reported";
    EXPECT_FALSE(guard.waitedOn()) << "the reader opened the FIFO and waited for a writer";
    // symlink_status looks at the entry itself, so this holds for a link without following it.
    EXPECT_TRUE(fs::exists(fs::symlink_status(at))) << "the entry is left where it is";
}

// The last argument turns each row into the end of a test name, so "what" must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Files, OddEntry,
    ::testing::Values(NotAFile{.what = "Fifo", .kind = "a FIFO", .fifo = true},
                      NotAFile{.what = "LinkToAFifo", .kind = "a FIFO", .fifo = true},
                      NotAFile{.what = "LinkToDevZero", .kind = "a device", .fifo = false},
                      NotAFile{.what = "Folder", .kind = "a folder", .fifo = false},
                      NotAFile{.what = "LinkToAFolder", .kind = "a folder", .fifo = false}),
    [](const auto& info) { return std::string(info.param.what); });

// The owner and the second game live in one process, so the lock must tell two Files objects
// apart. A lock held per process, such as a POSIX record lock, would let the second one in.
TEST(Files, ASecondGameOnTheFolderStoresNothingAndLeavesTheOwnersFilesAlone) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build has no file locks: one tab owns the page's storage instead";
#endif
    test::TempDir dir;
    Log ownerLog, secondLog;
    ownerLog.setEcho(false);
    secondLog.setEcho(false);
    const std::string inFlight = "prefs.json.tmp-0123456789abcdef";  // the owner's write
    {
        Files owner(dir.path(), &ownerLog);
        owner.prepare();
        ASSERT_TRUE(owner.storing());
        ASSERT_TRUE(owner.write("prefs.json", "owner's"));
        // Created after the owner's prepare(), which would have removed it as a leftover.
        std::ofstream(dir.path() / inFlight) << "half";

        Files second(dir.path(), &secondLog);
        second.prepare();
        EXPECT_FALSE(second.storing());
        EXPECT_EQ(second.read("prefs.json"), "owner's") << "reading is fine";
        // This look matters later: the second game goes on seeing the file as missing even after
        // the owner has written it.
        EXPECT_FALSE(second.exists("LevelObject.json"));
        EXPECT_FALSE(second.write("prefs.json", "second's"));
        EXPECT_FALSE(second.append("analytics.jsonl", "line\n"));
        // False means that nothing changed on disk. The second game still remembers the removal,
        // as its next read shows.
        EXPECT_FALSE(second.remove("prefs.json"));
        EXPECT_FALSE(second.moveAside("prefs.json"));
        EXPECT_FALSE(second.copyAside("prefs.json"));
        EXPECT_FALSE(second.read("prefs.json")) << "removed, as the second game sees it";
        EXPECT_TRUE(fs::exists(dir.path() / inFlight)) << "a running game's write is not removed";
        EXPECT_FALSE(fs::exists(dir.path() / "analytics.jsonl"));
        // Writing, appending, removing and setting aside were all refused, with one line for the
        // lot.
        ASSERT_EQ(secondLog.lines().size(), 1u) << "said once";
        EXPECT_NE(secondLog.lines()[0].text.find("another game is running on the data directory " +
                                                 dir.path().string()),
                  std::string::npos);
        // Taking the note also clears it, so a second call gets nothing.
        auto note = second.takePlayerNote();
        ASSERT_TRUE(note);
        EXPECT_NE(note->find("OPEN IN ANOTHER WINDOW"), std::string::npos);
        EXPECT_FALSE(second.takePlayerNote()) << "the player is told once";
        EXPECT_FALSE(owner.takePlayerNote());
        EXPECT_TRUE(owner.write("prefs.json", "owner's again"));
        EXPECT_TRUE(owner.write("LevelObject.json", "owner's game"));
        // The second plays from memory: the files as it first read them, then as it changed
        // them itself.
        EXPECT_FALSE(second.exists("LevelObject.json")) << "the owner's game is not the second's";
        // Refused on disk but kept in memory, so this game reads back its own text while the
        // owner's file stays as it was.
        EXPECT_FALSE(second.write("LevelObject.json", "second's game"));
        EXPECT_EQ(second.read("LevelObject.json"), "second's game");
        EXPECT_FALSE(second.remove("LevelObject.json"));
        EXPECT_FALSE(second.read("LevelObject.json"));
        EXPECT_EQ(owner.read("LevelObject.json"), "owner's game");
    }
    // The owner gone, the next game owns the folder and clears what was left.
    Files next(dir.path(), &ownerLog);
    // Leaving the block destroyed both earlier objects and freed the folder. The unfinished file
    // now belongs to no running game, so prepare() may clear it.
    next.prepare();
    EXPECT_TRUE(next.storing());
    EXPECT_FALSE(fs::exists(dir.path() / inFlight));
    EXPECT_EQ(next.read("prefs.json"), "owner's again");
}

TEST_F(FilesFixture, AFileLeftAloneIsNeitherWrittenNorMovedNorRemoved) {
    ASSERT_TRUE(files.write("save.json", "kept"));
    // Applies to this name only and covers every call that would change the file; reading still
    // works.
    files.leaveAlone("save.json");
    EXPECT_FALSE(files.write("save.json", "new"));
    EXPECT_FALSE(files.append("save.json", "more"));
    EXPECT_FALSE(files.remove("save.json"));
    EXPECT_FALSE(files.moveAside("save.json"));
    EXPECT_EQ(files.read("save.json"), "kept");
    EXPECT_TRUE(files.write("other.json", "x")) << "other files are written as ever";
    EXPECT_TRUE(log.lines().empty()) << "the reader that left it alone has said why";
}

TEST_F(FilesFixture, AFileThatKeepsFailingIsReportedOnceWhileOtherFilesAreWritten) {
    files.prepare();
    // A file cannot be renamed over a folder, so each save fails with "Is a directory" while the
    // directory itself stays writable.
    fs::create_directory(dir.path() / "LevelObject.json");  // a folder where the save goes
    // A good write comes between the failures. It must not count as the end of the trouble with
    // the other file, or each round would log again.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(files.write("prefs.json", "{}"));
        EXPECT_FALSE(files.write("LevelObject.json", "{}"));
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find((dir.path() / "LevelObject.json").string()),
              std::string::npos);
    EXPECT_NE(log.lines()[0].text.find("Is a directory"), std::string::npos) << log.lines()[0].text;
    EXPECT_TRUE(files.takePlayerNote());
}

TEST(Files, AFolderThatCannotBeSearchedIsReportedOnceAndEndsEverySearchForAName) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's files have no permission bits";
#endif
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directory(data);
    ::chmod(data.c_str(), 0);
    // Run as an ordinary user because root may enter a folder whatever its mode. The body reports
    // by returning text, and an empty string means that all went well.
    test::ChildResult result = test::asPlainUser([&]() -> std::string {
        Log log;
        log.setEcho(false);
        Files files(data, &log);
        files.prepare();
        // Both calls look for a free numbered name. If a refused lookup counted as a name already
        // taken, the search would go on from number to number without end.
        if (files.moveAside("prefs.json") || files.copyAside("prefs.json"))
            return "a kept name was found in a folder that cannot be searched";
        if (files.readFile("prefs.json").status != FileRead::Status::CannotRead)
            return "a file in it does not read as out of reach";
        // A whole start of the engine there: the preferences cannot be read, nothing can be
        // written, and the player is told once.
        EngineConfig config;
        config.dataDir = data;
        config.echoLog = false;
        Engine engine(config);
        // Gives the engine a changed preference that it cannot store.
        engine.prefs().setInt("MoneyAmount", 5);
        engine.runFrames(3);
        int errors = 0;
        for (const auto& line : engine.log().lines()) errors += line.level == Log::Level::Error;
        // Exactly one error is wanted: none would hide the trouble, and more would repeat it.
        if (errors != 1 || !engine.log().contains("Permission denied"))
            return "the engine reported " + std::to_string(errors) + " errors";
        return "";
    });
    ::chmod(data.c_str(), 0755);
    // The mode is restored before this line because a skip returns at once and would leave the
    // folder closed.
    if (!result.skipped.empty()) GTEST_SKIP() << result.skipped;
    EXPECT_EQ(result.failure, "");
}

class DataDirEnvironment : public ::testing::Test {
  protected:
    void SetUp() override {
        save("XDG_DATA_HOME", xdg_);
        save("HOME", home_);
    }
    // Runs after a failed assertion too, so a changed HOME does not reach later tests.
    void TearDown() override {
        restore("XDG_DATA_HOME", xdg_);
        restore("HOME", home_);
    }

  private:
    static void save(const char* name, std::optional<std::string>& slot) {
        // Copied into a string, since a later setenv may invalidate the pointer. A variable that
        // is not set leaves the slot empty, which differs from one set to empty text.
        if (const char* v = std::getenv(name)) slot = v;
    }
    // An empty slot removes the variable, so that one which was unset before does not come back as
    // an empty one.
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
    // An empty XDG_DATA_HOME counts as not set, and the path is built from HOME.
    EXPECT_EQ(Files::defaultDataDir(), fs::path("/home/player/.local/share/zelvora"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Files::defaultDataDir(), fs::path("/home/player/.local/share/zelvora"));
}

TEST_F(DataDirEnvironment, WithNeitherXdgNorHomeTheGameSaysWhereItWrites) {
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    std::string note;
    fs::path dir = Files::defaultDataDir(&note);
    // With no variable to go by, the folder is placed under the current directory, and the note
    // gives the full path and the option that changes it.
    EXPECT_EQ(dir, fs::current_path() / "zelvora-data");
    EXPECT_NE(note.find(dir.string()), std::string::npos) << note;
    EXPECT_NE(note.find("--data-dir"), std::string::npos);

    ::setenv("HOME", "/home/player", 1);
    // Emptied first because it still holds the text from the call above; with HOME set, nothing
    // may be put into it.
    note.clear();
    Files::defaultDataDir(&note);
    EXPECT_TRUE(note.empty());
}

}  // namespace
}  // namespace zel
