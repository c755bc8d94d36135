// Saved games in the real play scene: the file the autosave writes, when it writes it, the
// game resumed from it, and files that cannot be resumed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/Block.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "levels/LevelSaveSystem.h"
#include "levels/SaveDef.h"
#include "support/PlainUser.h"
#include "support/PlayHarness.h"
#include "support/ReadFile.h"
#include "support/SaveFiles.h"

namespace zel {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using test::PlayHarness;
using test::TempDir;

// The endless mode's saved game (each mode keeps its own: SaveHarness::saveName).
const std::string kSaveName = test::saveFileOf(false);

// Slot heights of the shipped controller.
float slot(int k) {
    const ControllerData& c = GameData::shipped().controller;
    return c.startYpos + c.perYpos * static_cast<float>(k);
}

struct SavedBlock {
    float y;
    int n;
};
using SavedTower = std::vector<SavedBlock>;

// A saved-game file as a player's device would hold it.
struct SavedGame {
    std::vector<SavedTower> towers;
    int finished = 0;
    int score = 0;
    std::vector<bool> checkPoints{false, false, false};
    int wavesLeft = 0;

    ordered_json toJson() const {
        ordered_json infos = ordered_json::array();
        for (const SavedTower& tower : towers) {
            ordered_json ys = ordered_json::array(), ns = ordered_json::array();
            for (const SavedBlock& b : tower) {
                ys.push_back(b.y);
                ns.push_back(b.n);
            }
            infos.push_back(
                {{"BlockAmount", tower.size()}, {"BlockYPos", ys}, {"BlockNumber", ns}});
        }
        return {{"LevelName", "LevelObject"},        {"TowerAmount", towers.size()},
                {"FinishBlockAmount", finished},     {"ScoreInt", score},
                {"CheckPoints", checkPoints},        {"BlockInfos", infos},
                {"LevelRemainWaveAmount", wavesLeft}};
    }
};

std::shared_ptr<const GameData> dataWith(const std::function<void(GameData&)>& change) {
    auto data = std::make_shared<GameData>(GameData::shipped());
    change(*data);
    return data;
}

// The play scene with a saved-game file in place before the scene starts.
class SaveHarness : public PlayHarness {
  public:
    SaveHarness(bool levelMode, const std::optional<std::string>& saveFile,
                std::shared_ptr<const GameData> data = nullptr)
        : PlayHarness(std::make_shared<TempDir>(), levelMode, 1, std::move(data)),
          saveName(test::saveFileOf(levelMode)) {
        if (saveFile) engine().files().write(saveName, *saveFile);
        frames(1);
    }
    explicit SaveHarness(bool levelMode, std::shared_ptr<const GameData> data = nullptr)
        : SaveHarness(levelMode, std::nullopt, std::move(data)) {}

    int saves() const {
        const auto& lines = const_cast<SaveHarness*>(this)->log().lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const Log::Line& l) {
            return l.level == Log::Level::Warning && l.text == "Saved";
        }));
    }
    std::string file() { return engine().files().read(saveName).value_or(""); }
    json savedJson() { return json::parse(file()); }
    LevelSaveSystem& saver() { return *LevelSaveSystem::I; }
    M_Input& input() { return *M_Input::I; }
    M_Level& level() { return *M_Level::I; }

    const std::string saveName;
};

// Every block of the saved board stands in its slot and nothing is missing or doubled.
void expectSettledBoard(const json& save, int blockCount) {
    int total = 0;
    for (const json& tower : save["BlockInfos"]) {
        // Recorded in the scene's child order, which a wave's bottom block does not follow.
        auto ys = tower["BlockYPos"].get<std::vector<float>>();
        std::sort(ys.begin(), ys.end());
        for (std::size_t k = 0; k < ys.size(); ++k)
            EXPECT_NEAR(ys[k], slot(static_cast<int>(k)), 1e-4) << save.dump();
        total += tower["BlockAmount"].get<int>();
    }
    EXPECT_EQ(total, blockCount) << save.dump();
}

TEST(SavedGame, FileRecordsEachTowerInOrderAsCompactJson) {
    // Towers of 2, 0 and 1 blocks, with counters and checkpoints.
    SavedGame game{.towers = {{{slot(0), 3}, {slot(1), 1}}, {}, {{slot(0), 2}}},
                   .finished = 1,
                   .score = 42,
                   .checkPoints = {true, false, true},
                   .wavesLeft = 0};
    SaveHarness h(false, game.toJson().dump());
    h.saver().LevelSaveFunc();

    std::string text = h.file();
    EXPECT_EQ(text.find_first_of(" \n\t"), std::string::npos) << "no extra white space";
    EXPECT_EQ(text.rfind(R"({"LevelName":"LevelObject","TowerAmount":3,"FinishBlockAmount":1,)"
                         R"("ScoreInt":42,"CheckPoints":[true,false,true],"BlockInfos":[)",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find(R"({"BlockAmount":0,"BlockYPos":[],"BlockNumber":[]})"), std::string::npos)
        << text;
    EXPECT_NE(text.find(R"(],"LevelRemainWaveAmount":0})"), std::string::npos) << text;

    // It reads back into the same values.
    EXPECT_EQ(json::parse(text), json::parse(game.toJson().dump()));
}

TEST(SavedGame, BlockOnItsWayOutIsNotRecorded) {
    SaveHarness h(false,
                  SavedGame{.towers = {{{slot(0), 3}, {slot(1), 4}}, {}, {}}}.toJson().dump());
    Tower& first = *h.input().TowerList[0]->getComponent<Tower>();
    // A finished block flies to its icon from its tower; one destroyed leaves at the frame end.
    first.blockAt(1)->BlockReachTarget = true;
    h.saver().LevelSaveFunc();
    EXPECT_EQ(h.savedJson()["BlockInfos"][0]["BlockNumber"], json({3}));
    h.scene().destroy(first.blockAt(0)->gameObject());
    h.saver().LevelSaveFunc();
    EXPECT_EQ(h.savedJson()["BlockInfos"][0]["BlockAmount"], 0);
}

TEST(SavedGame, ResumesBoardAndCountersWithoutTheStartScreen) {
    for (bool levelMode : {false, true}) {
        SCOPED_TRACE(levelMode ? "level mode" : "endless mode");
        // The first tower's blocks are listed out of height order.
        SavedGame game{.towers = {{{slot(1), 5}, {slot(0), 3}}, {}, {{slot(0), 2}}},
                       .finished = 2,
                       .score = 120,
                       .checkPoints = {true, false, false},
                       .wavesLeft = 4};
        SaveHarness h(levelMode, game.toJson().dump());
        json state = h.state();

        EXPECT_FALSE(state["screens"]["start"]);
        EXPECT_TRUE(state["isGameStarted"]);
        EXPECT_EQ(state["timeScale"], 1.0);
        ASSERT_EQ(state["towers"].size(), 3u);
        const json& first = state["towers"][0]["blocks"];
        ASSERT_EQ(first.size(), 2u);
        EXPECT_EQ(first[0]["n"], 3);
        EXPECT_EQ(first[0]["label"], "3");
        EXPECT_FLOAT_EQ(first[0]["y"].get<float>(), slot(0));
        EXPECT_EQ(first[1]["n"], 5);
        EXPECT_FLOAT_EQ(first[1]["y"].get<float>(), slot(1));
        EXPECT_TRUE(state["towers"][1]["blocks"].empty());
        EXPECT_EQ(state["towers"][2]["blocks"][0]["n"], 2);

        EXPECT_EQ(state["ScoreInt"], 120);
        EXPECT_EQ(state["FinishBlockAmount"], 2);
        EXPECT_EQ(state["CheckPointBools"], json({true, false, false}));
        EXPECT_EQ(state["LevelWaveCounter"], 4);
        h.frames(1);
        EXPECT_EQ(h.state()["labels"]["score"], "120");
        if (levelMode) {
            EXPECT_EQ(h.state()["labels"]["wave"], "WAVE 4");
        }
    }
}

TEST(SavedGame, BlocksStayAtTheirSavedHeights) {
    const float between = (slot(0) + slot(1)) / 2.0f;
    SaveHarness h(false, SavedGame{.towers = {{{between, 4}}, {}, {}}}.toJson().dump());
    EXPECT_FLOAT_EQ(h.state()["towers"][0]["blocks"][0]["y"].get<float>(), between);
}

// A row that has grown since the save (a new authored tower count) keeps the saved towers on
// the left and starts the others empty.
TEST(SavedGame, RowWiderThanTheSaveStartsItsOtherTowersEmpty) {
    SaveHarness h(false, SavedGame{.towers = {{{slot(0), 4}}, {{slot(0), 6}}}}.toJson().dump());
    json towers = h.state()["towers"];
    ASSERT_EQ(towers.size(), 3u);
    EXPECT_EQ(towers[0]["blocks"][0]["n"], 4);
    EXPECT_EQ(towers[1]["blocks"][0]["n"], 6);
    EXPECT_TRUE(towers[2]["blocks"].empty());
    EXPECT_TRUE(h.state()["isGameStarted"]);
}

TEST(SavedGame, GroundPiecesFollowTheRestoredRow) {
    struct Case {
        int towers;
        bool restored;
        int sizeIndex;  // -1: the authored scale stays
    };
    const Case cases[] = {
        {.towers = 3, .restored = true, .sizeIndex = 0},
        {.towers = 4, .restored = true, .sizeIndex = 1},
        {.towers = 5, .restored = true, .sizeIndex = 2},
        {.towers = 6, .restored = true, .sizeIndex = -1},
        {.towers = 4, .restored = false, .sizeIndex = -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.towers) + (c.restored ? " restored" : " new"));
        auto data = dataWith([&](GameData& d) {
            d.game.Manuel = true;
            d.game.ManuelTowerNumber = c.towers;
        });
        SavedGame game{.towers = std::vector<SavedTower>(c.towers)};
        SaveHarness h(false, c.restored ? std::optional(game.toJson().dump()) : std::nullopt, data);
        if (!c.restored) h.script("button PlayButton 1\n");
        ASSERT_EQ(h.input().TowerList.size(), static_cast<std::size_t>(c.towers));

        const GameData& d = *data;
        Vec3 top = h.saver().TopGroundBlock->transform().localScale();
        Vec3 bottom = h.saver().BottomGroundBlock->transform().localScale();
        Vec3 wantTop(1.0f), wantBottom(1.0f);
        if (c.sizeIndex >= 0) {
            wantTop = Vec3(d.save.TopBlockSizes[c.sizeIndex], 1.0f, 1.0f);
            wantBottom = Vec3(d.save.BottomBlockSizes[c.sizeIndex], 1.0f, 1.3f);
        }
        EXPECT_EQ(top, wantTop);
        EXPECT_EQ(bottom, wantBottom);
    }
}

// A new game saves at once, then every period, each time with one "Saved".
TEST(Autosave, SavesANewBoardAtOnceThenEveryPeriod) {
    SaveHarness h(false);
    EXPECT_FALSE(h.engine().files().exists(kSaveName)) << "nothing to save on the start screen";
    h.script("button PlayButton 1\nframes 3\n");
    ASSERT_EQ(h.saves(), 1);
    expectSettledBoard(h.savedJson(), 9);
    EXPECT_EQ(h.engine().prefs().getInt("HighScore"), 0);

    float period = h.saver().perTime;
    h.seconds(period * 0.9);
    EXPECT_EQ(h.saves(), 1);
    h.seconds(period * 0.2);
    EXPECT_EQ(h.saves(), 2);
}

// A wave ends with a request for a save: it is taken in the first frame after the wave has
// settled, whatever the period, and never while the wave's blocks rise.
TEST(Autosave, SavesInTheFirstFrameAfterAWave) {
    for (float perTime : {0.0f, 3600.0f}) {
        SCOPED_TRACE(perTime);
        SaveHarness h(false, dataWith([&](GameData& d) { d.save.perTime = perTime; }));
        h.script("button PlayButton 1\nframes 3\n");
        int before = h.saves();
        h.script("button NewSetButton\n");
        bool waveSeen = false;
        for (int frame = 0; frame < 600 && (!waveSeen || h.input().NewSetAnim); ++frame) {
            h.frames(1);
            if (h.input().NewSetAnim) {
                waveSeen = true;
                before = h.saves();
            }
            EXPECT_EQ(h.saves(), before) << "a save while the wave was placed";
        }
        ASSERT_TRUE(waveSeen);
        ASSERT_FALSE(h.input().NewSetAnim);
        EXPECT_EQ(h.saves(), before);
        h.frames(1);
        EXPECT_EQ(h.saves(), before + 1);
        expectSettledBoard(h.savedJson(), 12);
    }
}

// With a period of zero every allowed frame saves: none may catch a block lifted, flying or
// merging, and quitting then keeps the last settled board.
TEST(Autosave, WaitsWhileABlockIsLiftedFlyingOrMerging) {
    auto data = dataWith([](GameData& d) { d.save.perTime = 0.0f; });
    SavedGame game{.towers = {{{slot(0), 1}, {slot(1), 2}}, {{slot(0), 2}}, {{slot(0), 3}}}};
    SaveHarness h(false, game.toJson().dump(), data);
    h.frames(3);
    ASSERT_GT(h.saves(), 0);

    h.script("tap-tower 0\nframes 2\n");
    ASSERT_NE(h.input().Block_.get(), nullptr) << "the 2 is lifted";
    int held = h.saves();
    EXPECT_FALSE(h.saver().saveIfAllowed());
    // The step's flag is written before the step's press is handled: a move it began counts.
    h.input().isSaveAvailable = true;
    EXPECT_FALSE(h.saver().saveIfAllowed()) << "a block lifted since the step began";
    h.level().onQuit();
    EXPECT_EQ(h.saves(), held);
    h.frames(30);
    EXPECT_EQ(h.saves(), held);

    h.script("tap-tower 1\n");
    bool merged = false;
    for (int frame = 0; frame < 400; ++frame) {
        int savesBefore = h.saves();
        h.frames(1);
        merged = merged || h.input().MergeTime;
        if (h.saves() > savesBefore) expectSettledBoard(h.savedJson(), merged ? 3 : 4);
        if (merged && !h.input().MergeTime && !h.input().isBlockTask) break;
    }
    ASSERT_TRUE(merged);
    h.frames(2);
    json save = h.savedJson();
    expectSettledBoard(save, 3);
    EXPECT_EQ(save["BlockInfos"][1]["BlockNumber"], json({3}));
    EXPECT_GT(save["ScoreInt"].get<int>(), 0);
}

// A block still rising with a wave or settling into its slot holds the save back, also after
// the wave's routine has ended: a save never records a block between two slots.
TEST(Autosave, WaitsForBlocksStillMovingIntoTheirSlots) {
    auto data = dataWith([](GameData& d) { d.save.perTime = 0.0f; });
    SavedGame game{.towers = {{{slot(0), 1}, {slot(1), 2}}, {{slot(0), 2}}, {{slot(0), 3}}}};
    SaveHarness h(false, game.toJson().dump(), data);
    h.frames(3);
    Tower& tower = *h.input().TowerList[0]->getComponent<Tower>();
    GameObject& block = tower.blockAt(1)->gameObject();
    block.transform().setLocalPosition(Vec3(0.0f, slot(1) - 0.3f, 0.0f));
    tower.settleBlock(block);
    ASSERT_TRUE(tower.blocksRising());
    int held = h.saves();
    EXPECT_FALSE(h.saver().saveIfAllowed());
    while (tower.blocksRising()) {
        h.frames(1);
        EXPECT_EQ(h.saves(), held) << "a save while a block settles";
    }
    h.frames(1);
    EXPECT_EQ(h.saves(), held + 1);
    expectSettledBoard(h.savedJson(), 4);
}

// A phone game keeps the last move when it is put aside or closed, whatever the period.
TEST(Autosave, SavesAtOnceWhenPutAsideOrQuitting) {
    for (bool putAside : {true, false}) {
        SCOPED_TRACE(putAside ? "put aside" : "quit");
        SaveHarness h(false, dataWith([](GameData& d) { d.save.perTime = 3600.0f; }));
        h.script("button PlayButton 1\nframes 3\ntap-tower 0\ntap-tower 1\nwait 2\n");
        int before = h.saves();
        json board = h.state()["towers"];
        if (putAside) {
            h.script("focus-lost\n");
            EXPECT_TRUE(h.state()["screens"]["pause"]);
        } else {
            h.level().onQuit();
        }
        ASSERT_EQ(h.saves(), before + 1);
        json save = h.savedJson();
        for (std::size_t t = 0; t < board.size(); ++t)
            EXPECT_EQ(save["BlockInfos"][t]["BlockAmount"], board[t]["blocks"].size());
        EXPECT_EQ(save["ScoreInt"], h.state()["ScoreInt"]);
    }
}

TEST(Autosave, StopsWhenTheGameIsLost) {
    SaveHarness h(false);
    h.script("button PlayButton 1\nframes 3\n");
    h.level().IsFail = true;
    h.frames(1);
    EXPECT_FALSE(h.engine().files().exists(kSaveName)) << "the end of the game deletes it";
    h.saver().timeCounter = 999.0f;
    h.level().onQuit();
    h.frames(10);
    EXPECT_FALSE(h.engine().files().exists(kSaveName));
}

// The saved game reads the game in progress only through the definition the game manager gives
// it; without one, each use names what it lacks, nothing is written and a saved file stays put.
TEST(SavedGame, WithoutTheGamesDefinitionNothingIsWrittenOrMoved) {
#ifndef NDEBUG
    GTEST_SKIP() << "a debug build stops at the first wiring error";
#endif
    SaveHarness h(false,
                  SavedGame{.towers = {{{slot(0), 3}}, {}, {}}, .score = 40}.toJson().dump());
    ASSERT_TRUE(h.state()["isGameStarted"]);
    h.frames(3);
    ASSERT_TRUE(h.saver().saveIfAllowed());
    const std::string saved = h.file();
    ASSERT_EQ(h.savedJson()["ScoreInt"], 40);

    const SaveDef filled = saveDef();
    setSaveDef(defaultSaveDef());
    EXPECT_FALSE(h.saver().saveIfAllowed());
    h.saver().LevelSaveFunc();
    EXPECT_FALSE(h.saver().resumeSavedGame("LevelObject"));
    setSaveDef(filled);

    for (const char* what : {"to tell whether the board is at rest", "to save the counters",
                             "to resume LevelObject.json"})
        EXPECT_TRUE(
            h.log().contains(std::string("wiring: the game's SaveDef ") + what + " is missing"))
            << what;
    EXPECT_EQ(h.file(), saved);
    EXPECT_FALSE(h.engine().files().exists("LevelObject.json.broken"));
    EXPECT_TRUE(h.saver().saveIfAllowed()) << "the game's definition back, the save works again";
}

// A file that cannot be resumed is kept aside with a warning naming it and what is wrong, and
// the game starts as if there were none.
TEST(SavedGame, UnusableFileIsKeptAsideAndANewGameStarts) {
    ordered_json good =
        SavedGame{.towers = {{{slot(0), 3}, {slot(1), 1}}, {}, {{slot(0), 2}}}}.toJson();
    auto changed = [&](const std::function<void(ordered_json&)>& change) {
        ordered_json copy = good;
        change(copy);
        return copy.dump();
    };
    struct Case {
        const char* what;
        std::string file;
        const char* named;  // in the warning
        bool levelMode = false;
    };
    const Case cases[] = {
        {.what = "not JSON", .file = R"({"LevelName":"LevelObject",)", .named = "not JSON"},
        {.what = "empty", .file = "", .named = "not JSON"},
        {.what = "not an object", .file = "[1,2,3]", .named = "not an object"},
        {.what = "missing key",
         .file = changed([](ordered_json& j) { j.erase("ScoreInt"); }),
         .named = "ScoreInt"},
        {.what = "wrong type",
         .file = changed([](ordered_json& j) { j["ScoreInt"] = "12"; }),
         .named = "ScoreInt"},
        {.what = "number too big for the game",
         .file = changed([](ordered_json& j) { j["ScoreInt"] = 1e12; }),
         .named = "ScoreInt"},
        {.what = "short list",
         .file = changed([](ordered_json& j) { j["BlockInfos"][0]["BlockYPos"] = {slot(0)}; }),
         .named = "BlockInfos[0].BlockAmount"},
        {.what = "number 0",
         .file = changed([](ordered_json& j) { j["BlockInfos"][2]["BlockNumber"] = {0}; }),
         .named = "BlockInfos[2].BlockNumber[0]"},
        {.what = "number 63",
         .file = changed([](ordered_json& j) { j["BlockInfos"][2]["BlockNumber"] = {63}; }),
         .named = "BlockInfos[2].BlockNumber[0]"},
        {.what = "more towers than the board",
         .file = SavedGame{.towers = std::vector<SavedTower>(4)}.toJson().dump(),
         .named = "TowerAmount"},
        {.what = "towers not as counted",
         .file = changed([](ordered_json& j) { j["BlockInfos"].erase(2); }),
         .named = "BlockInfos"},
        {.what = "two checkpoints",
         .file = changed([](ordered_json& j) {
             j["CheckPoints"] = {true, true};
         }),
         .named = "CheckPoints"},
        {.what = "level mode",
         .file = changed([](ordered_json& j) { j["BlockInfos"] = "none"; }),
         .named = "BlockInfos",
         .levelMode = true},
        {.what = "a number too large for a double",
         .file = changed([](ordered_json& j) { j["ScoreInt"] = "TOO_BIG"; }),
         .named = "number overflow"},
        {.what = "a score past what the game counts",
         .file = changed([](ordered_json& j) { j["ScoreInt"] = 2147483647; }),
         .named = "ScoreInt"},
        {.what = "waves left past any level",
         .file = changed([](ordered_json& j) { j["LevelRemainWaveAmount"] = 2147483647; }),
         .named = "LevelRemainWaveAmount"},
        {.what = "a height far off the tower",
         .file = changed([](ordered_json& j) { j["BlockInfos"][2]["BlockYPos"] = {3e38}; }),
         .named = "BlockInfos[2].BlockYPos[0]"},
        {.what = "more blocks than a tower holds",
         .file = changed([](ordered_json& j) {
             j["BlockInfos"][2] = {{"BlockAmount", 60},
                                   {"BlockYPos", std::vector<float>(60, 0.5f)},
                                   {"BlockNumber", std::vector<int>(60, 1)}};
         }),
         .named = "BlockInfos[2].BlockAmount"},
        // Found by the saved-game fuzz target: a tower of 14 on a row of towers 7 high.
        {.what = "more blocks than the tower's height",
         .file = changed([](ordered_json& j) {
             j["BlockInfos"][2] = {{"BlockAmount", 8},
                                   {"BlockYPos", std::vector<float>(8, 0.5f)},
                                   {"BlockNumber", std::vector<int>(8, 1)}};
         }),
         .named = "BlockInfos[2].BlockAmount: 8 blocks, more than a tower holds (7)"},
        {.what = "past the size limit",
         .file = good.dump() + std::string(1024 * 1024, ' '),
         .named = "more than the"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = c.file;
        // A number JSON can write but a double cannot hold.
        if (auto at = file.find("\"TOO_BIG\""); at != std::string::npos)
            file.replace(at, 9, "1e400");
        SaveHarness h(c.levelMode, file);
        json state = h.state();
        EXPECT_TRUE(state["screens"]["start"]);
        if (c.levelMode) {
            EXPECT_EQ(state["timeScale"], 0.0) << "the new level waits to be played";
        } else {
            EXPECT_TRUE(state["towers"].empty());
        }
        EXPECT_EQ(h.engine().files().read(h.saveName + ".broken").value_or("<none>"), file);
        EXPECT_TRUE(h.log().contains(h.saveName + ": "));
        EXPECT_TRUE(h.log().contains(c.named)) << h.log().lines().back().text;

        if (!c.levelMode) h.script("button PlayButton 1\nframes 3\n");
        if (c.levelMode) h.script("button PlayButtonForLevelFake\nframes 3\n");
        expectSettledBoard(h.savedJson(), 9);
    }
}

// --- Sessions: games one after another in one run of the program, as a player plays them ---

// A player's session through the headless commands: plays merges, loses or wins, goes on by
// the end screen's controls, and checks each game as it goes and when it ends.
class Session {
  public:
    Session(bool levelMode, std::shared_ptr<const GameData> data = nullptr)
        : levelMode_(levelMode), data_(std::move(data)), dir_(std::make_shared<TempDir>()) {
        open();
    }

    // The program ends (it saves what it may) and starts again on the same data folder.
    void restartProgram() {
        run("quit\n");
        h_.reset();
        open();
    }

    PlayHarness& h() { return *h_; }
    json state() { return h_->state(); }
    std::string run(const std::string& lines) {
        std::string out = h_->script(lines);
        EXPECT_EQ(h_->lastErrors, "") << lines;
        return out;
    }
    std::optional<json> savedGame() {
        json saved = json::parse(run("savefile\n"));
        if (saved.is_null()) return std::nullopt;
        return saved;
    }
    json prefs() { return json::parse(run("prefs\n")); }

    // A new game from the start screen.
    void play() {
        json before = state();
        ASSERT_TRUE(before["screens"]["start"]) << "a new game starts at the start screen";
        ASSERT_EQ(before["ScoreInt"], 0);
        ASSERT_EQ(before["FinishBlockAmount"], 0);
        if (levelMode_) {
            ASSERT_EQ(before["LevelWaveCounter"], wavesOfLevel(before["LevelNumber"]))
                << "a fresh level, not a resumed one";
            run("button PlayButtonForLevelFake\nframes 3\n");
        } else {
            ASSERT_TRUE(before["towers"].empty()) << "no board of an earlier game";
            run("button PlayButton 1\nframes 3\n");
        }
        ASSERT_TRUE(state()["isGameStarted"]);
        expectSavedAsShown("a new board is saved at once");
    }

    // Up to count merges: a block dropped on its twin where two tops are equal, otherwise a
    // move that uncovers a twin of another tower's top, otherwise a move to the lowest tower.
    // Stops when the game ends. Returns the merges made.
    int merge(int count) {
        int made = 0;
        for (int moves = 0; made < count && moves < 40; ++moves) {
            json s = settle();
            if (s["isGameEnded"]) break;
            auto [from, to] = nextMove(s);
            if (from < 0) break;
            if (tops(s)[from] == tops(s)[to]) ++made;
            run("tap-tower " + std::to_string(from) + "\nwait 0.3\ntap-tower " +
                std::to_string(to) + "\n");
        }
        settle();
        return made;
    }

    // Waves called one after another until a tower overflows.
    void lose() {
        for (int i = 0; i < 60 && !state()["IsFail"]; ++i) run("button NewSetButton\nwait 0.6\n");
        ASSERT_TRUE(state()["IsFail"]);
    }

    // The game in progress was saved within one save period of the last moment it could be.
    void expectSavedWithinAPeriod() {
        settle();
        run("wait " + std::to_string(GameData::shipped().save.perTime + 0.05) + "\n");
        expectSavedAsShown("saved within one save period");
    }

    // The game has ended: its file is gone at once, its bests are stored, and the end screen
    // follows. Returns which end screen it is ("fail" or "success").
    std::string endOfGame() {
        run("frames 1\n");
        json s = state();
        EXPECT_TRUE(s["isGameEnded"]);
        EXPECT_FALSE(savedGame()) << "a finished game is never resumed";
        best_ = std::max(best_, s["ScoreInt"].get<int>());
        bestFinished_ = std::max(bestFinished_, s["FinishBlockAmount"].get<int>());
        json p = prefs();
        EXPECT_EQ(p.value("HighScore", 0), best_) << "the session's best score";
        EXPECT_EQ(p.value("BestFinishScore", 0), bestFinished_) << "the session's best count";
        run("wait 4\n");
        s = state();
        EXPECT_EQ(s["HighScoreInt"], best_);
        if (s["screens"]["success"]) return "success";
        EXPECT_TRUE(s["screens"]["fail"]);
        return "fail";
    }

    // One of the end screen's controls, and the new scene it reloads.
    void goOnBy(const std::string& handler) {
        run("button " + handler + "\nframes 2\n");
        json s = state();
        EXPECT_EQ(s["HighScoreInt"], best_) << "the best is shown in the next game";
        EXPECT_EQ(s["FinishBlockAmountBest"], bestFinished_);
    }

    int best() const { return best_; }

  private:
    void open() {
        h_ = std::make_unique<PlayHarness>(dir_, levelMode_, 3, data_);
        h_->frames(1);
    }

    int wavesOfLevel(const json& levelNumber) {
        const auto& table = (data_ ? *data_ : GameData::shipped()).levelTable;
        return table[levelNumber.get<std::size_t>() % table.size()].Wave;
    }

    // Runs frames until nothing moves, no block is lifted and no wave is being placed.
    json settle() {
        json s = state();
        for (int i = 0; i < 60; ++i) {
            if (!s["lifted"].is_null() && !s["isBlockTask"]) {
                run("tap-tower " + std::to_string(s["lifted"]["tower"].get<int>()) + "\n");
            } else if (s["isGameEnded"] || (!s["isBlockTask"] && !s["MergeTime"] &&
                                            !s["NewSetAnim"] && s["isSaveAvailable"])) {
                return s;
            }
            run("frames 10\n");
            s = state();
        }
        return s;
    }

    // Each tower's top number (0: empty).
    static std::vector<int> tops(const json& s) {
        std::vector<int> out;
        for (const json& tower : s["towers"])
            out.push_back(tower["blocks"].empty() ? 0 : tower["blocks"].back()["n"].get<int>());
        return out;
    }

    // The move merge() makes next: from one tower to another with room; -1 when none.
    static std::pair<int, int> nextMove(const json& s) {
        const json& towers = s["towers"];
        int n = static_cast<int>(towers.size());
        std::vector<int> top = tops(s);
        auto size = [&](int t) { return static_cast<int>(towers[t]["blocks"].size()); };
        auto room = [&](int t) { return size(t) < towers[t]["height"].get<int>(); };
        auto below = [&](int t) {
            return size(t) > 1 ? towers[t]["blocks"][size(t) - 2]["n"].get<int>() : 0;
        };
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b)
                if (a != b && top[a] != 0 && top[a] == top[b] && room(b)) return {a, b};
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b)
                for (int c = 0; c < n; ++c)
                    if (a != b && c != a && c != b && top[a] != 0 && room(b) && below(a) != 0 &&
                        below(a) == top[c])
                        return {a, b};
        int from = -1, to = -1;
        for (int t = 0; t < n; ++t)
            if (top[t] != 0 && (from < 0 || size(t) > size(from))) from = t;
        for (int t = 0; t < n; ++t)
            if (t != from && room(t) && (to < 0 || size(t) < size(to))) to = t;
        return from < 0 || to < 0 ? std::pair{-1, -1} : std::pair{from, to};
    }

    // Each tower's numbers from the bottom, as shown, and as the saved file holds them.
    static std::vector<std::vector<int>> shownBoard(const json& s) {
        std::vector<std::vector<int>> board;
        for (const json& tower : s["towers"]) {
            board.emplace_back();
            for (const json& block : tower["blocks"]) board.back().push_back(block["n"]);
        }
        return board;
    }
    static std::vector<std::vector<int>> savedBoard(const json& saved) {
        std::vector<std::vector<int>> board;
        for (const json& tower : saved["BlockInfos"]) {
            std::vector<std::pair<float, int>> blocks;
            for (std::size_t k = 0; k < tower["BlockNumber"].size(); ++k)
                blocks.emplace_back(tower["BlockYPos"][k], tower["BlockNumber"][k]);
            std::sort(blocks.begin(), blocks.end());
            board.emplace_back();
            for (const auto& block : blocks) board.back().push_back(block.second);
        }
        return board;
    }

    void expectSavedAsShown(const std::string& what) {
        json s = state();
        std::optional<json> saved = savedGame();
        ASSERT_TRUE(saved) << what;
        EXPECT_EQ(savedBoard(*saved), shownBoard(s)) << what;
        EXPECT_EQ((*saved)["ScoreInt"], s["ScoreInt"]) << what;
        EXPECT_EQ((*saved)["FinishBlockAmount"], s["FinishBlockAmount"]) << what;
        // Saved and stored together: the best so far is in the preferences.
        EXPECT_EQ(prefs().value("HighScore", 0), std::max(best_, s["ScoreInt"].get<int>())) << what;
    }

    bool levelMode_;
    std::shared_ptr<const GameData> data_;
    std::shared_ptr<TempDir> dir_;
    std::unique_ptr<PlayHarness> h_;
    int best_ = 0;
    int bestFinished_ = 0;
};

// Endless games one after another: each saves as it goes, keeps the session's best and ends
// for good; the second is left when the program closes and resumed when it opens again.
TEST(Session, EndlessGamesEachSaveKeepTheBestAndNeverComeBackLost) {
    Session session(false);
    for (int game = 1; game <= 3; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        session.play();
        EXPECT_GT(session.merge(3), 0);
        session.expectSavedWithinAPeriod();
        if (game == 2) {
            session.restartProgram();
            EXPECT_TRUE(session.state()["isGameStarted"]) << "the game in progress resumes";
            session.merge(2);
            session.expectSavedWithinAPeriod();
        }
        session.lose();
        EXPECT_EQ(session.endOfGame(), "fail");
        session.goOnBy("restartButton");
    }
    EXPECT_GT(session.best(), 0);
    // A reload of the program after the last lost game finds the start screen too.
    session.restartProgram();
    EXPECT_TRUE(session.state()["screens"]["start"]);
    EXPECT_FALSE(session.state()["isGameStarted"]);
}

// Levels one after another, on a table whose goal is one block of 3: each lost level is
// played again by RESTART, each won one by REPLAY or NEXT; every game saves as it goes and
// none comes back once it has ended.
TEST(Session, LevelGamesByRestartReplayAndNextEachSaveAndNeverComeBackLost) {
    auto data = std::make_shared<GameData>(GameData::shipped());
    LevelInfo::LevelParams level = data->levelTable[0];
    level.Target = 3;
    level.TargetAmount = 1;
    level.StartWith = 1;
    data->levelTable = {level};
    Session session(true, data);
    std::set<std::string> used;
    for (int game = 1; game <= 10 && used.size() < 3; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        int levelNumber = session.state()["LevelNumber"];
        session.play();
        if (used.count("restartButton")) {
            session.merge(30);
        } else {
            session.lose();
        }
        if (!session.state()["isGameEnded"]) session.lose();
        std::string screen = session.endOfGame();
        std::string control = screen == "fail"       ? "restartButton"
                              : used.count("replay") ? "nextButton"
                                                     : "replay";
        session.goOnBy(control == "replay" ? "restartButton" : control);
        used.insert(control);
        EXPECT_EQ(session.state()["LevelNumber"], levelNumber + (control == "nextButton"));
    }
    EXPECT_EQ(used, (std::set<std::string>{"restartButton", "replay", "nextButton"}));
}

// The two modes on one data folder: each keeps its own game in progress, and an endless game
// saved under the name both modes once shared is still found by the endless mode.
TEST(Session, EachModeKeepsItsOwnGameOnOneDataFolder) {
    auto dir = std::make_shared<TempDir>();
    auto playFor = [&](bool levelMode, const std::string& start) {
        PlayHarness h(dir, levelMode, 5);
        h.frames(1);
        h.script(start + "\nframes 3\ntap-tower 0\ntap-tower 1\nwait 6\nquit\n");
        return h.state();
    };
    auto resumed = [&](bool levelMode) {
        PlayHarness h(dir, levelMode, 5);
        h.frames(1);
        return h.state();
    };
    auto numbers = [](const json& s) {
        json out = json::array();
        for (const json& tower : s["towers"]) {
            json blocks = json::array();
            for (const json& b : tower["blocks"]) blocks.push_back(b["n"]);
            out.push_back(blocks);
        }
        return out;
    };
    json endless = playFor(false, "button PlayButton 1");
    EXPECT_TRUE(std::filesystem::exists(dir->path() / "LevelObject.json"))
        << "the endless game keeps the name both modes once shared";

    json levelStart = resumed(true);
    EXPECT_TRUE(levelStart["screens"]["start"]) << "the level mode does not take the endless game";
    EXPECT_EQ(levelStart["labels"]["level"], "LEVEL 1");
    EXPECT_EQ(levelStart["ScoreInt"], 0);
    json level = playFor(true, "button PlayButtonForLevelFake");

    json endlessAgain = resumed(false);
    EXPECT_TRUE(endlessAgain["isGameStarted"]);
    EXPECT_EQ(numbers(endlessAgain), numbers(endless));
    EXPECT_EQ(endlessAgain["ScoreInt"], endless["ScoreInt"]);
    json levelAgain = resumed(true);
    EXPECT_TRUE(levelAgain["isGameStarted"]);
    EXPECT_FALSE(levelAgain["screens"]["start"]);
    EXPECT_EQ(numbers(levelAgain), numbers(level));
    EXPECT_EQ(levelAgain["LevelWaveCounter"], level["LevelWaveCounter"]);
}

TEST(SavedGame, ARecordPastTheSizeLimitIsNotWrittenAndTheFileOnDiskStays) {
    SaveHarness h(false,
                  SavedGame{.towers = {{{slot(0), 3}}, {}, {}}, .score = 40}.toJson().dump());
    const std::string stored = h.file();
    LevelType huge = h.saver().captureLevel();
    huge.BlockInfos_[0].BlockNumber.assign(200000, 1);
    huge.BlockInfos_[0].BlockYPos.assign(200000, 0.5f);
    h.log().clear();
    EXPECT_FALSE(h.saver().Json_Save(huge));
    EXPECT_FALSE(h.saver().Json_Save(huge));
    EXPECT_EQ(h.file(), stored);
    ASSERT_EQ(h.log().lines().size(), 1u) << "said once";
    EXPECT_NE(h.log().lines()[0].text.find("more than the 1048576 bytes LevelObject.json may hold"),
              std::string::npos)
        << h.log().lines()[0].text;
    EXPECT_TRUE(h.saver().Json_Save(h.saver().captureLevel())) << "a record of the game is written";
}

// A saved game that is there but cannot be read: its permissions (left by a run as another
// user), or not a plain file. It stays where it is, as it is; a new game starts and is neither
// saved over it nor deletes it at its end.
struct UnreachableSave {
    const char* what;
    void (*make)(const std::filesystem::path& file);
};

class UnreachableSaveFile : public ::testing::TestWithParam<UnreachableSave> {};

TEST_P(UnreachableSaveFile, IsLeftInPlaceAndANewGameNeitherSavesOverItNorDeletesIt) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's files have no permission bits, FIFOs or other users";
#endif
    auto dir = std::make_shared<TempDir>();
    ::chmod(dir->path().c_str(), 0777);  // the player's own folder, whoever runs the test
    const std::filesystem::path file = dir->path() / kSaveName;
    GetParam().make(file);
    const auto kind = std::filesystem::symlink_status(file).type();

    test::ChildResult result = test::asPlainUser([&]() -> std::string {
        PlayHarness h(dir, false);
        h.frames(1);
        if (!h.state()["screens"]["start"]) return "the file was taken for a saved game";
        if (!h.log().contains(file.string()) || !h.log().contains("left as it is"))
            return "the warning does not name the file";
        if (!h.state()["screens"]["storageNote"] ||
            h.state()["labels"]["storageNote"].get<std::string>().find(
                "SAVED GAME CANNOT BE READ") == std::string::npos)
            return "the player is not told: " + h.state()["labels"].dump();
        h.script("button PlayButton 1\nframes 3\n");
        if (!h.state()["isGameStarted"]) return "no new game started";
        LevelSaveSystem::I->timeCounter = 999.0f;
        h.frames(3);
        M_Level::I->DeleteSave();
        for (const auto& line : h.log().lines())
            if (line.text == "Saved" || line.level == Log::Level::Error)
                return "the game said: " + line.text;
        return "";
    });
    if (!result.skipped.empty()) GTEST_SKIP() << result.skipped;
    EXPECT_EQ(result.failure, "");
    EXPECT_EQ(std::filesystem::symlink_status(file).type(), kind) << "left where it is";
    EXPECT_FALSE(std::filesystem::exists(dir->path() / "LevelObject.json.broken"));
    if (kind == std::filesystem::file_type::regular) {
        ::chmod(file.c_str(), 0644);
        EXPECT_EQ(test::readFile(file), "{\"kept\":true}");
    }
}

INSTANTIATE_TEST_SUITE_P(
    SavedGame, UnreachableSaveFile,
    ::testing::Values(UnreachableSave{.what = "OnlyItsOwnerMayRead",
                                      .make =
                                          [](const std::filesystem::path& file) {
                                              std::ofstream(file) << "{\"kept\":true}";
                                              ::chmod(file.c_str(), ::geteuid() == 0 ? 0600 : 0);
                                          }},
                      UnreachableSave{.what = "AFolder",
                                      .make =
                                          [](const std::filesystem::path& file) {
                                              std::filesystem::create_directory(file);
                                          }},
                      UnreachableSave{.what = "AFifo",
                                      .make =
                                          [](const std::filesystem::path& file) {
                                              ::mkfifo(file.c_str(), 0666);
                                          }}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace zel
