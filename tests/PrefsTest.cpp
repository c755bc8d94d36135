// Preferences: absent keys, survival across restarts, when and how prefs.json is written, and
// what happens to a prefs file that cannot be read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "support/Harness.h"
#include "support/PlainUser.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged, so comparisons are exact. A file that cannot be opened also gives an
// empty string, which is why the tests check separately that a file exists.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces whatever was there. The stream is a temporary and closes at the end of the statement,
// so the text is in the file before the next line runs.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Tells a replaced file from one rewritten in place: the contents may match, but a new file
// renamed over the path brings its own inode. A failed stat fails the test and gives 0.
ino_t inodeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

// Counts warnings only, so an error or a plain message with the same words does not satisfy a
// test.
bool hasWarningContaining(const Log& log, const std::string& fragment) {
    for (const auto& line : log.lines())
        if (line.level == Log::Level::Warning && line.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

// Gives each test an engine of its own. Reading through prefs() shows the values in memory, and
// prefsPath() shows what has reached the disk; many tests compare the two around a call to
// frames().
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

    // A stored 0 is not the same as an absent key: the key now exists, and the fallback of 7 no
    // longer applies.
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
    // Setting a key again changes its value but keeps its place, so MoneyAmount stays in front
    // with -5.
    prefs().setInt("MoneyAmount", -5);
    EXPECT_EQ(prefs().toJson(), R"({"MoneyAmount":-5,"LevelNumber":2})");
    prefs().deleteAll();
    EXPECT_EQ(prefs().toJson(), "{}");
}

TEST(Prefs, ValuesSurviveARestartOfTheGame) {
    auto dir = std::make_shared<test::TempDir>();
    {
        // The inner scope ends the first game before the second opens the same folder, and leaving
        // it is what saves the last changes.
        test::Harness first(dir);
        first.engine().prefs().setInt("LevelNumber", 3);
        first.engine().prefs().setInt("IsSoundActive", 1);
        // Frame 1 writes this key to the file, and the deletion comes after it. The second game
        // can miss the key only if the save at quit also drops what was deleted.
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
    // setInt changes memory alone and marks the preferences as unsaved; the disk is touched when
    // the frame ends.
    EXPECT_FALSE(fs::exists(prefsPath()));
    EXPECT_TRUE(prefs().hasUnsavedChanges());
    h.frames(1);
    ASSERT_TRUE(fs::exists(prefsPath()));
    EXPECT_FALSE(prefs().hasUnsavedChanges());
    EXPECT_EQ(readText(prefsPath()), R"({"HighScore":120})") << "one line, nothing to spare";
}

TEST_F(PrefsFixture, NothingIsWrittenInAFrameWhereNothingChanged) {
    prefs().setInt("HighScore", 120);
    h.frames(1);
    // A marker in place of the file shows any later write.
    writeText(prefsPath(), "marker");
    prefs().setInt("HighScore", 120);  // the same value is no change
    // Deleting a key that was never set is no change either, so the three frames that follow have
    // nothing to write.
    prefs().deleteKey("NeverSet");
    h.frames(3);
    EXPECT_EQ(readText(prefsPath()), "marker");

    // A real change rewrites the whole file from memory, so the marker disappears rather than
    // being merged or causing an error.
    prefs().setInt("HighScore", 121);
    h.frames(1);
    EXPECT_NE(readText(prefsPath()), "marker");
}

// Writing a new file and renaming it into place means that a reader, or a game stopped halfway,
// finds either the old preferences or the new ones, not half of each.
TEST_F(PrefsFixture, EachWriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    prefs().setInt("MoneyAmount", 1);
    h.frames(1);
    ino_t before = inodeOf(prefsPath());
    prefs().setInt("MoneyAmount", 2);
    h.frames(1);
    EXPECT_NE(inodeOf(prefsPath()), before) << "a new file is renamed over the old one";
    // The temporary files have ".tmp-" in their names, so a leftover shows in the listing of the
    // folder.
    for (const auto& entry : fs::directory_iterator(h.dataDir()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path();
}

TEST_F(PrefsFixture, AFailedWriteKeepsTheOldFileSaysSoOnceAndTheValuesAreWrittenLater) {
    prefs().setInt("MoneyAmount", 10);
    h.frames(1);
    const std::string saved = readText(prefsPath());
    h.log().clear();
    // From here on writes fail with this error until it is set back to 0, without needing a disk
    // that is really full.
    h.engine().files().failWritesWith(ENOSPC);  // a full disk

    // Ten frames each have something new to save, so ten writes fail, yet the log may hold one
    // line.
    for (int coins = 11; coins <= 20; ++coins) {
        prefs().setInt("MoneyAmount", coins);
        h.frames(1);
    }
    EXPECT_EQ(readText(prefsPath()), saved);
    ASSERT_EQ(h.log().lines().size(), 1u) << "one error, however many writes fail";
    EXPECT_TRUE(h.log().contains("prefs.json"));
    EXPECT_TRUE(h.log().contains("No space left on device"));
    // A failed write must leave the change marked as unsaved, or the values would be lost when the
    // game quits.
    EXPECT_TRUE(prefs().hasUnsavedChanges());
    EXPECT_EQ(prefs().getInt("MoneyAmount"), 20);

    h.engine().files().failWritesWith(0);
    // The next successful write carries everything in memory, so MoneyAmount reaches the file as
    // 20 although it was last set while writes were failing.
    prefs().setInt("LevelNumber", 1);
    h.frames(1);
    EXPECT_FALSE(prefs().hasUnsavedChanges());
    // Comparing parsed objects leaves the order of the keys out of it.
    EXPECT_EQ(nlohmann::json::parse(readText(prefsPath())),
              nlohmann::json({{"MoneyAmount", 20}, {"LevelNumber", 1}}));
}

struct BadFile {
    // Also becomes the test's name, so it is made of letters and digits alone, as GoogleTest
    // requires.
    const char* what;
    std::string contents;
    const char* problem;  // a fragment of the warning
};

class UnreadablePrefsFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(UnreadablePrefsFile, IsMovedAsideWithAWarningAndTheGameStartsWithEmptyPrefs) {
    auto dir = std::make_shared<test::TempDir>();
    // The file has to be there before the harness is built, because the engine reads its
    // preferences as it starts.
    writeText(dir->path() / "prefs.json", GetParam().contents);

    test::Harness h(dir);
    Prefs& prefs = h.engine().prefs();
    EXPECT_EQ(prefs.toJson(), "{}");
    EXPECT_EQ(prefs.getInt("LevelNumber"), 0);
    EXPECT_EQ(readText(dir->path() / "prefs.json.broken"), GetParam().contents) << "kept as it was";
    // The bad file is moved, not copied, and no empty prefs.json takes its place until a value is
    // set and a frame ends.
    EXPECT_FALSE(fs::exists(dir->path() / "prefs.json"));
    EXPECT_TRUE(hasWarningContaining(h.log(), "prefs.json"));
    EXPECT_TRUE(hasWarningContaining(h.log(), GetParam().problem)) << h.log().lines().back().text;

    // The game goes on and saves fresh preferences beside the kept file.
    prefs.setInt("LevelNumber", 1);
    h.frames(1);
    // The save writes to prefs.json and leaves the kept file untouched.
    EXPECT_EQ(readText(dir->path() / "prefs.json.broken"), GetParam().contents);
    EXPECT_TRUE(fs::exists(dir->path() / "prefs.json"));
}

// A valid object of good values, but more than a megabyte of them.
std::string pastTheSizeLimit() {
    // Adds members until the text is past the limit and then closes the object. The result is
    // valid JSON with usable integers, so its size is the one reason to refuse it.
    std::string text = "{";
    for (int i = 0; text.size() <= Prefs::kMaxFileBytes; ++i)
        text += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":" + std::to_string(i);
    return text + "}";
}

// None of these files yields a single value, so each one is set aside whole. The UTF-16 contents
// are given with an explicit length of 6 because they contain zero bytes, and a plain string
// literal would end at the first of them.
INSTANTIATE_TEST_SUITE_P(
    Prefs, UnreadablePrefsFile,
    ::testing::Values(
        BadFile{.what = "Empty", .contents = "", .problem = "not valid JSON"},
        BadFile{.what = "CutShortBeforeAnyValue",
                .contents = R"({"LevelNu)",
                .problem = "not valid JSON"},
        BadFile{.what = "List", .contents = "[1, 2]", .problem = "a list, not an object"},
        BadFile{.what = "Number", .contents = "12", .problem = "a number, not an object"},
        BadFile{.what = "Utf16",
                .contents = std::string("\xFF\xFE{\0}\0", 6),
                .problem = "not valid JSON"},
        BadFile{.what = "PastTheSizeLimit",
                .contents = pastTheSizeLimit(),
                .problem = "more than the 1048576"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Prefs, ABadValueIsSkippedAndNamedAndEveryGoodValueIsKept) {
    auto dir = std::make_shared<test::TempDir>();
    // The text starts with a UTF-8 byte order mark, which must not count as an error. Both numbers
    // of three thousand million lie outside a 32-bit int, which ends at 2147483647 and
    // -2147483648, and the nested object shows that a skipped value is passed over as a whole.
    const std::string original =
        "\xEF\xBB\xBF"
        R"({"LevelNumber": 3, "MoneyAmount": "ten",
        "Volume": 0.5, "IsSoundActive": true, "HighScore": 3000000000, "FirstOpen": -3000000000,
        "Deep": {"a": [1, {"b": 2}]}, "StartPointsCheck5": 1, "BestFinishScore": 12})";
    writeText(dir->path() / "prefs.json", original);

    test::Harness h(dir);
    Prefs& prefs = h.engine().prefs();
    // The good values keep the order they had in the file, with the skipped ones simply left out.
    EXPECT_EQ(prefs.toJson(), R"({"LevelNumber":3,"StartPointsCheck5":1,"BestFinishScore":12})");
    for (const char* named : {"\"MoneyAmount\" (a string)", "\"Volume\" (a number, not an integer)",
                              "\"IsSoundActive\" (a boolean)", "\"HighScore\" (3000000000",
                              "\"FirstOpen\" (-3000000000", "\"Deep\" (an object)"})
        EXPECT_TRUE(hasWarningContaining(h.log(), named)) << named;
    EXPECT_EQ(readText(dir->path() / "prefs.json.broken"), original) << "kept aside as it was";
    // No frame has run yet: the repaired file is written during loading, so prefs.json exists
    // again as soon as the engine is up.
    EXPECT_EQ(nlohmann::json::parse(readText(dir->path() / "prefs.json")),
              nlohmann::json::parse(R"({"LevelNumber":3,"StartPointsCheck5":1,
                                        "BestFinishScore":12})"))
        << "the good values are written back at once";
}

TEST(Prefs, AFileCutShortKeepsTheValuesBeforeTheCut) {
    auto dir = std::make_shared<test::TempDir>();
    // The text breaks off inside the third key. The two members before it are complete and are
    // kept, unlike a file cut before its first value, which leaves nothing to keep.
    writeText(dir->path() / "prefs.json", R"({"LevelNumber": 3, "MoneyAmount": 25, "High)");
    test::Harness h(dir);
    EXPECT_EQ(h.engine().prefs().toJson(), R"({"LevelNumber":3,"MoneyAmount":25})");
    EXPECT_TRUE(hasWarningContaining(h.log(), "not valid JSON"));
    EXPECT_TRUE(fs::exists(dir->path() / "prefs.json.broken"));
}

TEST(Prefs, ASecondBadFileIsKeptBesideTheFirst) {
    auto dir = std::make_shared<test::TempDir>();
    writeText(dir->path() / "prefs.json", "first");
    { test::Harness h(dir); }
    // The first start moved "first" away, so this is a new prefs.json. The second start must pick
    // a free name, or it would destroy the copy kept earlier.
    writeText(dir->path() / "prefs.json", "second");
    test::Harness h(dir);
    EXPECT_EQ(readText(dir->path() / "prefs.json.broken"), "first");
    EXPECT_EQ(readText(dir->path() / "prefs.json.broken-2"), "second");
}

// getIntInRange does more than clamp what it returns: a stored value outside the range is
// replaced, so later reads and the next save see the corrected one.
TEST_F(PrefsFixture, AValueOutsideWhatTheGameCanUseIsHeldInRangeAndStoredSo) {
    prefs().setInt("MoneyAmount", -40);
    prefs().setInt("LevelNumber", 2147483647);
    h.log().clear();
    // The stored -40 is below the range, so 0 is returned and stored.
    EXPECT_EQ(prefs().getIntInRange("MoneyAmount", 0, 1000), 0);
    EXPECT_EQ(prefs().getIntInRange("LevelNumber", 0, 99), 99);
    EXPECT_EQ(prefs().getIntInRange("HighScore", 5, 9), 5) << "absent reads 0, held in range";
    // An absent key is clamped for the caller alone: 0 becomes 5, but nothing is stored.
    EXPECT_FALSE(prefs().hasKey("HighScore"));
    EXPECT_EQ(prefs().toJson(), R"({"MoneyAmount":0,"LevelNumber":99})");
    EXPECT_TRUE(hasWarningContaining(h.log(), "\"LevelNumber\" is 2147483647"));
    h.log().clear();
    // The first call stored 99, which is in range, so this one finds nothing to correct and logs
    // nothing.
    EXPECT_EQ(prefs().getIntInRange("LevelNumber", 0, 99), 99);
    EXPECT_TRUE(h.log().lines().empty()) << "said once";
}

TEST(PrefsParse, DuplicateKeysKeepTheirFirstPlaceAndTheirLastGoodValue) {
    // The key "a" goes from 1 to 3, and the string after it is skipped without undoing the 3. It
    // stays ahead of "b" because its place was set by its first appearance.
    Prefs::Parsed p = Prefs::parse(R"({"a": 1, "b": 2, "a": 3, "a": "x"})");
    ASSERT_EQ(p.values.size(), 2u);
    EXPECT_EQ(p.values[0], std::make_pair(std::string("a"), 3));
    EXPECT_EQ(p.values[1], std::make_pair(std::string("b"), 2));
    EXPECT_EQ(p.skipped, std::vector<std::string>{"\"a\" (a string)"});
    // A repeated key or a value of the wrong type is not a syntax error, so it shows up in skipped
    // at most and leaves problem empty.
    EXPECT_TRUE(p.problem.empty());
}

TEST(PrefsParse, DeepNestingIsSkippedWithoutTrouble) {
    // A hundred thousand nested lists would exhaust the stack of a parser that calls itself for
    // each level, so the unwanted value must be passed over without such recursion.
    std::string deep =
        R"({"ok": 1, "deep": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    Prefs::Parsed p = Prefs::parse(deep);
    EXPECT_EQ(p.values.size(), 1u);
    EXPECT_EQ(p.skipped.size(), 1u);
    EXPECT_TRUE(p.problem.empty());
}

// One member that cannot be used costs only itself: the values after it are read as well.
struct BadMember {
    const char* what;
    std::string member;  // between two good members
    const char* named;   // how the warning names it; empty: it is not named
    bool problem;        // the file is not valid JSON there
};

// Feeds single members to Prefs::parse with no engine or file involved, so what is read and how it
// is reported can be checked directly.
class PrefsRecovery : public ::testing::TestWithParam<BadMember> {};

TEST_P(PrefsRecovery, KeepsTheValuesBeforeAndAfterABadMember) {
    // The commas around the member are supplied here. MoneyAmount comes after it, so it is found
    // only if the parser picks up again at the right comma.
    std::string text = R"({"LevelNumber": 3, )" + GetParam().member + R"(, "MoneyAmount": 25})";
    Prefs::Parsed p = Prefs::parse(text);
    EXPECT_EQ(p.values,
              (std::vector<std::pair<std::string, int>>{{"LevelNumber", 3}, {"MoneyAmount", 25}}));
    // A member whose syntax is broken has an empty name here; for those the test checks the two
    // good values and that a problem was reported, not the skipped list.
    if (*GetParam().named) {
        ASSERT_EQ(p.skipped.size(), 1u);
        EXPECT_EQ(p.skipped[0], GetParam().named);
    }
    EXPECT_EQ(!p.problem.empty(), GetParam().problem) << p.problem;
}

// The first six cases lose one value each and are named in skipped; the last three break the
// syntax around the value and are reported as a problem. Names are made printable: a bad byte
// becomes U+FFFD, a line break is shown escaped, and a long number is cut after 24 digits. In
// BracesInsideAString the braces, the comma and the escaped quote belong to the string, so taking
// one of them for the end of the member would lose MoneyAmount.
INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsRecovery,
    ::testing::Values(
        BadMember{.what = "KeyNotUtf8",
                  .member = "\"Hi\xFFgh\": 7",
                  .named = "\"Hi\uFFFDgh\" (a key that is not valid text)",
                  .problem = false},
        BadMember{.what = "KeyWithARawLineBreak",
                  .member = "\"a\nb\": 7",
                  .named = "\"a\\nb\" (a key that is not valid text)",
                  .problem = false},
        BadMember{.what = "NumberTooLargeForADouble",
                  .member = R"("HighScore": 1e400)",
                  .named = "\"HighScore\" (a number, not an integer)",
                  .problem = false},
        BadMember{.what = "IntegerPastEveryRange",
                  .member = R"("HighScore": 123456789012345678901234567890)",
                  .named = "\"HighScore\" (123456789012345678901234..., out of range)",
                  .problem = false},
        BadMember{.what = "NotAValue",
                  .member = R"("HighScore": tru)",
                  .named = "\"HighScore\" (not a value)",
                  .problem = false},
        BadMember{.what = "BracesInsideAString",
                  .member = R"("Note": "} {\" ,")",
                  .named = "\"Note\" (a string)",
                  .problem = false},
        BadMember{
            .what = "KeyWithoutQuotes", .member = "HighScore: 7", .named = "", .problem = true},
        BadMember{.what = "NoColon", .member = R"("HighScore" 7)", .named = "", .problem = true},
        BadMember{
            .what = "TwoValues", .member = R"("HighScore": 7 8)", .named = "", .problem = true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Prefs, TheFileIsWrittenUpToItsLimitAndReadBackWholeButNeverPastIt) {
    auto dir = std::make_shared<test::TempDir>();
    // Keys of a length that brings the file to exactly the limit.
    std::string exact = "{";
    int keys = 0;
    // Stops once fewer than 21 bytes are left, which leaves enough room for one last key to fill
    // the rest exactly.
    for (; exact.size() + 20 < Prefs::kMaxFileBytes; ++keys)
        exact += (keys ? ",\"k" : "\"k") + std::to_string(keys) + "\":1";
    // The last member costs 6 bytes besides its key: the comma, two quotes, the colon, the 1 and
    // the closing brace. Its name of z's cannot clash with the others, which start with k.
    const std::string last(Prefs::kMaxFileBytes - exact.size() - std::string(",\"\":1}").size(),
                           'z');
    {
        test::Harness h(dir);
        Prefs& prefs = h.engine().prefs();
        for (int i = 0; i < keys; ++i) prefs.setInt("k" + std::to_string(i), 1);
        prefs.setInt(last, 1);
        h.frames(1);
        // Exactly the limit is still allowed; refusal starts one byte above it.
        ASSERT_EQ(fs::file_size(dir->path() / "prefs.json"), Prefs::kMaxFileBytes);
        EXPECT_FALSE(prefs.hasUnsavedChanges());

        // One more key: refused before anything is written, said once.
        const std::string stored = readText(dir->path() / "prefs.json");
        h.log().clear();
        // Two frames try to save too much, with a different value each time, and the log may still
        // hold one line.
        prefs.setInt("MoneyAmount", 10);
        h.frames(1);
        prefs.setInt("MoneyAmount", 11);
        h.frames(1);
        EXPECT_EQ(readText(dir->path() / "prefs.json"), stored) << "the old file stays";
        ASSERT_EQ(h.log().lines().size(), 1u);
        EXPECT_NE(h.log().lines()[0].text.find("more than the 1048576 bytes prefs.json may hold"),
                  std::string::npos)
            << h.log().lines()[0].text;
        // Brings the preferences back to the size that fits before the harness closes, so the save
        // at quit has nothing too large to refuse.
        prefs.deleteKey("MoneyAmount");
    }
    test::Harness again(dir);
    EXPECT_EQ(again.engine().prefs().getInt(last), 1) << "the file at the limit reads back whole";
    EXPECT_EQ(again.engine().prefs().getInt("k" + std::to_string(keys - 1)), 1);
    EXPECT_FALSE(again.engine().prefs().hasKey("MoneyAmount"));
    // A file at the limit is also read without a warning, so the reading and writing sides agree
    // on where the limit lies.
    EXPECT_TRUE(again.log().lines().empty());
}

// A preferences file that is there but cannot be read: its permissions (a file left by a run
// as another user), or not a plain file at all. It is left where it is, as it is, the player
// is told, and the game plays on without writing over it.
struct OutOfReach {
    const char* what;
    // Puts something at the given path that the engine will not be able to read as a file. The
    // cases capture nothing, so a plain function pointer is enough.
    void (*make)(const fs::path& file);
};

class UnreachablePrefsFile : public ::testing::TestWithParam<OutOfReach> {};

TEST_P(UnreachablePrefsFile, IsLeftInPlaceAndNeverWrittenOver) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's files have no permission bits, FIFOs or other users";
#endif
    test::TempDir dir;
    // A folder of its own inside the temporary one, so that the listing below holds only what
    // make() and the engine put there.
    const fs::path data = dir.path() / "data";
    fs::create_directory(data);
    ::chmod(data.c_str(), 0777);  // the player's own folder, whoever runs the test
    const fs::path file = data / "prefs.json";
    GetParam().make(file);
    auto entries = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(data)) names.insert(e.path().filename());
        return names;
    };

    // Root may read a file whatever its permission bits say, so the engine has to run as an
    // ordinary user for the first case to mean anything. The function answers with text: empty
    // when all went well, otherwise the first check that failed.
    test::ChildResult result = test::asPlainUser([&]() -> std::string {
        EngineConfig config;
        config.dataDir = data;
        config.echoLog = false;
        Engine engine(config);
        Prefs& prefs = engine.prefs();
        if (prefs.toJson() != "{}") return "the game started with " + prefs.toJson();
        // The warning must give the full path and say that the file was left, so that the player
        // can find it and put it right.
        if (!engine.log().contains(file.string()) || !engine.log().contains("left as it is"))
            return "the warning does not name the file: " + engine.log().lines().at(0).text;
        // This note is meant for the player and is separate from the log.
        auto note = engine.files().takePlayerNote();
        if (!note || note->find("CANNOT BE READ") == std::string::npos)
            return "the player is not told";
        // Gives the engine a reason to write, first at the end of each frame and then through the
        // direct call to save(), which must refuse as well.
        prefs.setInt("MoneyAmount", 30);
        engine.runFrames(2);
        if (prefs.save()) return "the preferences were written over the file";
        // The one line is the warning from loading; the refused saves add nothing to it.
        if (engine.log().lines().size() != 1)
            return "more was said: " + engine.log().lines().back().text;
        return "";
    });
    if (!result.skipped.empty()) GTEST_SKIP() << result.skipped;
    EXPECT_EQ(result.failure, "");
    // The lock file is the one thing the engine may add to the folder. A ".broken" copy or a
    // temporary file would make the sets differ.
    EXPECT_EQ(entries(), (std::set<std::string>{"prefs.json", Files::kLockFileName}))
        << "nothing moved aside, nothing written beside it";
    ::chmod(file.c_str(), 0644);
    // The permissions were opened just above so that the contents can be compared. A folder has no
    // text to read, and opening a FIFO would wait for a writer that never comes.
    if (fs::is_regular_file(file)) {
        EXPECT_EQ(readText(file), R"({"MoneyAmount":900})");
    }
}

// The three cases fail in different ways: opening is refused, the path is a folder, or the path is
// a FIFO, where a plain open for reading would hang the game instead of failing.
INSTANTIATE_TEST_SUITE_P(
    Prefs, UnreachablePrefsFile,
    ::testing::Values(OutOfReach{.what = "OnlyItsOwnerMayRead",
                                 .make =
                                     [](const fs::path& file) {
                                         // The contents are valid preferences, so the permissions
                                         // alone stand in the way, and any write over the file
                                         // would change the 900 checked at the end.
                                         writeText(file, R"({"MoneyAmount":900})");
                                         // Owned by root after a run with sudo; as an ordinary
                                         // user, mode 000.
                                         ::chmod(file.c_str(), ::geteuid() == 0 ? 0600 : 0);
                                     }},
                      OutOfReach{.what = "AFolder",
                                 .make = [](const fs::path& file) { fs::create_directory(file); }},
                      OutOfReach{
                          .what = "AFifo",
                          .make = [](const fs::path& file) { ::mkfifo(file.c_str(), 0666); }}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace zel
