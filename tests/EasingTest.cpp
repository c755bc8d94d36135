// Easing functions against the published formulas, and easings by authored name.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/Easing.h"

namespace zel {
namespace {

// Checks the easing functions against a table of known values and the lookup of easings by name.
// One test walks the table: for each row it samples ease() at both ends, at three times in between
// and outside the range, then turns the easing into its name and back. The other feeds
// easeFromName() names that must give no easing. A row's values belong to fixed sample times, so
// the table and the calls in the loop have to change together.
struct EaseCase {
    Ease ease;
    std::array<float, 3> at;  // expected values at t = 0.2, 0.5 and 0.7
};

// Computed separately from the formulas of the standard (Penner) set.
const EaseCase kEaseCases[] = {
    {.ease = Ease::Linear, .at = {0.2f, 0.5f, 0.7f}},
    {.ease = Ease::InSine, .at = {0.048943f, 0.292893f, 0.546010f}},
    {.ease = Ease::OutSine, .at = {0.309017f, 0.707107f, 0.891007f}},
    {.ease = Ease::InOutSine, .at = {0.095492f, 0.500000f, 0.793893f}},
    {.ease = Ease::InQuad, .at = {0.040000f, 0.250000f, 0.490000f}},
    {.ease = Ease::OutQuad, .at = {0.360000f, 0.750000f, 0.910000f}},
    {.ease = Ease::InOutQuad, .at = {0.080000f, 0.500000f, 0.820000f}},
    {.ease = Ease::InCubic, .at = {0.008000f, 0.125000f, 0.343000f}},
    {.ease = Ease::OutCubic, .at = {0.488000f, 0.875000f, 0.973000f}},
    {.ease = Ease::InOutCubic, .at = {0.032000f, 0.500000f, 0.892000f}},
    {.ease = Ease::InQuart, .at = {0.001600f, 0.062500f, 0.240100f}},
    {.ease = Ease::OutQuart, .at = {0.590400f, 0.937500f, 0.991900f}},
    {.ease = Ease::InOutQuart, .at = {0.012800f, 0.500000f, 0.935200f}},
    {.ease = Ease::InQuint, .at = {0.000320f, 0.031250f, 0.168070f}},
    {.ease = Ease::OutQuint, .at = {0.672320f, 0.968750f, 0.997570f}},
    {.ease = Ease::InOutQuint, .at = {0.005120f, 0.500000f, 0.961120f}},
    {.ease = Ease::InExpo, .at = {0.003906f, 0.031250f, 0.125000f}},
    {.ease = Ease::OutExpo, .at = {0.750000f, 0.968750f, 0.992188f}},
    {.ease = Ease::InOutExpo, .at = {0.007812f, 0.500000f, 0.968750f}},
    {.ease = Ease::InCirc, .at = {0.020204f, 0.133975f, 0.285857f}},
    {.ease = Ease::OutCirc, .at = {0.600000f, 0.866025f, 0.953939f}},
    {.ease = Ease::InOutCirc, .at = {0.041742f, 0.500000f, 0.900000f}},
    {.ease = Ease::InBack, .at = {-0.046451f, -0.087698f, 0.092868f}},
    {.ease = Ease::OutBack, .at = {0.705802f, 1.087697f, 1.080200f}},
    {.ease = Ease::InOutBack, .at = {-0.092556f, 0.500000f, 1.078833f}},
    {.ease = Ease::InElastic, .at = {-0.001953f, -0.015625f, 0.125000f}},
    {.ease = Ease::OutElastic, .at = {1.125000f, 1.015625f, 1.003906f}},
    {.ease = Ease::InOutElastic, .at = {-0.003906f, 0.500000f, 0.976061f}},
    {.ease = Ease::InBounce, .at = {0.060000f, 0.234375f, 0.319375f}},
    {.ease = Ease::OutBounce, .at = {0.302500f, 0.765625f, 0.930625f}},
    {.ease = Ease::InOutBounce, .at = {0.113750f, 0.500000f, 0.955000f}},
};

// The inner samples allow 1e-5 because the table is rounded to six decimals. The ends allow only
// 1e-6, which a bare formula can miss: 2^(10t - 10), the InExpo curve, gives about 0.00098 at t =
// 0 and not 0.
TEST(Easing, MatchesTheStandardFormulasAndRunsFromZeroToOne) {
    for (const EaseCase& c : kEaseCases) {
        std::string name(easeName(c.ease));
        SCOPED_TRACE(name);
        EXPECT_NEAR(ease(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(ease(c.ease, 0.2f), c.at[0], 1e-5f);
        EXPECT_NEAR(ease(c.ease, 0.5f), c.at[1], 1e-5f);
        EXPECT_NEAR(ease(c.ease, 0.7f), c.at[2], 1e-5f);
        EXPECT_NEAR(ease(c.ease, 1.0f), 1.0f, 1e-6f);
        // Time outside 0..1 is held at the ends.
        EXPECT_NEAR(ease(c.ease, -0.5f), 0.0f, 1e-6f);
        // Without the hold, InQuad would give 1.5 * 1.5 = 2.25 here.
        EXPECT_NEAR(ease(c.ease, 1.5f), 1.0f, 1e-6f);
        // Authored data names every easing as it is written here.
        EXPECT_EQ(easeFromName(name), c.ease);
    }
}

TEST(Easing, UnknownNamesAreRejected) {
    // Each name misses a real one in its own way: wrong case, a trailing space, or extra letters
    // after InOutQuad, which a match on the beginning alone would accept.
    for (const char* name : {"", "outquad", "OutQuad ", "Unset", "InOutQuadratic", "Smooth"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(easeFromName(name).has_value());
    }
}

}  // namespace
}  // namespace zel
