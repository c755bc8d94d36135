// Building a new board: the towers are filled until the board passes the start-number test
// (exactly one block of the start number, or any block without one), with a bound for boards
// that can never pass; and the saved-game record the board is written to.
#include <gtest/gtest.h>

#include "board/LevelSettings.h"
#include "levels/LevelType.h"
#include "platform/Camera.h"
#include "support/FlowFixture.h"

namespace zel {
namespace {

using test::FlowHarness;

// Runs whole scenes through FlowHarness and compares the towers they end with against the start
// rule. Two views are taken of each scene: boardOf copies the numbers into plain vectors, which
// stay comparable after the scene moves on, while blockObjectsMade counts the live block objects,
// discarded fills included. Their ratio is the number of fills, so both have to be read before the
// next frame runs. The record tests need no scene: they write one fixed LevelType as JSON, read it
// back, and spoil one field at a time to see the reader refuse it by name.
struct Board {
    std::vector<std::vector<int>> numbers;  // per tower, bottom to top
    int blocks = 0;
    // Each comparison adds 0 or 1, so the sum runs over the whole row and not per tower: three
    // towers of 3, 2, 1 give 3 for n = 3 and 0 for n = 5.
    int count(int n) const {
        int c = 0;
        for (const auto& tower : numbers)
            for (int m : tower) c += m == n;
        return c;
    }
};

Board boardOf(FlowHarness& h) {
    Board b;
    for (Tower* tower : h.towers()) {
        // An empty tower still gets its own empty column, so numbers.size() is the number of
        // towers and an index means the same tower in both. The reference is used only within this
        // pass, because the next emplace_back may move the columns.
        std::vector<int>& column = b.numbers.emplace_back();
        for (int k = 0; k < tower->blockCount(); ++k)
            column.push_back(tower->blockAt(k)->BlockNumber);
        b.blocks += tower->blockCount();
    }
    return b;
}

// Block objects made by the fills of this frame: each refill asks for the previous fill's
// blocks to be destroyed, which happens at the end of the frame.
int blockObjectsMade(FlowHarness& h) {
    int made = 0;
    // A block whose destruction has only been asked for still passes isDestroyed(), which is how
    // the count can exceed the blocks standing in the towers.
    for (const auto& object : h.scene().objects())
        if (!object->isDestroyed() && object->getComponent<Block>()) ++made;
    return made;
}

TEST(BoardBuild, StartNumberAppearsExactlyOnce) {
    struct Case {
        bool levelMode;
        int start;  // the paid start in endless mode, the level's start rule in level mode
        int towers;
    };
    const Case cases[] = {
        {.levelMode = false, .start = 5, .towers = 3},
        {.levelMode = false, .start = 10, .towers = 3},
        {.levelMode = true, .start = 4, .towers = 4},
        {.levelMode = true, .start = 8, .towers = 5},
        {.levelMode = true, .start = 12, .towers = 3},
    };
    for (const Case& c : cases) {
        // The fills depend on the seed, so each row is tried on five different boards.
        for (std::uint32_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(testing::Message() << (c.levelMode ? "level start " : "endless start ")
                                            << c.start << ", seed " << seed);
            FlowHarness h(
                c.levelMode,
                [&](GameData& d) {
                    d.levelTable[0].StartWith = c.start;
                    d.levelTable[0].TowerAmount = c.towers;
                    d.levelTable[0].Target = 14;
                },
                seed);
            // FirstOpen 1 says that the fixed first fill is already spent. With 0 every tower
            // would hold 3, 2, 1, and a start of 5 could never appear.
            h.setPrefs({{"FirstOpen", 1},
                        {"MoneyAmount", 1000},
                        {"StartPointsCheck5", 1},
                        {"StartPointsCheck10", 1}});
            h.begin();
            // In level mode begin() alone leaves a finished board; in endless mode the board under
            // test is the one filled when the start is chosen here.
            if (!c.levelMode) h.level().PlayButton(c.start);

            Board board = boardOf(h);
            ASSERT_EQ(static_cast<int>(board.numbers.size()), c.towers);
            EXPECT_EQ(board.count(c.start), 1);
            EXPECT_FALSE(h.log().contains("start fill"));
        }
    }
}

TEST(BoardBuild, NoStartNumberAcceptsTheFirstFill) {
    // Both kinds of fill are covered: 0 gives the fixed one, 1 a random one. A start of 1 sets no
    // start number, so either has to pass at once.
    for (int firstOpen : {0, 1}) {
        SCOPED_TRACE(firstOpen);
        FlowHarness h(false);
        h.setPrefs({{"FirstOpen", firstOpen}});
        h.begin();
        h.level().PlayButton(1);

        Board board = boardOf(h);
        // Three towers of three blocks. A single refill would raise the object count below to 18,
        // since no frame has run since the fill.
        EXPECT_EQ(board.blocks, 9);
        EXPECT_EQ(blockObjectsMade(h), 9) << "a refill made more blocks";
        // The first start fill ever is the fixed one; it stores that it has been made.
        if (firstOpen == 0) {
            for (const auto& tower : board.numbers) EXPECT_EQ(tower, (std::vector<int>{3, 2, 1}));
        }
        EXPECT_EQ(h.pref("FirstOpen"), 1);
    }
}

TEST(BoardBuild, RefillsReuseTheTowersAndKeepOnlyTheLastFill) {
    // The first seed whose board needs more than one fill for a start from 5.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        FlowHarness h(false, {}, seed);
        h.setPrefs({{"FirstOpen", 1}, {"MoneyAmount", 1000}, {"StartPointsCheck5", 1}});
        h.begin();
        h.level().PlayButton(5);

        Board board = boardOf(h);
        // Every fill makes the same number of blocks, so the division is exact: 27 live objects
        // over a board of 9 mean three fills.
        int fills = blockObjectsMade(h) / board.blocks;
        // A board that passed on its first fill has nothing to discard and would prove nothing
        // here.
        if (fills < 2) continue;
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << fills << " fills");
        EXPECT_EQ(board.count(5), 1);
        // The discarded blocks go at the end of this frame. What is left must be the same board as
        // before it, so the numbers are compared again below.
        h.frames(1);
        EXPECT_EQ(blockObjectsMade(h), board.blocks) << "earlier fills are gone";
        EXPECT_EQ(h.towers().size(), 3u);
        EXPECT_EQ(boardOf(h).numbers, board.numbers);
        return;
    }
    // Without this the test would pass silently if no seed in the range ever led to a refill.
    FAIL() << "no seed needed a refill";
}

TEST(BoardBuild, BoardThatCannotPassIsKeptAtTheBound) {
    struct Case {
        const char* name;
        int firstOpen;
        int startBlocks;
        int paidStart;
        // The number the warning must name, which differs from the paid start when that is 1: no
        // start number is reported as 0.
        int startNumber;
        std::vector<int> keptTower;
    };
    const Case cases[] = {
        // The fixed first fill (3, 2, 1 in every tower) never holds a 5.
        {.name = "first-open fill with a start number",
         .firstOpen = 0,
         .startBlocks = 3,
         .paidStart = 5,
         .startNumber = 5,
         .keptTower = {3, 2, 1}},
        // Towers that start empty never hold a block.
        {.name = "empty towers",
         .firstOpen = 1,
         .startBlocks = 0,
         .paidStart = 1,
         .startNumber = 0,
         .keptTower = {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowHarness h(false, [&](GameData& d) { d.tower.StartBlockAmount = c.startBlocks; });
        h.setPrefs({{"FirstOpen", c.firstOpen}, {"MoneyAmount", 1000}, {"StartPointsCheck5", 1}});
        h.begin();
        h.level().PlayButton(c.paidStart);

        // Giving up on the start number must not hold up the game: it starts with the last board.
        EXPECT_TRUE(h.input().isGameStarted);
        Board board = boardOf(h);
        ASSERT_EQ(board.numbers.size(), 3u);
        for (const auto& tower : board.numbers) EXPECT_EQ(tower, c.keptTower);
        if (c.startBlocks > 0) {
            // The bound is 1000 fills. With three towers of three blocks that makes 9000 block
            // objects within one frame, of which 9 remain after the next. Empty towers make no
            // objects, so the count could show nothing for them.
            EXPECT_EQ(blockObjectsMade(h), 1000 * board.blocks);
        }
        EXPECT_TRUE(h.log().contains("start number " + std::to_string(c.startNumber)))
            << "the warning names the start number";
        h.frames(1);
        EXPECT_EQ(blockObjectsMade(h), board.blocks);
    }
}

TEST(BoardBuild, WiderRowMovesTheCameraOnceWhateverTheRefills) {
    FlowHarness h(true, [](GameData& d) {
        // A start number of 6 makes refills possible, and four towers make the row wider than the
        // usual three.
        d.levelTable[0].StartWith = 6;
        d.levelTable[0].TowerAmount = 4;
        d.levelTable[0].Target = 14;
    });
    h.setPrefs({{"FirstOpen", 1}});
    // The position is taken from the shipped data because begin() has already moved the scene's
    // camera by the time it can be read.
    Vec3 before = GameData::shipped().cameraPosition;
    h.begin();
    EXPECT_EQ(h.towers().size(), 4u);
    Vec3 moved = Camera::main()->transform().position() - before;
    // The offset of one move. A move repeated for each fill would add up, to 1.75 after two fills.
    EXPECT_NEAR(moved.x, 0.875f, 1e-4f);
    EXPECT_NEAR(moved.z, -4.0f, 1e-4f);
}

// The lists are as long as their BlockAmount says, which the reader insists on, and the middle
// tower is empty to cover empty lists. The heights 0.5 and 1.5 are exact in binary, so their
// printed form is predictable.
LevelType sampleRecord() {
    LevelType level;
    level.LevelName = "LevelObject";
    level.TowerAmount = 3;
    level.FinishBlockAmount = 2;
    level.ScoreInt = 480;
    level.CheckPoints = {true, false, false};
    level.BlockInfos_ = {{2, {0.5f, 1.5f}, {4, 3}}, {0, {}, {}}, {1, {0.5f}, {7}}};
    level.LevelRemainWaveAmount = 9;
    return level;
}

TEST(SaveRecord, WritesCompactJsonWithKeysInDeclarationOrder) {
    std::string text = toJson(sampleRecord()).dump();
    // Comparing the whole text pins the key order and the absence of spaces as well as the values.
    // The key is BlockInfos although the member is BlockInfos_.
    EXPECT_EQ(text,
              "{\"LevelName\":\"LevelObject\",\"TowerAmount\":3,\"FinishBlockAmount\":2,"
              "\"ScoreInt\":480,\"CheckPoints\":[true,false,false],\"BlockInfos\":["
              "{\"BlockAmount\":2,\"BlockYPos\":[0.5,1.5],\"BlockNumber\":[4,3]},"
              "{\"BlockAmount\":0,\"BlockYPos\":[],\"BlockNumber\":[]},"
              "{\"BlockAmount\":1,\"BlockYPos\":[0.5],\"BlockNumber\":[7]}],"
              "\"LevelRemainWaveAmount\":9}");
}

TEST(SaveRecord, ReadsBackTheSameValues) {
    LevelType original = sampleRecord();
    // Neither value is exact in binary, and the heights are compared for equality below, so the
    // text must carry enough digits to restore the same float.
    original.BlockInfos_[0].BlockYPos = {0.1f, 2.3f};
    LevelType read = levelTypeFromJson(nlohmann::json::parse(toJson(original).dump()));
    EXPECT_EQ(read.LevelName, original.LevelName);
    EXPECT_EQ(read.TowerAmount, original.TowerAmount);
    EXPECT_EQ(read.FinishBlockAmount, original.FinishBlockAmount);
    EXPECT_EQ(read.ScoreInt, original.ScoreInt);
    EXPECT_EQ(read.CheckPoints, original.CheckPoints);
    // This has to stop the test on a mismatch, because the loop indexes three entries.
    ASSERT_EQ(read.BlockInfos_.size(), 3u);
    for (std::size_t t = 0; t < 3; ++t) {
        EXPECT_EQ(read.BlockInfos_[t].BlockAmount, original.BlockInfos_[t].BlockAmount);
        EXPECT_EQ(read.BlockInfos_[t].BlockYPos, original.BlockInfos_[t].BlockYPos);
        EXPECT_EQ(read.BlockInfos_[t].BlockNumber, original.BlockInfos_[t].BlockNumber);
    }
    EXPECT_EQ(read.LevelRemainWaveAmount, original.LevelRemainWaveAmount);
}

TEST(SaveRecord, BadRecordNamesTheField) {
    struct Case {
        const char* change;
        std::function<void(nlohmann::json&)> apply;
        const char* field;
    };
    const Case cases[] = {
        {.change = "no score",
         .apply = [](nlohmann::json& j) { j.erase("ScoreInt"); },
         .field = "LevelType.ScoreInt"},
        {.change = "name a number",
         .apply = [](nlohmann::json& j) { j["LevelName"] = 3; },
         .field = "LevelType.LevelName"},
        {.change = "two checkpoints",
         .apply =
             [](nlohmann::json& j) {
                 // A brace list of two booleans becomes a JSON array; the library makes an object
                 // only of pairs that begin with a string.
                 j["CheckPoints"] = {true, false};
             },
         .field = "LevelType.CheckPoints"},
        {.change = "short height list",
         .apply = [](nlohmann::json& j) { j["BlockInfos"][0]["BlockYPos"] = {0.5}; },
         .field = "LevelType.BlockInfos[0].BlockAmount"},
        {.change = "towers not a list",
         .apply = [](nlohmann::json& j) { j["BlockInfos"] = 1; },
         .field = "LevelType.BlockInfos"},
        {.change = "number not an integer",
         .apply = [](nlohmann::json& j) { j["BlockInfos"][2]["BlockNumber"] = {"7"}; },
         .field = "LevelType.BlockInfos[2].BlockNumber"},
        {.change = "no waves left",
         .apply = [](nlohmann::json& j) { j.erase("LevelRemainWaveAmount"); },
         .field = "LevelType.LevelRemainWaveAmount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Each case starts from a fresh record, so exactly one thing is wrong with it and the
        // message can be tied to that field.
        nlohmann::json j = nlohmann::json::parse(toJson(sampleRecord()).dump());
        c.apply(j);
        try {
            // The reader has to turn the library's own errors into std::runtime_error: nlohmann's
            // exceptions do not derive from it, so one that slipped through would miss the catch
            // below and fail the test.
            levelTypeFromJson(j);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // The path includes the tower's index where there is one. A height list of one entry
            // against a BlockAmount of 2 is reported under BlockAmount, not under the list.
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
    // A record whose root is not an object is refused in the same way.
    EXPECT_THROW(levelTypeFromJson(nlohmann::json::array()), std::runtime_error);
}

}  // namespace
}  // namespace zel
