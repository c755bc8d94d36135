// The authored data: the shipped files load, and data that cannot work is refused with the
// file and the field named.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "scene/GameData.h"
#include "support/FifoGuard.h"
#include "support/TempDir.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The counts are mostly lower bounds, so levels, curves and colours can be added without touching
// this test. The two LevelSystem flags and the pair of start prices are exact.
TEST(GameData, ShippedDataLoads) {
    const GameData& d = GameData::shipped();
    EXPECT_FALSE(d.endless.LevelSystem);
    EXPECT_TRUE(d.levels.LevelSystem);
    EXPECT_GE(d.controller.RandomCurves.size(), 3u);
    EXPECT_EQ(d.game.StartPrices.size(), 2u);
    EXPECT_FALSE(d.levelTable.empty());
    // A colour for every number a merge can make (up to the endless target 15).
    EXPECT_GE(d.colors->NumbersColor.size(), 16u);
    // find() gives a pointer, which is null for a group that is not there. ASSERT stops the test
    // here, before the Merge group is dereferenced below.
    ASSERT_NE(d.sounds->find("Merge"), nullptr);
    ASSERT_NE(d.sounds->find("Fall"), nullptr);
    EXPECT_FALSE(d.sounds->find("Merge")->soundEffects.empty());
}

// A copy of the shipped assets with one file edited.
class EditedAssets {
  public:
    // The clips are copied along with the three JSON files because the load looks at them too: a
    // merge_1.wav that is really a device is refused further down.
    EditedAssets() {
        for (const char* name : {"game.json", "levels.json", "sounds.json"})
            fs::copy_file(GameData::assetsDir() / name, dir_.path() / name);
        // copy_file does not create missing folders, so this one has to exist before the first
        // clip is copied.
        fs::create_directories(dir_.path() / "sounds");
        for (auto& e : fs::directory_iterator(GameData::assetsDir() / "sounds"))
            fs::copy_file(e.path(), dir_.path() / "sounds" / e.path().filename());
    }
    json read(const std::string& name) {
        std::ifstream in(dir_.path() / name);
        return json::parse(in);
    }
    // The whole file is written out again from the parsed value, so spacing and key order may
    // differ from the shipped text. The stream closes on return, and the load that follows sees
    // the complete file.
    void write(const std::string& name, const json& j) {
        std::ofstream out(dir_.path() / name);
        out << j.dump(2);
    }
    // Reads the exact bytes, for edits that a parsed json value could not hold, such as 1e400 or
    // bytes that are not UTF-8.
    std::string readText(const std::string& name) {
        std::ifstream in(dir_.path() / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void writeText(const std::string& name, const std::string& text) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before anything reads it.
        std::ofstream(dir_.path() / name, std::ios::binary) << text;
    }
    const fs::path& path() const { return dir_.path(); }
    // The message of the load error, or "" when it loads.
    std::string loadError() {
        // Only a DataError counts as a refusal. An exception of an unrelated type passes through
        // and fails the test, so an error of the JSON library must arrive here already turned into
        // a DataError.
        try {
            GameData::load(dir_.path());
        } catch (const DataError& e) {
            return e.what();
        }
        return "";
    }

  private:
    // Each object has its own directory, so an edit made for one case cannot reach the next.
    test::TempDir dir_;
};

// One way to spoil the data: edit changes the parsed form of one file, which is then written back
// and loaded. The field is looked for as a part of the message, so "camera.position" would also
// match a longer path below it.
struct BadData {
    const char* what;
    const char* file;
    std::function<void(json&)> edit;
    const char* mentions;  // the field the error must name
};

TEST(GameData, RefusesDataThatCannotWork) {
    // The large prices test the conversion to the game's integers. 1099511627776 is 2^40, which
    // fits in 64 bits but not in 32. 18446744073709551615 is 2^64 - 1, which exists only as an
    // unsigned number and would turn into -1 if its bits were read as signed. The edits address
    // lists by position, so reordering the shipped lists changes what a case tests.
    const BadData cases[] = {
        {.what = "start range 2 to 2 with several start blocks",
         .file = "levels.json",
         .edit = [](json& j) { j["levels"][1]["StartWith"] = 2; },
         .mentions = "levels[1].StartWith"},
        {.what = "first level with a start number",
         .file = "levels.json",
         .edit = [](json& j) { j["levels"][0]["StartWith"] = 5; },
         .mentions = "levels[0].StartWith"},
        {.what = "towers that all start empty",
         .file = "game.json",
         .edit = [](json& j) { j["tower"]["StartBlockAmount"] = 0; },
         .mentions = "tower.StartBlockAmount"},
        {.what = "wave time 0",
         .file = "game.json",
         .edit = [](json& j) { j["controller"]["SetTime"] = 0; },
         .mentions = "controller.SetTime"},
        {.what = "two difficulty curves",
         .file = "game.json",
         .edit = [](json& j) { j["controller"]["RandomCurves"].erase(2); },
         .mentions = "controller.RandomCurves"},
        {.what = "difficulty out of the table",
         .file = "levels.json",
         .edit = [](json& j) { j["levels"][3]["difficulty"] = 9; },
         .mentions = "levels[3].difficulty"},
        {.what = "target beyond the colours",
         .file = "levels.json",
         .edit = [](json& j) { j["levels"][2]["Target"] = 40; },
         .mentions = "levels[2].Target"},
        {.what = "both modes' level objects of one name (one saved game for both)",
         .file = "game.json",
         .edit = [](json& j) { j["scenes"]["levels"]["levelObjectName"] = "LevelObject"; },
         .mentions = "scenes.levels.levelObjectName"},
        {.what = "missing field",
         .file = "game.json",
         .edit = [](json& j) { j["controller"].erase("perYpos"); },
         .mentions = "controller.perYpos"},
        {.what = "bad colour",
         .file = "game.json",
         .edit = [](json& j) { j["colors"][3] = "blue"; },
         .mentions = "colors[3]"},
        {.what = "no Fall sounds",
         .file = "sounds.json",
         .edit = [](json& j) { j["soundEffectGroups"].erase(1); },
         .mentions = "soundEffectGroups"},
        {.what = "clip outside the sounds folder",
         .file = "sounds.json",
         .edit =
             [](json& j) {
                 // The two dots climb from the sounds folder to its parent, so the name must be
                 // refused for where it leads.
                 j["soundEffectGroups"][0]["soundEffects"][0]["audioClip"] = "../x.wav";
             },
         .mentions = "audioClip"},
        {.what = "a price past the integer limit",
         .file = "game.json",
         .edit = [](json& j) { j["game"]["StartPrices"][1] = 1099511627776LL; },
         .mentions = "game.StartPrices[1]"},
        {.what = "a price past the largest signed 64-bit number",
         .file = "game.json",
         .edit = [](json& j) { j["game"]["StartPrices"][0] = 18446744073709551615ULL; },
         .mentions = "game.StartPrices[0]"},
        {.what = "a label that would wrap to -1",
         .file = "levels.json",
         .edit =
             [](json& j) { j["difficulties"][0]["DifficualtyLevel"] = 18446744073709551615ULL; },
         .mentions = "difficulties[0].DifficualtyLevel"},
        {.what = "a camera far away",
         .file = "game.json",
         .edit = [](json& j) { j["camera"]["position"][1] = 1e300; },
         .mentions = "camera.position"},
        {.what = "a curve value too large for the game",
         .file = "game.json",
         .edit = [](json& j) { j["shake"]["curve"][0]["v"] = 1e300; },
         .mentions = "shake.curve"},
        {.what = "curve keys out of order",
         .file = "game.json",
         .edit =
             [](json& j) {
                 // The times run 1 then 0. Both keys carry all four parts, so their order is the
                 // only thing left to refuse.
                 j["shake"]["curve"] = json::array({{{"t", 1}, {"v", 0}, {"in", 0}, {"out", 0}},
                                                    {{"t", 0}, {"v", 1}, {"in", 0}, {"out", 0}}});
             },
         .mentions = "shake.curve"},
    };
    for (const BadData& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for every case leaves a single edit in the data, so the error can only come
        // from that edit.
        EditedAssets assets;
        json j = assets.read(c.file);
        c.edit(j);
        assets.write(c.file, j);
        std::string error = assets.loadError();
        // Both the file and the field must appear, so a refusal for some other reason does not
        // pass. If the data loads after all, the error is empty and both checks fail.
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(GameData, RefusesAFileThatIsNotJson) {
    std::string error;
    // The directory holds nothing but the broken game.json. The other files are missing as well,
    // yet the error has to name this one.
    test::TempDir dir;
    std::ofstream(dir.path() / "game.json") << "{ not json";
    try {
        // If nothing is thrown, error stays empty and the check below fails.
        GameData::load(dir.path());
    } catch (const DataError& e) {
        error = e.what();
    }
    EXPECT_NE(error.find("game.json"), std::string::npos) << error;
}

// Text edits that the JSON library itself refuses: each is still an error naming the file, by
// its full path, and where it can the field.
TEST(GameData, RefusesNumbersAndTextTheJsonReaderCannotTakeNamingTheField) {
    // The first place where from stands in the file's text is replaced by to, before any parsing.
    struct Case {
        const char* what;
        const char* file;
        std::string from, to;
        const char* mentions;
    };
    // The replacements keep the rest of the text well formed. "SetTime": 1e400, "x": leaves the
    // old time as the value of an extra key x, so only the number is at fault. In the list, -1e999
    // goes in front of the old first price and therefore has index 0. The bytes FF and FE never
    // occur in UTF-8.
    const Case cases[] = {
        {.what = "a number too large for a double",
         .file = "game.json",
         .from = "\"SetTime\": ",
         .to = "\"SetTime\": 1e400, \"x\": ",
         .mentions = "field 'controller.SetTime'"},
        {.what = "a number too large inside a list",
         .file = "game.json",
         .from = "\"StartPrices\": [",
         .to = "\"StartPrices\": [-1e999, ",
         .mentions = "field 'game.StartPrices[0]'"},
        {.what = "bytes that are not text",
         .file = "levels.json",
         .from = "\"levels\"",
         .to = "\"lev\xFF\xFEls\"",
         .mentions = "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditedAssets assets;
        std::string text = assets.readText(c.file);
        auto at = text.find(c.from);
        // The pattern includes the exact spacing of the shipped file. If that changes, the case
        // stops here instead of calling replace() with a position that does not exist, which would
        // throw.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        assets.writeText(c.file, text);
        std::string error = assets.loadError();
        // The full path is wanted here, not just the file name, so the message shows which copy of
        // the data was read.
        EXPECT_NE(error.find((assets.path() / c.file).string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

// The level object's name names its saved-game file, "<name>.json", in the data directory.
TEST(GameData, TheLevelObjectsNameMustBeAPlainFileNameOfItsOwn) {
    struct Case {
        std::string name;
        const char* mentions;  // empty: the name is taken
    };
    // The lengths 64 and 65 stand on either side of the limit. PREFS is refused like prefs, so the
    // comparison with the game's own file ignores case, while the message keeps the spelling it
    // was given.
    const Case cases[] = {
        {.name = "LevelObjectLevels", .mentions = ""},
        {.name = "Level_2-b", .mentions = ""},
        {.name = std::string(64, 'L'), .mentions = ""},
        {.name = std::string(65, 'L'), .mentions = "at most 64 characters, not 65"},
        {.name = std::string(300, 'L'), .mentions = "at most 64 characters, not 300"},
        {.name = "", .mentions = "it is empty"},
        {.name = "a.b", .mentions = "only letters, digits"},
        {.name = "../x", .mentions = "only letters, digits"},
        {.name = "two words", .mentions = "only letters, digits"},
        {.name = "Ünïcode", .mentions = "only letters, digits"},
        {.name = "prefs", .mentions = "the game keeps a file of its own, prefs.json"},
        {.name = "PREFS", .mentions = "the game keeps a file of its own, PREFS.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedAssets assets;
        json j = assets.read("game.json");
        j["scenes"]["levels"]["levelObjectName"] = c.name;
        assets.write("game.json", j);
        std::string error = assets.loadError();
        // An empty mentions marks a name that must load. The case ends here because the checks
        // below expect an error text.
        if (!*c.mentions) {
            EXPECT_EQ(error, "");
            continue;
        }
        EXPECT_NE(error.find("field 'scenes.levels.levelObjectName'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

// A FIFO, a device or a folder where an authored file should be is refused at once, naming it:
// the start neither waits for a writer nor reads for ever.
TEST(GameData, AnAuthoredFileThatIsNotAPlainFileIsRefusedWithoutBeingWaitedOn) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's files have no FIFOs or devices";
#endif
    struct Case {
        const char* file;
        const char* is;  // "fifo", "link to fifo", "/dev/zero"
        const char* mentions;
    };
    // Each kind of object stands in for a different file, so the check has to cover the JSON files
    // and the clips alike. The link shows that it is the target that is judged, not the link
    // itself.
    const Case cases[] = {
        {.file = "game.json", .is = "fifo", .mentions = "(it is a FIFO)"},
        {.file = "sounds.json", .is = "link to fifo", .mentions = "(it is a FIFO)"},
        {.file = "sounds/merge_1.wav", .is = "/dev/zero", .mentions = "(it is a device)"},
        {.file = "levels.json", .is = "folder", .mentions = "(it is a folder)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EditedAssets assets;
        const fs::path at = assets.path() / c.file;
        const fs::path fifo = assets.path() / "a-fifo";
        // The FIFO is made in every case, even for the device and the folder, so that the guard
        // below has one to watch.
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
        // The copied file has to go first, because a link or a folder cannot be created under a
        // name already in use.
        fs::remove(at);
        // As a std::string the comparisons below compare the text; two char pointers would be
        // compared by address.
        std::string is = c.is;
        if (is == "fifo") fs::rename(fifo, at);
        if (is == "link to fifo") fs::create_symlink(fifo, at);
        if (is == "/dev/zero") fs::create_symlink("/dev/zero", at);
        if (is == "folder") fs::create_directory(at);
        // The guard is set up before the load and watches the FIFO where it now lies: at the
        // file's own place if it was renamed there, otherwise under its first name.
        test::FifoGuard guard(is == "fifo" ? at : fifo);
        std::string error = assets.loadError();
        EXPECT_FALSE(guard.waitedOn()) << "the start waited on the FIFO";
        EXPECT_NE(error.find(fs::path(c.file).filename().string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

// An error deep in a file of half a million nested lists names the field in one short line.
TEST(GameData, AnErrorDeepInAFileIsOneShortLine) {
    EditedAssets assets;
    // Half a million lists are opened and none is closed, so the parser fails at the brace, at the
    // deepest point. Written out in full, the field's path would have 500000 times "[0]", about
    // 1.5 million characters.
    assets.writeText("game.json", "{\"controller\": " + std::string(500000, '[') + "}");
    std::string error = assets.loadError();
    // The limit covers the whole message, including the directory's path, so it leaves some room
    // above the shortened field.
    EXPECT_LT(error.size(), 800u) << error.size() << " bytes";
    EXPECT_NE(error.find("field 'controller[0][0]"), std::string::npos) << error;
    EXPECT_NE(error.find("characters left out"), std::string::npos) << error;
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
}

}  // namespace
}  // namespace zel
