// The seeded random source: repeatable sequences and the ends of its ranges.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

#include "platform/Random.h"

namespace zel {
namespace {

// Draws from fixed seeds, so a failure repeats on the next run. Exact comparisons pin the
// sequence, while the range tests draw many values to show both that none escapes and that the
// ends turn up. Each test builds its own Random, because a draw moves the generator on and would
// shift what a shared one gives next. Integer ranges leave out their max and float ranges include
// it, hence the separate tests.
TEST(Random, TheSameSeedGivesTheSameSequence) {
    Random a(42), b(42), other(43);
    std::vector<float> first, second, third;
    for (int i = 0; i < 50; ++i) {
        // One entry mixes an integer and a float draw, so both kinds must repeat.
        first.push_back(static_cast<float>(a.range(0, 1000)) + a.value());
        second.push_back(static_cast<float>(b.range(0, 1000)) + b.value());
        third.push_back(static_cast<float>(other.range(0, 1000)) + other.value());
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);

    a.setSeed(42);
    EXPECT_EQ(static_cast<float>(a.range(0, 1000)) + a.value(), first[0]) << "reseeding restarts";
}

// Replays and saved bug reports rely on these exact numbers on every platform.
TEST(Random, SeedOneGivesTheKnownSequence) {
    Random r(1);
    std::vector<int> drawn;
    for (int i = 0; i < 6; ++i) drawn.push_back(r.range(0, 100));
    EXPECT_EQ(drawn, (std::vector<int>{45, 39, 24, 68, 63, 13}));
}

TEST(Random, IntegerRangesIncludeMinAndNeverReturnMax) {
    struct Case {
        int min, max;
    };
    // 5..6 can only give 5. The last two cases sit at the ends of int, where careless arithmetic
    // on the bounds would overflow.
    const Case cases[] = {{.min = 0, .max = 2},
                          {.min = -3, .max = 3},
                          {.min = 5, .max = 6},
                          {.min = 1, .max = 16},
                          {.min = INT_MIN, .max = INT_MIN + 3},
                          {.min = INT_MAX - 2, .max = INT_MAX}};
    Random r(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = r.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // Widening to long comes before the subtraction. For -3..3 the count is 6, the values -3
        // to 2.
        EXPECT_EQ(static_cast<long>(seen.size()), static_cast<long>(c.max) - c.min)
            << "every value turns up";
    }
}

TEST(Random, AnEmptyIntegerRangeGivesMin) {
    Random r(7);
    EXPECT_EQ(r.range(4, 4), 4);
    // Reversed bounds count as empty too, and the first argument comes back.
    EXPECT_EQ(r.range(9, 2), 9);
}

TEST(Random, FloatRangesStayInsideAndReachBothEnds) {
    struct Case {
        float min, max;
    };
    const Case cases[] = {{.min = 0.0f, .max = 1.0f},
                          {.min = -2.5f, .max = 4.0f},
                          {.min = 0.8f, .max = 1.2f},
                          {.min = 3.0f, .max = 3.0f}};
    Random r(11);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        // Each starts at the opposite end, so the first draw can replace both.
        float lowest = c.max, highest = c.min;
        for (int i = 0; i < 20000; ++i) {
            float v = r.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        // For -2.5..4 this is 0.0065. For 3..3 it is 0, so the draws must be exactly 3.
        const float near = (c.max - c.min) * 0.001f;
        EXPECT_LE(lowest, c.min + near);
        EXPECT_GE(highest, c.max - near);
    }
}

TEST(Random, BothEndsOfAFloatRangeAreReallyIncluded) {
    // Between two neighbouring floats every draw is one end or the other.
    const float low = 1.0f, high = std::nextafter(1.0f, 2.0f);
    Random r(3);
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) seen.insert(r.range(low, high));
    EXPECT_EQ(seen, (std::set<float>{low, high}));
}

TEST(Random, ValueStaysInZeroToOne) {
    Random r(5);
    for (int i = 0; i < 10000; ++i) {
        float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Random, PointsInsideTheUnitSphereFillItInEveryDirection) {
    Random r(9);
    std::set<int> octants;
    float longest = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        Vec3 p = r.insideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        longest = std::max(longest, glm::length(p));
        // Three sign bits make a number from 0 to 7: x and z positive with y negative gives 4 + 0
        // + 1 = 5.
        octants.insert((p.x > 0) * 4 + (p.y > 0) * 2 + (p.z > 0));
    }
    EXPECT_EQ(octants.size(), 8u);
    EXPECT_GT(longest, 0.95f);
}

}  // namespace
}  // namespace zel
