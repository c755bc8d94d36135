// Coins: every change of the balance is stored at once; a reward flies in coins that pay their
// share only as each one lands on its landing object.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/FlowFixture.h"

namespace zel {
namespace {

using test::FlowHarness;
using test::textOf;

Vec2 screenCentreOf(const GameObject& object) {
    return screenRect(*object.getComponent<RectTransform>()).center();
}

// An endless scene on its start screen, with the coin layer of the checkpoint rewards.
struct CoinScene {
    explicit CoinScene(int money) : h(false) {
        h.setPrefs({{"MoneyAmount", money}});
        h.begin();
    }
    M_Level& level() { return h.level(); }
    GameObject& landing() { return *level().coinCounterTarget(); }
    GameObject& layer() { return level().CheckPointScreens[0]->transform().parent()->gameObject(); }
    void effect(int amount, Vec2 start, int divide) {
        level().MoneyShowEffect(amount, Vec3(start, 0.0f), landing(), layer(), divide);
    }
    FlowHarness h;
};

TEST(Coins, EveryChangeIsStoredAtOnce) {
    struct Case {
        int unit, after;
    };
    const Case cases[] = {{.unit = 25, .after = 125},
                          {.unit = -30, .after = 70},
                          {.unit = -100, .after = 0},
                          {.unit = -130, .after = -30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        CoinScene s(100);
        M_Input& input = s.h.input();
        s.level().MoneyFunc(c.unit);

        EXPECT_EQ(s.level().MoneyAmount, c.after);
        EXPECT_EQ(s.h.pref("MoneyAmount"), c.after);
        EXPECT_EQ(textOf(s.level().MoneyText), std::to_string(c.after));
        // The skill buttons close over what the coins no longer buy.
        EXPECT_EQ(input.BombCloseImage->activeSelf(), c.after < input.BombPrice);
        EXPECT_EQ(input.ChangeCloseImage->activeSelf(), c.after < input.ChangePrice);
        EXPECT_EQ(input.ShuffleCloseImage->activeSelf(), c.after < input.ShufflePrice);
    }
}

TEST(Coins, RewardIsPaidOnlyAsCoinsLand) {
    struct Case {
        int amount, divide, coins;
    };
    // The remainder of a reward that does not divide is not paid.
    const Case cases[] = {{.amount = 4, .divide = 5, .coins = 0},
                          {.amount = 52, .divide = 5, .coins = 10},
                          {.amount = 250, .divide = 5, .coins = 50},
                          {.amount = 9, .divide = 1, .coins = 9},
                          {.amount = 0, .divide = 1, .coins = 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " in shares of " << c.divide);
        CoinScene s(0);
        s.effect(c.amount, Vec2(540.0f, 960.0f), c.divide);
        EXPECT_EQ(s.h.coinsInFlight(), c.coins);

        // No coin lands before 1.2 seconds; the balance then rises by whole shares and is
        // stored at every step.
        int last = 0;
        for (int frame = 1; frame <= 246; ++frame) {
            s.h.frames(1);
            int money = s.level().MoneyAmount;
            if (frame <= 143) {
                ASSERT_EQ(money, 0) << "paid before a coin landed";
            }
            ASSERT_EQ((money - last) % c.divide, 0);
            ASSERT_EQ(s.h.pref("MoneyAmount"), money);
            ASSERT_EQ(s.h.coinsInFlight(), c.coins - money / c.divide);
            last = money;
        }
        EXPECT_EQ(s.level().MoneyAmount, c.coins * c.divide);
        EXPECT_EQ(textOf(s.level().MoneyText), std::to_string(c.coins * c.divide));
        EXPECT_TRUE(s.level().coinEffects.empty()) << "the effect is over";
    }
}

// A fail screen after a big score: a hundred coins fly and carry the whole reward.
TEST(Coins, ABigRewardFliesInAHundredCoinsThatPayItAll) {
    CoinScene s(0);
    s.effect(10007, Vec2(540.0f, 960.0f), 1);
    EXPECT_EQ(s.h.coinsInFlight(), 100);
    // Each landed coin has paid 100 or 101 (seven of them carry the remainder).
    for (int frame = 1; frame <= 246; ++frame) {
        s.h.frames(1);
        int landed = 100 - s.h.coinsInFlight();
        ASSERT_GE(s.level().MoneyAmount, 100 * landed);
        ASSERT_LE(s.level().MoneyAmount, 101 * landed);
    }
    EXPECT_EQ(s.level().MoneyAmount, 10007);
    EXPECT_EQ(s.h.coinsInFlight(), 0);
}

TEST(Coins, CoinsStartAtTheStartPointAndLandWhereTheTargetWasWhenTheyJumped) {
    CoinScene s(0);
    const Vec2 start(300.0f, 700.0f);
    s.effect(100, start, 5);
    ASSERT_EQ(s.level().coinEffects.size(), 1u);
    std::vector<Handle<GameObject>> coins;
    for (const auto& flight : s.level().coinEffects[0]->coins) coins.push_back(flight.coin);
    ASSERT_EQ(coins.size(), 20u);
    for (const auto& coin : coins) {
        EXPECT_EQ(coin->transform().parent(), &s.layer().transform());
        Vec2 at = screenCentreOf(*coin);
        EXPECT_NEAR(at.x, start.x, 0.5f);
        EXPECT_NEAR(at.y, start.y, 0.5f);
    }

    // By 1.21 seconds every coin has scattered and is jumping; the counter then moves away.
    s.h.frames(146);
    int stillFlying = 0;
    for (const auto& coin : coins) stillFlying += coin.alive();
    ASSERT_GT(stillFlying, 0);
    Vec2 target = screenCentreOf(s.landing());
    s.landing().transform().setLocalPosition(s.landing().transform().localPosition() +
                                             Vec3(400.0f, -600.0f, 0.0f));

    std::vector<Vec2> lastSeen(coins.size());
    for (int frame = 0; frame < 120; ++frame) {
        for (std::size_t i = 0; i < coins.size(); ++i)
            if (coins[i]) lastSeen[i] = screenCentreOf(*coins[i]);
        s.h.frames(1);
    }
    for (std::size_t i = 0; i < coins.size(); ++i) {
        EXPECT_FALSE(coins[i].alive());
        EXPECT_LT(glm::distance(lastSeen[i], target), 40.0f) << "coin " << i;
    }
    EXPECT_EQ(s.level().MoneyAmount, 100);
}

bool isUnder(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

TEST(Coins, CoinsFlyUnderTheTextsOfTheScreenTheyFlyIn) {
    // The checkpoint banner's "REACHED 5!" and the fail screen's score stay readable however
    // the coins scatter: every coin draws before every text of the screen it flies in.
    struct Case {
        const char* name;
        std::function<GameObject&(CoinScene&)> show;
    };
    const Case cases[] = {
        {.name = "checkpoint banner",
         .show = [](CoinScene& s) -> GameObject& {
             GameObject& banner = *s.level().CheckPointScreens[0];
             banner.setActive(true);
             s.effect(50, screenCentreOf(banner), 5);
             return s.layer();
         }},
        {.name = "fail screen",
         .show = [](CoinScene& s) -> GameObject& {
             s.level().ScoreInt = 300;
             s.level().ShowFailScreen();
             return *s.level().FailScreen;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoinScene s(0);
        GameObject& screen = c.show(s);
        s.h.frames(30);
        ASSERT_GT(s.h.coinsInFlight(), 0);
        int lastCoin = -1, firstText = -1, index = 0, texts = 0;
        forEachInDrawOrder(*canvasOf(screen), [&](GameObject& o) {
            if (o.name() == "Coin" && isUnder(o, screen)) lastCoin = index;
            if (o.getComponent<Text>() && isUnder(o, screen)) {
                if (firstText < 0) firstText = index;
                ++texts;
            }
            ++index;
        });
        EXPECT_GE(texts, 2);
        EXPECT_LT(lastCoin, firstText);
    }
}

TEST(Coins, CoinsStandStillWhileTimeStands) {
    CoinScene s(0);
    s.effect(50, Vec2(540.0f, 960.0f), 5);
    s.h.engine().time().setTimeScale(0.0f);
    s.h.frames(600);
    EXPECT_EQ(s.level().MoneyAmount, 0);
    EXPECT_EQ(s.h.coinsInFlight(), 10);

    s.h.engine().time().setTimeScale(1.0f);
    s.h.seconds(2.1);
    EXPECT_EQ(s.level().MoneyAmount, 50);
    EXPECT_EQ(s.h.coinsInFlight(), 0);
}

TEST(Coins, EffectsOverlapAndEachPaysItsOwnShare) {
    CoinScene s(0);
    s.effect(50, Vec2(200.0f, 900.0f), 5);
    s.h.seconds(0.5);
    s.effect(9, Vec2(800.0f, 900.0f), 1);
    EXPECT_EQ(s.level().coinEffects.size(), 2u);
    s.h.seconds(2.1);
    EXPECT_EQ(s.level().MoneyAmount, 59);
    EXPECT_EQ(s.h.pref("MoneyAmount"), 59);
    EXPECT_TRUE(s.level().coinEffects.empty());
}

// However the screen they fly on is left, early or late, the coins of a reward are all paid,
// each flying coin its own share of it (a fail screen flies at most 100 coins).
TEST(Coins, CoinsStillInTheAirArePaidWhenTheSceneGoes) {
    struct Case {
        const char* name;
        bool levelMode;
        int failScore;        // a lost game's fail screen with this score; 0: a reward of 100 flies
        const char* leaveBy;  // "restartButton", "nextButton", "reload" or "quit"
        double leaveAfter;    // seconds more the coins fly before the screen is left
        int owed, flying;
    };
    const Case cases[] = {
        {.name = "RESTART at once on a lost game's fail screen",
         .levelMode = false,
         .failScore = 935,
         .leaveBy = "restartButton",
         .leaveAfter = 0.0,
         .owed = 93,
         .flying = 93},
        {.name = "RESTART at once after a score of 20,000",
         .levelMode = false,
         .failScore = 20000,
         .leaveBy = "restartButton",
         .leaveAfter = 0.0,
         .owed = 2000,
         .flying = 100},
        {.name = "RESTART once every coin of a score of 20,000 has landed",
         .levelMode = false,
         .failScore = 20000,
         .leaveBy = "restartButton",
         .leaveAfter = 2.5,
         .owed = 2000,
         .flying = 0},
        {.name = "NEXT while a reward still flies",
         .levelMode = true,
         .failScore = 0,
         .leaveBy = "nextButton",
         .leaveAfter = 0.5,
         .owed = 100,
         .flying = 20},
        {.name = "REPLAY while a reward still flies",
         .levelMode = true,
         .failScore = 0,
         .leaveBy = "restartButton",
         .leaveAfter = 0.5,
         .owed = 100,
         .flying = 20},
        {.name = "the scene reloaded by other means after a score of 20,000",
         .levelMode = false,
         .failScore = 20000,
         .leaveBy = "reload",
         .leaveAfter = 0.0,
         .owed = 2000,
         .flying = 100},
        {.name = "the app quits after a score of 20,000",
         .levelMode = false,
         .failScore = 20000,
         .leaveBy = "quit",
         .leaveAfter = 0.0,
         .owed = 2000,
         .flying = 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = std::make_shared<test::TempDir>();
        {
            FlowHarness h(c.levelMode, {}, 1, dir);
            h.setPrefs({{"MoneyAmount", 150}});
            h.begin();
            M_Level& level = h.level();
            if (c.levelMode) level.PlayButtonForLevelFake();
            if (c.failScore > 0) {
                level.ScoreInt = c.failScore;
                level.IsFail = true;
                h.seconds(3.9);
                ASSERT_TRUE(test::shown(level.FailScreen));
            } else {
                level.MoneyShowEffect(
                    100, Vec3(540, 960, 0), *level.coinCounterTarget(),
                    level.CheckPointScreens[0]->transform().parent()->gameObject(), 5);
            }
            h.seconds(c.leaveAfter);
            ASSERT_EQ(h.coinsInFlight(), c.flying);
            std::string leaveBy = c.leaveBy;
            if (leaveBy == "quit") {
                h.engine().shutdown();
            } else {
                if (leaveBy == "nextButton")
                    level.nextButton();
                else if (leaveBy == "restartButton")
                    level.restartButton();
                else
                    h.engine().requestReload();
                h.frames(2);
                EXPECT_EQ(h.coinsInFlight(), 0);
                EXPECT_EQ(h.level().MoneyAmount, 150 + c.owed) << "the new scene shows them";
            }
        }
        test::Harness after(dir);
        EXPECT_EQ(after.engine().prefs().getInt("MoneyAmount"), 150 + c.owed);
    }
}

}  // namespace
}  // namespace zel
