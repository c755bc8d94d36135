// The block colours read at a glance: any two numbers that can stand on one board together
// (within 7 of each other) stand apart in normal vision and in red-blind and green-blind
// vision, neighbours more so, and every block's digits stand out from its face. Measured
// on the shipped colour table with CIEDE2000, the Machado-Oliveira-Fernandes simulation at full
// severity and the WCAG contrast ratio.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "board/ColorScriptable.h"
#include "scene/GameData.h"

namespace zel {
namespace {

// Numbers this far apart or closer can share a board.
constexpr int kSharesABoard = 7;
// Floors on the CIEDE2000 distance. Consecutive numbers, such as 4 and 5, must reach the two
// neighbour values; pairs 2 to 7 apart need only the two lower ones.
constexpr double kMinNeighbourDistance = 20.0;
constexpr double kMinNeighbourColourBlindDistance = 12.0;
constexpr double kMinDistance = 15.0;
constexpr double kMinColourBlindDistance = 8.0;
constexpr double kMinLabelContrast = 4.5;
// The coverage test starts its search for the highest number here, so the table must reach this
// number even if every level's target is lower.
constexpr int kEndlessFinish = 15;

struct Lab {
    double L, a, b;
};
using Rgb = std::array<double, 3>;
using Matrix = std::array<Rgb, 3>;

// Decodes one sRGB channel in 0 to 1 to linear light; 0.5 becomes about 0.214. The matrices here
// are defined on linear values, so this has to run before any of them.
double toLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The simulation can leave the displayable range: pure green seen with kProtanopia gives a red of
// 1.052583. The clamp brings such channels back into 0 to 1 before encoding.
double toSrgb(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

Rgb rgbOf(Color c) {
    return {c.r, c.g, c.b};
}

// CIE L*a*b* under D65.
Lab toLab(const Rgb& srgb) {
    double r = toLinear(srgb[0]), g = toLinear(srgb[1]), b = toLinear(srgb[2]);
    // Each row is divided by its white value, so white gives x, y and z of about 1 and lands on L
    // = 100 with a and b near 0.
    double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    // The straight piece replaces the cube root near black, where its slope grows without bound.
    // Both pieces give 6/29 at the threshold, and t = 0 gives 16/116, which makes L exactly 0.
    auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double radians(double degrees) {
    return degrees * M_PI / 180.0;
}

// Hue angle from 0 up to 360: b = -1 with a = 0 gives -90, returned as 270. A pure grey has no hue
// and gets 0, which the mean hue in ciede2000 relies on.
double hueDegrees(double b, double a) {
    if (a == 0.0 && b == 0.0) return 0.0;
    double h = std::atan2(b, a) * 180.0 / M_PI;
    return h < 0.0 ? h + 360.0 : h;
}

// CIEDE2000 colour difference (kL = kC = kH = 1).
double ciede2000(const Lab& p, const Lab& q) {
    double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
    // Stretches the a axis by up to half for near-greys and hardly at all for vivid colours. Two
    // greys are harmless: the 25^7 term keeps the divisor above zero.
    double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7.0))));
    double a1 = (1.0 + g) * p.a, a2 = (1.0 + g) * q.a;
    double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    double h1 = hueDegrees(p.b, a1), h2 = hueDegrees(q.b, a2);

    double dL = q.L - p.L, dC = c2p - c1p, dh = 0.0;
    if (c1p * c2p != 0.0) {
        dh = h2 - h1;
        // Takes the short way round the circle: hues 350 and 10 differ by -340, which becomes 20.
        if (dh > 180.0) dh -= 360.0;
        if (dh < -180.0) dh += 360.0;
    }
    // Turns the angle into a length scaled by both chromas, so a hue gap between near-greys counts
    // for little.
    double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(radians(dh / 2.0));

    double lMean = (p.L + q.L) / 2.0, cMean = (c1p + c2p) / 2.0, hMean = h1 + h2;
    // With a grey in the pair the sum stays as it is: the grey adds 0, leaving the other colour's
    // hue. Otherwise the mean must lie on the shorter arc: 350 and 10 give 0, where a plain
    // average would give 180, the opposite hue.
    if (c1p * c2p != 0.0) {
        if (std::abs(h1 - h2) <= 180.0)
            hMean = (h1 + h2) / 2.0;
        else
            hMean = (h1 + h2 < 360.0) ? (h1 + h2 + 360.0) / 2.0 : (h1 + h2 - 360.0) / 2.0;
    }
    double t = 1.0 - 0.17 * std::cos(radians(hMean - 30.0)) + 0.24 * std::cos(radians(2 * hMean)) +
               0.32 * std::cos(radians(3 * hMean + 6.0)) -
               0.20 * std::cos(radians(4 * hMean - 63.0));
    // Peaks at 30 degrees for a mean hue of 275, in the blues, and fades quickly on both sides, so
    // the rotation term rT matters only around there.
    double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
    double cMeanP7 = std::pow(cMean, 7.0);
    double rC = 2.0 * std::sqrt(cMeanP7 / (cMeanP7 + std::pow(25.0, 7.0)));
    double l50 = (lMean - 50.0) * (lMean - 50.0);
    double sL = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    double sC = 1.0 + 0.045 * cMean;
    double sH = 1.0 + 0.015 * cMean * t;
    double rT = -std::sin(radians(2.0 * dTheta)) * rC;
    double l = dL / sL, c = dC / sC, h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

// Colour-vision deficiency at full severity (Machado, Oliveira and Fernandes 2009), applied to
// linear RGB.
const Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                          {0.114503, 0.786281, 0.099216},
                          {-0.003882, -0.048116, 1.051998}}};
// Each row of both matrices sums to 1 within rounding, so greys pass through unchanged and only
// coloured faces shift.
const Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                            {0.280085, 0.672501, 0.047413},
                            {-0.011820, 0.042940, 0.968881}}};

// Takes and returns encoded sRGB, so the result can go straight to toLab, which decodes it again.
Rgb seenWith(const Matrix& m, const Rgb& srgb) {
    Rgb lin{toLinear(srgb[0]), toLinear(srgb[1]), toLinear(srgb[2])};
    Rgb out{};
    for (int i = 0; i < 3; ++i)
        out[i] = toSrgb(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2]);
    return out;
}

// Published CIEDE2000 pairs (Sharma, Wu and Dalal 2005): the metric the palette is held to is
// the real one.
TEST(Palette, ColourDifferenceMatchesPublishedPairs) {
    struct Case {
        Lab p, q;
        double expected;
    };
    const Case cases[] = {
        {.p = {50.0, 2.6772, -79.7751}, .q = {50.0, 0.0, -82.7485}, .expected = 2.0425},
        {.p = {50.0, 0.0, 0.0}, .q = {50.0, -1.0, 2.0}, .expected = 2.3669},
        {.p = {50.0, 2.5, 0.0}, .q = {73.0, 25.0, -18.0}, .expected = 27.1492},
        {.p = {60.2574, -34.0099, 36.2677}, .q = {60.4626, -34.1751, 39.4387}, .expected = 1.2644},
        {.p = {2.0776, 0.0795, -1.1350}, .q = {0.9033, -0.0636, -0.5514}, .expected = 0.9082},
    };
    for (const Case& c : cases) {
        // Both orders are checked because swapping the colours flips the signs of dC and dH
        // together, leaving their product and the distance unchanged. The first pair is blue
        // enough to exercise the rotation term, the second has a grey and takes the zero-chroma
        // path.
        EXPECT_NEAR(ciede2000(c.p, c.q), c.expected, 1e-4);
        EXPECT_NEAR(ciede2000(c.q, c.p), c.expected, 1e-4);
    }
    // The 4.5:1 threshold sits between these well-known pairs.
    EXPECT_NEAR(contrastRatio(Color(1.0f), Color(0.0f, 0.0f, 0.0f, 1.0f)), 21.0, 1e-4);
    EXPECT_NEAR(contrastRatio(Color(1.0f), Color(118 / 255.0f, 118 / 255.0f, 118 / 255.0f, 1.0f)),
                4.54, 0.01);
}

TEST(Palette, CoversEveryNumberTheBoardCanHold) {
    const GameData& d = GameData::shipped();
    int highest = kEndlessFinish;
    for (const auto& level : d.levelTable) highest = std::max(highest, level.Target);
    // The table is indexed by block number, so its size must exceed the highest one: number 15
    // needs at least 16 entries.
    EXPECT_GT(static_cast<int>(d.colors->NumbersColor.size()), highest);
}

TEST(Palette, NumbersThatShareABoardStandApartInEveryVision) {
    const auto& colors = GameData::shipped().colors->NumbersColor;
    struct Vision {
        const char* name;
        const Matrix* deficiency;
        double neighbours, others;  // the least distance of numbers 1 apart, and of 2 to 7 apart
    };
    const Vision visions[] = {
        {.name = "normal vision",
         .deficiency = nullptr,
         .neighbours = kMinNeighbourDistance,
         .others = kMinDistance},
        {.name = "protan vision",
         .deficiency = &kProtanopia,
         .neighbours = kMinNeighbourColourBlindDistance,
         .others = kMinColourBlindDistance},
        {.name = "deutan vision",
         .deficiency = &kDeuteranopia,
         .neighbours = kMinNeighbourColourBlindDistance,
         .others = kMinColourBlindDistance},
    };
    for (const Vision& v : visions)
        for (std::size_t n = 1; n < colors.size(); ++n)
            for (std::size_t m = n + 1; m < colors.size() && m - n <= kSharesABoard; ++m) {
                // Each pair is visited once, with m above n, and entry 0 is skipped. For n = 1, m
                // runs from 2 to 8, and only m = 2 is held to the neighbour floor.
                Rgb a = rgbOf(colors[n]), b = rgbOf(colors[m]);
                if (v.deficiency) a = seenWith(*v.deficiency, a), b = seenWith(*v.deficiency, b);
                EXPECT_GE(ciede2000(toLab(a), toLab(b)), m - n == 1 ? v.neighbours : v.others)
                    << "blocks " << n << " and " << m << " in " << v.name;
            }
}

TEST(Palette, EveryLabelReadsOnItsFace) {
    const ColorScriptable& table = *GameData::shipped().colors;
    for (std::size_t n = 1; n < table.NumbersColor.size(); ++n) {
        Color face = table.NumbersColor[n];
        EXPECT_GE(contrastRatio(face, table.labelOn(face)), kMinLabelContrast) << "block " << n;
    }
}

// Compares with the table's own two label colours, so the test checks the choice between them: a
// pale yellow face takes the dark digits, a deep purple one the light digits.
TEST(Palette, LabelTakesTheDigitsThatStandOutMore) {
    ColorScriptable table;
    EXPECT_EQ(table.labelOn(Color(1.0f, 0.9f, 0.4f, 1.0f)), table.darkLabel);
    EXPECT_EQ(table.labelOn(Color(0.3f, 0.1f, 0.5f, 1.0f)), table.lightLabel);
}

}  // namespace
}  // namespace zel
