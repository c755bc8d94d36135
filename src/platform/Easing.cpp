/*
 * Computes eased progress from a curve and a time, and converts between curves and their names.
 * ease() clamps the time once and picks the formula, so the helpers above it rely on getting 0..1
 * and do not check it again. In-out curves join two half-size pieces that meet at 0.5. A new
 * easing needs an enum value, a case in ease() and a row in the name table.
 */
#include "Easing.h"

#include <array>
#include <cmath>
#include <numbers>

namespace zel {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// Multiplied by 10t, this gives a sine period of 0.3 in t; the in-out constant, multiplied by 20t,
// gives 0.225.
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

float inPower(float t, int power) {
    return std::pow(t, static_cast<float>(power));
}

float outPower(float t, int power) {
    return 1.0f - std::pow(1.0f - t, static_cast<float>(power));
}

// The factor 2^(p-1) makes the first half end at exactly 0.5, where the second begins. With power
// 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
float inOutPower(float t, int power) {
    float p = static_cast<float>(power);
    if (t < 0.5f) return std::pow(2.0f, p - 1.0f) * std::pow(t, p);
    return 1.0f - std::pow(-2.0f * t + 2.0f, p) / 2.0f;
}

// Four parabolas of the same steepness, each touching 1 where it meets the next. n is d squared,
// so the first reaches 1 at t = 1/d. Later pieces shift t to the middle of their arc and add its
// lowest height: t = 0.5 becomes about -0.045, giving 0.0156 + 0.75 = 0.7656.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float inExpo(float t) {
    // The power alone would give 2^-10, about 0.001, at t = 0; the test makes the start exactly 0.
    // outExpo needs the same at its end.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
}

float outExpo(float t) {
    return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}

float inOutExpo(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (t < 0.5f) return std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f;
    return (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
}

// Needs t within 0..1, or a square root would get a negative number. At t = 0.5 the root is 0 in
// both halves, so both give 0.5.
float inOutCirc(float t) {
    if (t < 0.5f) return (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f;
    float u = -2.0f * t + 2.0f;
    return (std::sqrt(1.0f - u * u) + 1.0f) / 2.0f;
}

float inBack(float t) {
    return (kBack + 1.0f) * t * t * t - kBack * t * t;
}

float outBack(float t) {
    // u runs from -1 to 0, which makes this inBack turned about: 1 - inBack(1 - t).
    float u = t - 1.0f;
    return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
}

float inOutBack(float t) {
    if (t < 0.5f) {
        float u = 2.0f * t;
        return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
    }
    float u = 2.0f * t - 2.0f;
    return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
}

float inElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // The phase puts the sine at -1 when t = 1, so the swing grows to exactly 1 there.
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElastic);
}

float outElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
}

float inOutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // Both halves share this wave: at t = 0.5 it is -1 and both powers are 1, so each half gives
    // 0.5.
    float wave = std::sin((20.0f * t - 11.125f) * kElasticInOut);
    if (t < 0.5f) return -(std::pow(2.0f, 20.0f * t - 10.0f) * wave) / 2.0f;
    return std::pow(2.0f, -20.0f * t + 10.0f) * wave / 2.0f + 1.0f;
}

struct NamedEase {
    std::string_view name;
    Ease ease;
};

// Serves lookups in both directions. The size is written out, so a row added without raising it
// does not compile.
constexpr std::array<NamedEase, 32> kNames{{
    {"Unset", Ease::Unset},
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},
    {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},
    {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},
    {"InOutCirc", Ease::InOutCirc},
    {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},
    {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic},
    {"InBounce", Ease::InBounce},
    {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
}};

}  // namespace

float ease(Ease ease, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return inOutPower(t, 2);
        case Ease::InCubic:
            return inPower(t, 3);
        case Ease::OutCubic:
            return outPower(t, 3);
        case Ease::InOutCubic:
            return inOutPower(t, 3);
        case Ease::InQuart:
            return inPower(t, 4);
        case Ease::OutQuart:
            return outPower(t, 4);
        case Ease::InOutQuart:
            return inOutPower(t, 4);
        case Ease::InQuint:
            return inPower(t, 5);
        case Ease::OutQuint:
            return outPower(t, 5);
        case Ease::InOutQuint:
            return inOutPower(t, 5);
        case Ease::InExpo:
            return inExpo(t);
        case Ease::OutExpo:
            return outExpo(t);
        case Ease::InOutExpo:
            return inOutExpo(t);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return inOutCirc(t);
        case Ease::InBack:
            return inBack(t);
        case Ease::OutBack:
            return outBack(t);
        case Ease::InOutBack:
            return inOutBack(t);
        case Ease::InElastic:
            return inElastic(t);
        case Ease::OutElastic:
            return outElastic(t);
        case Ease::InOutElastic:
            return inOutElastic(t);
        case Ease::InBounce:
            // Mirrors OutBounce in time and value, so the small bounces come first.
            return 1.0f - outBounce(1.0f - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            // Each half runs a whole bounce at double speed: t = 0.25 gives (1 - outBounce(0.5)) /
            // 2, about 0.117.
            return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached just for a value that is no enumerator, which then acts as Linear.
    return t;
}

std::optional<Ease> easeFromName(std::string_view name) {
    // The match is exact, case included: "outquad" finds nothing.
    for (const auto& entry : kNames)
        if (entry.name == name && entry.ease != Ease::Unset) return entry.ease;
    return std::nullopt;
}

std::string_view easeName(Ease ease) {
    for (const auto& entry : kNames)
        if (entry.ease == ease) return entry.name;
    return "Unset";
}

}  // namespace zel
