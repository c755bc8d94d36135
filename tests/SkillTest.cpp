// The skills in the real scene: prices and the closed images of both skill bars, the bomb, the
// change and the shuffle with their timelines, a skill bought in the middle of a move, a skill
// that could never finish, and what a button says when its skill cannot start.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/headless/ScriptRunner.h"
#include "app/headless/Snapshot.h"
#include "platform/Tap.h"
#include "support/SkillScene.h"

namespace zel {
namespace {

using test::shown;
using test::SkillScene;
using Board = std::vector<std::vector<int>>;

// Searches depth first: a child's own name is tried before its descendants, and these before the
// next sibling. The parent itself is not tested, and null means that nothing below it has the
// name.
GameObject* childNamed(GameObject& parent, const std::string& name) {
    for (Transform* child : parent.transform().children()) {
        if (child->gameObject().name() == name) return &child->gameObject();
        if (GameObject* deeper = childNamed(child->gameObject(), name)) return deeper;
    }
    return nullptr;
}

// The closed image over a skill's button on a bar ("Bomb", "Change", "Shuffle").
bool closedOn(const Handle<GameObject>& bar, const std::string& skill) {
    // The search goes through the button first because each skill has an image of the same name,
    // and a search from the bar would return the first one for every skill. activeSelf is the
    // image's own flag, so it can be read even while the bar is hidden. A button or image that is
    // not found reads as open.
    GameObject* button = childNamed(*bar, skill + "Button");
    GameObject* closed = button ? childNamed(*button, "Closed") : nullptr;
    return closed && closed->activeSelf();
}

// Drops the towers and keeps only which numbers there are. Together with sizes it tells whether
// the blocks were dealt anew without any being lost, made or moved to another tower.
std::vector<int> sorted(Board board) {
    std::vector<int> all;
    for (const auto& tower : board) all.insert(all.end(), tower.begin(), tower.end());
    std::sort(all.begin(), all.end());
    return all;
}

std::vector<std::size_t> sizes(const Board& board) {
    std::vector<std::size_t> out;
    for (const auto& tower : board) out.push_back(tower.size());
    return out;
}

bool everyBlockInItsSlot(SkillScene& s) {
    for (int t = 0; t < 3; ++t) {
        std::vector<float> y = s.heights(t);
        // Block i of a tower belongs at slotY(i), so this fails both for a block still falling and
        // for a gap left in the middle.
        for (std::size_t i = 0; i < y.size(); ++i)
            if (std::abs(y[i] - SkillScene::slotY(static_cast<int>(i))) > 1e-3f) return false;
    }
    return true;
}

// True only if all three colliders are on; a false result means that at least one is off.
bool towersTakeTaps(SkillScene& s) {
    for (int t = 0; t < 3; ++t)
        if (!s.tower(t).gameObject().getComponent<BoxCollider>()->enabled()) return false;
    return true;
}

int priceOf(M_Input& in, const std::string& skill) {
    if (skill == "Bomb") return in.BombPrice;
    if (skill == "Change") return in.ChangePrice;
    return in.ShufflePrice;
}

TEST(SkillPrices, CoinsEqualToThePriceBuyTheSkillOneShortChangesNothing) {
    struct Case {
        std::string skill;
        int extra;  // coins beyond the price
        bool bought;
    };
    const Case cases[] = {{.skill = "Bomb", .extra = 0, .bought = true},
                          {.skill = "Bomb", .extra = -1, .bought = false},
                          {.skill = "Change", .extra = 0, .bought = true},
                          {.skill = "Change", .extra = -1, .bought = false},
                          {.skill = "Shuffle", .extra = 0, .bought = true},
                          {.skill = "Shuffle", .extra = -1, .bought = false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill + (c.bought ? " bought" : " one short"));
        SkillScene s({{1, 2}, {3}, {4}}, 0);
        int price = priceOf(s.input(), c.skill);
        // The scene starts without coins and is then given the price read from its own data, so
        // the cases hold whatever the skills cost.
        s.level().MoneyFunc(price + c.extra);
        Handle<GameObject> info = c.skill == "Bomb"     ? s.input().BombInfo
                                  : c.skill == "Change" ? s.input().ChangeInfo
                                                        : s.input().ShuffleInfo;

        s.buy(c.skill + "SkillButton");

        // A purchase at the exact price leaves 0; a refused one leaves the price minus 1
        // untouched.
        int coins = c.bought ? 0 : price - 1;
        EXPECT_EQ(s.level().MoneyAmount, coins);
        // The stored amount must follow the one in memory at once, without waiting for a frame or
        // a save.
        EXPECT_EQ(s.h.pref("MoneyAmount"), coins);
        EXPECT_EQ(s.input().SkillPart, c.bought);
        EXPECT_EQ(s.input().BombSkillPart, c.bought && c.skill == "Bomb");
        EXPECT_EQ(s.input().ChangeSkillPart, c.bought && c.skill == "Change");
        EXPECT_EQ(info->activeSelf(), c.bought);
        // Bomb and change switch the towers off so that taps reach single blocks. The shuffle
        // needs no picks and leaves them on.
        EXPECT_EQ(towersTakeTaps(s), !c.bought || c.skill == "Shuffle");
        // Every closed image of both bars is refreshed at once.
        for (const char* skill : {"Bomb", "Change", "Shuffle"}) {
            // Closed means fewer coins than the price, so coins equal to the price open the skill.
            // After a purchase nothing is left and all three close, including the one just bought.
            bool closed = coins < priceOf(s.input(), skill);
            EXPECT_EQ(closedOn(s.level().SkillBar, skill), closed) << skill;
            EXPECT_EQ(closedOn(s.level().SkillBarFirst, skill), closed) << skill;
        }
    }
}

TEST(SkillPrices, AFreeSkillIsAlwaysOpenAndCostsNothing) {
    // The price is changed in the data the scene is built from. With 0 coins and a price of 0 the
    // skill is not short of anything, while the others stay closed.
    SkillScene s({{1, 2}, {3}, {4}}, 0, [](GameData& d) { d.controller.BombPrice = 0; });
    EXPECT_FALSE(closedOn(s.level().SkillBar, "Bomb"));
    EXPECT_TRUE(closedOn(s.level().SkillBar, "Change"));
    s.buy("BombSkillButton");
    EXPECT_TRUE(s.input().BombSkillPart);
    EXPECT_EQ(s.level().MoneyAmount, 0);
    EXPECT_FALSE(closedOn(s.level().SkillBar, "Bomb"));
}

// A second press while a skill runs would pay again and lose track of the first skill's
// wobbling candidates: it does nothing.
TEST(SkillPrices, OneSkillAtATime) {
    SkillScene s({{1, 2}, {3}, {4}});
    s.buy("BombSkillButton");
    // Taken after the bomb was paid for. The bomb now waits for its picks, so it is still running
    // at each of the presses that follow.
    int coins = s.level().MoneyAmount;
    for (const char* skill : {"BombSkillButton", "ChangeSkillButton", "ShuffleSkillButton"})
        s.buy(skill);
    EXPECT_EQ(s.level().MoneyAmount, coins);
    EXPECT_TRUE(s.input().BombSkillPart);
    EXPECT_FALSE(s.input().ChangeSkillPart);
    EXPECT_FALSE(s.input().ChangeInfo->activeSelf());
    EXPECT_FALSE(s.input().ShuffleInfo->activeSelf());
}

// The bar shown the first time 10 is reached carries the prices and opens with the coins, as
// the other bar does.
TEST(SkillPrices, TheFirstTimeBarFollowsTheCoins) {
    SkillScene s({{1, 2}, {3}, {4}}, 0);
    GameObject& first = *s.level().SkillBarFirst;
    EXPECT_EQ(childNamed(*childNamed(first, "BombButton"), "PriceText")->getComponent<Text>()->text,
              std::to_string(s.input().BombPrice));
    for (const char* skill : {"Bomb", "Change", "Shuffle"}) EXPECT_TRUE(closedOn(first, skill));
    // Enough for the change but not for the bomb, so the images must follow each skill's own price
    // and not open together. The next payment comes on top and covers all three.
    s.level().MoneyFunc(s.input().ChangePrice);
    EXPECT_TRUE(closedOn(first, "Bomb"));
    EXPECT_FALSE(closedOn(first, "Change"));
    s.level().MoneyFunc(s.input().BombPrice);
    for (const char* skill : {"Bomb", "Change", "Shuffle"}) EXPECT_FALSE(closedOn(first, skill));
}

TEST(SkillPrices, ScriptsPressTheSkillButtonsByTheirHandlers) {
    SkillScene s({{1, 2}, {3}, {4}});
    std::ostringstream out, err;
    ScriptRunner runner(s.h.engine(), out, err);
    // The waits let each skill end before the next button, since a press during a running skill is
    // ignored. A shuffle ends within 1 second and a bomb half a second after its second pick. The
    // change gets no picks, so it is still active at the end.
    std::istringstream script(
        "button ShuffleSkillButton\nwait 1\nbutton BombSkillButton\n"
        "tap-block 0 0\ntap-block 1 0\nwait 1\nbutton ChangeSkillButton\n");
    runner.run(script);
    EXPECT_EQ(err.str(), "");
    // The scene starts with 1000 coins, and all three prices must have been taken.
    EXPECT_EQ(s.level().MoneyAmount,
              1000 - s.input().ShufflePrice - s.input().BombPrice - s.input().ChangePrice);
    EXPECT_TRUE(s.input().ChangeSkillPart);
}

TEST(Bomb, TakesTwoTappedBlocksAndDropsTheBlocksAboveIntoTheGaps) {
    struct Case {
        const char* name;
        Board board;
        // Blocks are counted from the bottom, and the second pick is counted on the board the
        // first one leaves. In {1, 2, 3, 4}, picking block 0 removes the 1; block 1 is then the 3,
        // which leaves {2, 4}.
        int firstTower, firstBlock, secondTower, secondBlock;
        double between;  // seconds between the taps
        Board after;
    };
    const Case cases[] = {
        {.name = "two towers",
         .board = {{1, 2, 3}, {4, 5}, {6}},
         .firstTower = 0,
         .firstBlock = 0,
         .secondTower = 1,
         .secondBlock = 1,
         .between = 0.0,
         .after = {{2, 3}, {4}, {6}}},
        // The blocks above both end two slots lower, whether the first drop has settled
        // before the second tap or not.
        {.name = "one tower, settled",
         .board = {{1, 2, 3, 4}, {5}, {6}},
         .firstTower = 0,
         .firstBlock = 0,
         .secondTower = 0,
         .secondBlock = 1,
         .between = 1.0,
         .after = {{2, 4}, {5}, {6}}},
        {.name = "one tower, at once",
         .board = {{1, 2, 3, 4}, {5}, {6}},
         .firstTower = 0,
         .firstBlock = 0,
         .secondTower = 0,
         .secondBlock = 1,
         .between = 0.0,
         .after = {{2, 4}, {5}, {6}}},
        {.name = "the top block",
         .board = {{1, 2, 3}, {4}, {5}},
         .firstTower = 0,
         .firstBlock = 2,
         .secondTower = 1,
         .secondBlock = 0,
         .between = 0.0,
         .after = {{1, 2}, {}, {5}}},
        {.name = "the whole board",
         .board = {{1}, {}, {2}},
         .firstTower = 0,
         .firstBlock = 0,
         .secondTower = 2,
         .secondBlock = 0,
         .between = 0.0,
         .after = {{}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkillScene s(c.board);
        s.buy("BombSkillButton");
        s.tapBlock(c.firstTower, c.firstBlock);
        s.seconds(c.between);
        s.tapBlock(c.secondTower, c.secondBlock);
        // Long enough for the bomb to end, half a second after the second hit, and for the blocks
        // above the gaps to land.
        s.seconds(2.0);

        EXPECT_EQ(s.board(), c.after);
        EXPECT_TRUE(everyBlockInItsSlot(s));
        EXPECT_EQ(s.strayBlocks(), 0);
        EXPECT_FALSE(s.input().SkillPart);
        EXPECT_FALSE(s.input().BombSkillPart);
        // The counter has to be back at 0, or the next bomb would not start with its first pick.
        EXPECT_EQ(s.input().BombingCounter, 0);
        EXPECT_FALSE(s.input().BombInfo->activeSelf());
        EXPECT_TRUE(towersTakeTaps(s));
        // Block colliders serve only for picking. One left on could catch taps meant for its
        // tower.
        for (int t = 0; t < 3; ++t)
            for (int k = 0; k < s.tower(t).blockCount(); ++k)
                EXPECT_FALSE(s.block(t, k).gameObject().getComponent<BoxCollider>()->enabled());
    }
}

TEST(Bomb, EndsHalfASecondAfterTheSecondHitAndTheTowersMergeASecondAfterIt) {
    // The 5 keeps the two 2s apart. Once it is bombed they become neighbours, and their merge
    // shows when towers start merging again.
    SkillScene s({{2, 5, 2}, {1}, {3}});
    int score = s.level().ScoreInt;
    s.buy("BombSkillButton");
    s.tapBlock(0, 1);
    // Pressed and released by hand instead of with tapBlock, so that the time can be read at the
    // very moment the press is seen.
    pressUntilSeen(s.h.engine(), s.screenOf(s.block(1, 0)));
    double hit = s.now();
    // The counter is 1 after the first hit and 3 after the second; it does not count the picks.
    EXPECT_EQ(s.input().BombingCounter, 3);
    releaseUntilSeen(s.h.engine());

    // Moves on to a time counted from the hit, not from the last step, so rounding to whole frames
    // does not add up along the timeline.
    auto at = [&](double t) { s.seconds(hit + t - s.now()); };
    // Each event is pinned between a look just before it and one just after: the end of the skill
    // between 0.45 and 0.55 seconds, the merge between 0.97 and 1.2.
    at(0.45);
    EXPECT_TRUE(s.input().SkillPart);
    // The bomb effect is left where each block vanished.
    int effects = 0;
    for (const auto& object : s.h.scene().objects()) effects += object->name() == "BombEffect";
    EXPECT_EQ(effects, 2);
    at(0.55);
    EXPECT_FALSE(s.input().SkillPart);
    EXPECT_EQ(s.board(), (Board{{2, 2}, {}, {3}}));
    at(0.97);
    EXPECT_EQ(s.board(), (Board{{2, 2}, {}, {3}}));
    at(1.2);
    EXPECT_EQ(s.board(), (Board{{3}, {}, {3}}));
    // The two 2s make a 3, and a first merge scores the number it makes.
    EXPECT_EQ(s.level().ScoreInt, score + 3);
}

TEST(Bomb, AHeldPressPicksOneBlockAndAPressOnNothingPicksNone) {
    SkillScene s({{1, 2}, {3}, {4}});
    s.buy("BombSkillButton");
    s.tapNowhere();
    EXPECT_EQ(s.input().BombingCounter, 0);

    Engine& e = s.h.engine();
    // The pointer stays down and slides onto another block. Only the start of a press may pick, or
    // one long touch would use up both picks.
    pressUntilSeen(e, s.screenOf(s.block(0, 0)));
    Vec2 other = s.screenOf(s.block(1, 0));
    s.seconds(0.3);
    e.input().pointerMove(other);
    s.seconds(0.5);
    EXPECT_EQ(s.input().BombingCounter, 1);
    EXPECT_EQ(s.board(), (Board{{2}, {3}, {4}}));
    releaseUntilSeen(e);
    // A miss between the two picks must neither count as a pick nor cancel the first one.
    s.tapNowhere();
    EXPECT_EQ(s.input().BombingCounter, 1);
    s.tapBlock(1, 0);
    EXPECT_EQ(s.input().BombingCounter, 3);
}

TEST(Change, ExchangesTheNumbersOfTheTwoPicks) {
    struct Case {
        const char* name;
        Board board;
        int firstTower, firstBlock, secondTower, secondBlock;
        Board after;
    };
    const Case cases[] = {
        {.name = "neighbours",
         .board = {{1, 2, 3}, {5}, {6}},
         .firstTower = 0,
         .firstBlock = 0,
         .secondTower = 0,
         .secondBlock = 1,
         .after = {{2, 1, 3}, {5}, {6}}},
        {.name = "two towers",
         .board = {{1, 2}, {3}, {6}},
         .firstTower = 0,
         .firstBlock = 1,
         .secondTower = 1,
         .secondBlock = 0,
         .after = {{1, 3}, {2}, {6}}},
        {.name = "equal numbers",
         .board = {{4, 1}, {4}, {6}},
         .firstTower = 0,
         .firstBlock = 0,
         .secondTower = 1,
         .secondBlock = 0,
         .after = {{4, 1}, {4}, {6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkillScene s(c.board);
        s.buy("ChangeSkillButton");
        s.tapBlock(c.firstTower, c.firstBlock);
        // The skill exchanges the numbers and leaves the blocks where they are, so these pointers
        // stay good for the checks after the exchange.
        Block* first = &s.block(c.firstTower, c.firstBlock);
        s.tapBlock(c.secondTower, c.secondBlock);
        Block* second = &s.block(c.secondTower, c.secondBlock);
        // The picking ends with the second pick, and the towers take taps again at once, although
        // SkillPart stays on until the animation is over.
        EXPECT_FALSE(s.input().ChangeSkillPart);
        EXPECT_TRUE(towersTakeTaps(s));
        s.seconds(0.3);
        // The blocks shrink first and get their new numbers while they are small, so at 0.3
        // seconds the board must still be the old one.
        EXPECT_EQ(s.board(), c.board);
        s.seconds(0.05);
        EXPECT_LT(first->transform().localScale().x, 0.35f);
        EXPECT_LT(second->transform().localScale().x, 0.5f);
        // This reaches about 1.95 seconds after the second pick, when the blocks have grown back
        // and the panel has gone.
        s.seconds(1.6);

        EXPECT_EQ(s.board(), c.after);
        EXPECT_FALSE(s.input().SkillPart);
        EXPECT_FALSE(s.input().ChangeInfo->activeSelf());
        // The first pick has to be forgotten, or the next change would begin with a block already
        // chosen.
        EXPECT_FALSE(s.input().Block1);
        for (Block* b : {first, second}) {
            // With equal numbers the board cannot show that anything happened, so scale, label and
            // colour are checked on both blocks in every case.
            EXPECT_NEAR(b->transform().localScale().x, b->restScale().x, 1e-4f);
            EXPECT_EQ(b->NumberText->text, std::to_string(b->BlockNumber));
            // The colour is looked up by the block's new number, so a block that took the number
            // but kept its old colour fails here.
            Color shown = b->objectMat->color,
                  table = s.input().colorPack->NumbersColor[b->BlockNumber];
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(shown[k], table[k], 1e-5f);
        }
    }
}

TEST(Change, EqualNeighboursItMakesMerge1_4SecondsAfterTheSecondPick) {
    // Exchanging the 2 of the first tower with the 3 of the second makes {3, 3}, which then merges
    // into a 4.
    SkillScene s({{2, 3}, {3}, {6}});
    int score = s.level().ScoreInt;
    s.buy("ChangeSkillButton");
    s.tapBlock(0, 0);
    pressUntilSeen(s.h.engine(), s.screenOf(s.block(1, 0)));
    double pick = s.now();
    releaseUntilSeen(s.h.engine());
    // Times are counted from the second pick: the numbers change between 0.35 and 0.45 seconds,
    // the skill ends between 0.65 and 0.75, and the towers merge only after 1.37.
    auto at = [&](double t) { s.seconds(pick + t - s.now()); };
    at(0.35);
    EXPECT_EQ(s.board(), (Board{{2, 3}, {3}, {6}}));
    at(0.45);
    EXPECT_EQ(s.board(), (Board{{3, 3}, {2}, {6}}));
    at(0.65);
    EXPECT_TRUE(s.input().SkillPart);
    at(0.75);
    EXPECT_FALSE(s.input().SkillPart);
    at(1.37);
    EXPECT_EQ(s.board(), (Board{{3, 3}, {2}, {6}}));
    at(1.6);
    EXPECT_EQ(s.board(), (Board{{4}, {2}, {6}}));
    EXPECT_EQ(s.level().ScoreInt, score + 4);
}

// In power-of-two mode the exchanged numbers show as the board shows every number.
TEST(Change, NewNumbersAreLabelledAsEveryBlockIs) {
    SkillScene s({{5, 3}, {1}, {6}}, 1000, [](GameData& d) { d.endless.version_2048 = true; });
    s.buy("ChangeSkillButton");
    s.tapBlock(0, 0);
    s.tapBlock(0, 1);
    s.seconds(1.0);
    // In this mode a block numbered n shows 2 to the power n. After the exchange the lower block
    // holds 3 and shows 8, and the upper one holds 5 and shows 32.
    EXPECT_EQ(s.block(0, 0).NumberText->text, "8");
    EXPECT_EQ(s.block(0, 1).NumberText->text, "32");
}

TEST(Shuffle, DealsTheSameNumbersToTheSameTowers) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        SkillScene s({{1, 2}, {1}, {3}});
        // Set after the scene is built, so it decides how the shuffle deals. The rules below have
        // to hold for each of the six seeds.
        s.h.engine().random().setSeed(seed);
        Board before = s.board();
        s.buy("ShuffleSkillButton");
        s.seconds(0.85);
        // The numbers stay put until the end of the skill: at 0.85 seconds nothing has changed, at
        // 0.95 they are dealt and the skill is over.
        EXPECT_EQ(s.board(), before);
        EXPECT_TRUE(s.input().SkillPart);
        s.seconds(0.1);
        EXPECT_FALSE(s.input().SkillPart);
        Board after = s.board();
        EXPECT_EQ(sorted(after), sorted(before));
        // The deal may bring equal numbers together, but merging starts only at about 1.9 seconds,
        // so the sizes can still be compared here.
        EXPECT_EQ(sizes(after), sizes(before));
        for (int t = 0; t < 3; ++t)
            for (int k = 0; k < s.tower(t).blockCount(); ++k)
                EXPECT_EQ(s.block(t, k).NumberText->text,
                          std::to_string(s.block(t, k).BlockNumber));
    }
}

TEST(Shuffle, ASingleBlockKeepsItsNumberAndThePanelComesAndGoes) {
    SkillScene s(Board{{7}, {}, {}});
    s.buy("ShuffleSkillButton");
    EXPECT_TRUE(s.input().ShuffleInfo->activeSelf());
    s.seconds(1.0);
    // The only number can only be dealt back to its own block, so the shuffle must end normally
    // with the board unchanged.
    EXPECT_EQ(s.board(), (Board{{7}, {}, {}}));
    EXPECT_FALSE(s.input().SkillPart);
    s.seconds(1.1);
    EXPECT_FALSE(s.input().ShuffleInfo->activeSelf());
    // The panel must be back at its origin once hidden, so that its next appearance starts from
    // the same place.
    EXPECT_EQ(s.input().ShuffleInfo->transform().localPosition(), Vec3(0.0f));
}

TEST(Shuffle, EqualNeighboursMergeFrom1_9Seconds) {
    // Dealing two equal numbers cannot change the board, so the only visible event is the merge,
    // between 1.85 and 2.05 seconds.
    SkillScene s({{5, 5}, {}, {}});
    s.buy("ShuffleSkillButton");
    s.seconds(1.85);
    EXPECT_EQ(s.board(), (Board{{5, 5}, {}, {}}));
    s.seconds(0.2);
    EXPECT_EQ(s.board(), (Board{{6}, {}, {}}));
}

TEST(Shuffle, ALiftedBlockTakesPartAndLandsBackInItsOwnTower) {
    SkillScene s({{1, 2}, {3}, {3}});
    s.tapTower(0);
    // Gives the lift time to finish, so the block is held above the board when the shuffle is
    // bought.
    s.seconds(0.3);
    ASSERT_TRUE(s.input().Block_);
    Block* lifted = s.input().liftedBlock();
    s.buy("ShuffleSkillButton");
    // The held block joins the deal as the last of the list.
    EXPECT_EQ(s.input().blockList.back().get(), lifted);
    // Late enough for the block to have landed, but before merging starts, which could otherwise
    // join two equal numbers and change the counts.
    s.seconds(1.5);
    EXPECT_FALSE(s.input().Block_);
    EXPECT_EQ(sorted(s.board()), (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(sizes(s.board()), (std::vector<std::size_t>{2, 1, 1}));
    // The number may be new, but the block itself has to return as the top of the tower it was
    // lifted from.
    EXPECT_EQ(s.tower(0).Blocks.back().get(), &lifted->gameObject());
    EXPECT_TRUE(everyBlockInItsSlot(s));
}

// A skill bought while a block is held above the board sends it home on the next step; it is
// no candidate of that skill.
TEST(SkillsDuringAMove, ALiftedBlockGoesHomeAndIsNoCandidate) {
    for (const char* skill : {"BombSkillButton", "ChangeSkillButton"}) {
        SCOPED_TRACE(skill);
        SkillScene s({{1, 2}, {3}, {4}});
        s.tapTower(0);
        s.seconds(0.3);
        Block* lifted = s.input().liftedBlock();
        ASSERT_TRUE(lifted);
        s.buy(skill);
        // Four blocks are on the board and one of them is held, which leaves three candidates.
        EXPECT_EQ(s.input().blockList.size(), 3u);
        // A few frames are enough for the hand to let go; the fall back to the slot then gets 0.6
        // seconds of its own.
        s.h.frames(3);
        EXPECT_FALSE(s.input().Block_);
        s.seconds(0.6);
        EXPECT_EQ(s.board(), (Board{{1, 2}, {3}, {4}}));
        EXPECT_NEAR(s.heights(0)[1], SkillScene::slotY(1), 1e-4f);
        // Tapping it picks nothing.
        s.tapBlock(0, 1);
        EXPECT_EQ(s.input().BombingCounter, 0);
        EXPECT_FALSE(s.input().Block1);
        // Its collider has to stay off, or a tap could pick a block the skill does not count.
        EXPECT_FALSE(lifted->gameObject().getComponent<BoxCollider>()->enabled());
    }
}

TEST(SkillsDuringAMove, ALiftWithAQueuedDropGoesHomeAndFreesTheQueuedTower) {
    SkillScene s({{1, 2}, {3}, {4}});
    Engine& e = s.h.engine();
    tapAt(e, s.towerScreen(0));
    // No time passes between the taps, so the first lift is still under way and the second tap is
    // saved as a drop to be done later. The target tower is marked busy meanwhile.
    tapAt(e, s.towerScreen(1));
    ASSERT_FALSE(s.input().isAvailable);
    ASSERT_TRUE(s.input().isSavedInput);
    EXPECT_TRUE(s.tower(1).TowerTask);
    s.buy("BombSkillButton");
    s.seconds(1.0);
    EXPECT_FALSE(s.input().isSavedInput);
    // If the mark stayed after the queued drop was given up, the tower would go on counting as
    // busy with no move left to clear it.
    EXPECT_FALSE(s.tower(1).TowerTask);
    EXPECT_FALSE(s.tower(0).TowerTask);
    EXPECT_EQ(s.board(), (Board{{1, 2}, {3}, {4}}));
    EXPECT_TRUE(everyBlockInItsSlot(s));
    EXPECT_TRUE(s.input().BombSkillPart);
}

// A shuffle bought while a drop merges leaves the merging tower's numbers alone: its merge
// ends as it would have and the other towers are dealt among themselves.
TEST(SkillsDuringAMove, AShuffleLeavesATowerThatMergesAlone) {
    SkillScene s({{3}, {3}, {1, 2, 1}});
    s.tapTower(0);
    s.seconds(0.3);
    s.tapTower(1);
    // Bought straight after the tap that drops the 3, so the merge in the second tower is still to
    // come.
    s.buy("ShuffleSkillButton");
    // Only the three blocks of the last tower are dealt; both 3s belong to the merge.
    EXPECT_EQ(s.input().blockList.size(), 3u);
    // Stops as soon as both are over, since the deal can put the two 1s together and a later merge
    // would change the last tower. The limit of 360 frames, 3 seconds, keeps a skill that never
    // ends from hanging the test.
    for (int frame = 0; frame < 360 && (s.input().SkillPart || s.input().MergeTime); ++frame)
        s.h.frames(1);
    Board after = s.board();
    EXPECT_EQ(after[1], (std::vector<int>{4}));
    EXPECT_EQ(sorted({after[2]}), (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(s.strayBlocks(), 0);
    EXPECT_FALSE(s.tower(1).TowerTask);
}

// The game is not saved while a skill has blocks out of their towers or in mid-air: a bombed
// block must not come back, nor a falling one be restored between slots.
TEST(SkillsDuringAMove, NoSaveWhileASkillRunsOrItsBlocksStillFall) {
    SkillScene s({{1, 2, 3, 4, 5, 6, 7}, {8}, {9}});
    Files& files = s.h.engine().files();
    std::string name = s.level().saveFileName();
    // A file that does not exist reads as empty text, so the check on the first save also proves
    // that one was written.
    auto saved = [&] { return files.read(name).value_or(""); };
    // Puts the save timer far past its interval, so a save is due on the next frame. It is set
    // again during the bomb, where only the running skill can hold the save back.
    LevelSaveSystem::I->timeCounter = 999.0f;
    s.h.frames(2);
    std::string before = saved();
    ASSERT_NE(before, "");

    s.buy("BombSkillButton");
    s.tapBlock(0, 0);
    LevelSaveSystem::I->timeCounter = 999.0f;
    s.seconds(0.3);
    EXPECT_EQ(saved(), before);
    // The bottom block twice: the five above drop twice, the top one landing 0.63 s after the
    // second hit, after the bomb has ended.
    s.tapBlock(0, 0);
    s.seconds(0.55);
    ASSERT_FALSE(s.input().SkillPart);
    EXPECT_EQ(saved(), before) << "saved while the blocks above the gaps still fell";
    // Once the blocks have landed the save that was held back must follow by itself, with no new
    // push to the timer.
    s.seconds(1.5);
    auto file = nlohmann::json::parse(saved());
    const auto& first = file["BlockInfos"][0];
    // The 1 and the 2 were bombed. Five blocks are left, and their stored heights must be whole
    // slots, not places along the fall.
    EXPECT_EQ(first["BlockNumber"], (std::vector<int>{3, 4, 5, 6, 7}));
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(first["BlockYPos"][i].get<float>(), SkillScene::slotY(i), 1e-4f);
}

TEST(SkillsThatCannotFinish, ABombOrChangeNeedsTwoBlocksToPick) {
    // No block, then a single one: with fewer than two blocks the second pick could never be made,
    // so the purchase is refused and the towers stay open for normal play.
    for (const Board& board : {Board{{}, {}, {}}, Board{{4}, {}, {}}}) {
        for (const char* skill : {"BombSkillButton", "ChangeSkillButton"}) {
            SCOPED_TRACE(skill);
            SkillScene s(board);
            s.buy(skill);
            EXPECT_EQ(s.level().MoneyAmount, 1000);
            EXPECT_FALSE(s.input().SkillPart);
            EXPECT_FALSE(s.input().BombInfo->activeSelf());
            EXPECT_FALSE(s.input().ChangeInfo->activeSelf());
            EXPECT_TRUE(towersTakeTaps(s));
        }
    }
}

// The shown buttons bound to the handler, and how far the farthest of them strays from its
// place over the next second, and where they end.
struct ButtonWiggle {
    float farthest = 0.0f, end = 0.0f;
};
ButtonWiggle watchButtons(SkillScene& s, const std::string& handler) {
    std::vector<Button*> buttons = UiEvents::findButtons(s.h.scene(), handler);
    std::vector<float> rest;
    // The places are read on entry, so this has to be called before the buttons have moved
    // noticeably. A handler can have several buttons, and all of them are watched.
    for (Button* b : buttons) rest.push_back(b->transform().localPosition().x);
    ButtonWiggle w;
    for (int frame = 0; frame < 120; ++frame) {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            float x = buttons[i]->transform().localPosition().x - rest[i];
            w.farthest = std::max(w.farthest, std::abs(x));
            // The last look is one frame before the second is over. Taking the largest value means
            // that every button has to be back, not just one.
            if (frame == 119) w.end = std::max(w.end, std::abs(x));
        }
        s.h.frames(1);
    }
    return w;
}

TEST(SkillRefusals, TheButtonSaysWhyItsSkillCannotStartAndNothingIsSpent) {
    struct Case {
        const char* skill;
        Board board;
        int coins;
        const char* reason;
        const char* word;
    };
    const Case cases[] = {
        {.skill = "BombSkillButton",
         .board = {{4}, {}, {}},
         .coins = 1000,
         .reason = "fewBlocks",
         .word = "NEEDS 2 BLOCKS"},
        {.skill = "ChangeSkillButton",
         .board = {{}, {}, {}},
         .coins = 1000,
         .reason = "fewBlocks",
         .word = "NEEDS 2 BLOCKS"},
        {.skill = "BombSkillButton",
         .board = {{1, 2}, {3}, {}},
         .coins = 0,
         .reason = "coins",
         .word = "NOT ENOUGH COINS"},
        {.skill = "ChangeSkillButton",
         .board = {{1, 2}, {3}, {}},
         .coins = 0,
         .reason = "coins",
         .word = "NOT ENOUGH COINS"},
        {.skill = "ShuffleSkillButton",
         .board = {{1, 2}, {3}, {}},
         .coins = 0,
         .reason = "coins",
         .word = "NOT ENOUGH COINS"},
        // Both lacking: the coins are named.
        {.skill = "BombSkillButton",
         .board = {{4}, {}, {}},
         .coins = 0,
         .reason = "coins",
         .word = "NOT ENOUGH COINS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.skill) + " " + c.reason);
        SkillScene s(c.board, c.coins);
        // Building the scene may already have played something, so only the sounds after this
        // point are compared.
        std::size_t soundsBefore = s.h.engine().audio().recorder()->plays().size();
        // A copy of the generator. Drawing the next number from the copies made before and after
        // shows whether the press used any, without disturbing the game's own sequence.
        Random before = s.h.engine().random();
        s.buy(c.skill);
        // The refusal draws nothing from the game's random numbers: the game to come is as it
        // would have been.
        Random after = s.h.engine().random();
        EXPECT_EQ(before.nextRaw(), after.nextRaw());
        auto state = stateSnapshot(s.h.engine());
        // The whole object is compared: the reason, the word shown and the button that was
        // pressed.
        EXPECT_EQ(
            state["refusal"],
            (nlohmann::ordered_json{{"reason", c.reason}, {"word", c.word}, {"button", c.skill}}));
        EXPECT_EQ(state["labels"]["refusal"], c.word);
        std::vector<std::string> clips;
        const auto& plays = s.h.engine().audio().recorder()->plays();
        for (std::size_t i = soundsBefore; i < plays.size(); ++i) clips.push_back(plays[i].clip);
        // The button's own click, then the refusal.
        EXPECT_EQ(clips, (std::vector<std::string>{"click", "refuse"}));

        ButtonWiggle w = watchButtons(s, c.skill);
        // The button has to move visibly, by more than 4 units, and come back to its place, so
        // that repeated refusals do not push it away.
        EXPECT_GT(w.farthest, 4.0f);
        EXPECT_LT(w.end, 1e-3f);
        // The coins and the board are checked after the wiggle too, so a refusal may not take
        // effect late either.
        EXPECT_EQ(s.level().MoneyAmount, c.coins);
        EXPECT_FALSE(s.input().SkillPart);
        EXPECT_TRUE(towersTakeTaps(s));
        EXPECT_EQ(s.board(), c.board);
        // The second of watching and this wait add up to 1.2 seconds, by which time the message
        // must be gone.
        s.seconds(0.2);
        EXPECT_TRUE(stateSnapshot(s.h.engine())["refusal"].is_null()) << "the word has gone";
    }
}

// A drop's merge chain takes one of the two candidates away while the bomb or change waits:
// the skill ends as it would have, and nothing is left between towers.
TEST(SkillsThatCannotFinish, TargetingEndsWhenTooFewBlocksAreLeftToPick) {
    for (const char* skill : {"BombSkillButton", "ChangeSkillButton"}) {
        SCOPED_TRACE(skill);
        // The drop makes 3 and 3 into a 4, and this 4 and the one below into a 5. A single block
        // is left, too few for two picks.
        SkillScene s(Board{{3}, {4, 3}, {}});
        s.tapTower(0);
        s.seconds(0.3);
        // 3 onto 3, and the 4 it makes onto the 4 below: the candidates are the 4 and the
        // dropped 3, and the chain merges the 4 away.
        s.tapTower(1);
        // Bought straight after the drop, while there are still two candidates, so the skill
        // starts and is not refused as it would be on a board with one block.
        s.buy(skill);
        ASSERT_TRUE(s.input().SkillPart);
        ASSERT_EQ(s.input().blockList.size(), 2u);
        // The tower that merges holds its blocks: a tap on the falling block picks nothing.
        s.tapBlock(1, 1);
        EXPECT_EQ(s.board(), (Board{{}, {4, 3}, {}}));
        EXPECT_TRUE(s.input().SkillPart);

        // Looked at as soon as both are over, before the wave that the board now asks for.
        for (int frame = 0; frame < 360 && (s.input().SkillPart || s.input().MergeTime); ++frame)
            s.h.frames(1);
        // No pick was ever made, so the skill has to notice by itself that too few candidates are
        // left. Otherwise the towers would stay closed to taps.
        EXPECT_FALSE(s.input().SkillPart);
        EXPECT_FALSE(s.input().BombSkillPart);
        EXPECT_FALSE(s.input().ChangeSkillPart);
        EXPECT_EQ(s.board(), (Board{{}, {5}, {}}));
        EXPECT_EQ(s.strayBlocks(), 0);
        EXPECT_TRUE(towersTakeTaps(s));
        EXPECT_FALSE(s.tower(1).TowerTask);
        EXPECT_FALSE(s.input().ChangeInfo->activeSelf() && s.input().BombInfo->activeSelf());
        // The price stays paid, because the skill did start; only a purchase that is refused at
        // the button costs nothing.
        EXPECT_EQ(s.level().MoneyAmount,
                  1000 - (std::string(skill) == "BombSkillButton" ? s.input().BombPrice
                                                                  : s.input().ChangePrice));
    }
}

}  // namespace
}  // namespace zel
