// Keyframed curves: Hermite segments, clamping outside the keys, and reading authored keys.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/Curve.h"

namespace zel {
namespace {

// The merge descent shape of the shipped scene values: a rise past 1, then settling on 1.
Curve overshootCurve() {
    // Each key is time, value, arriving tangent, leaving tangent. The middle key arrives at slope
    // 2.2 and leaves flat, so the slope breaks at 0.7 and the two segments need different
    // tangents.
    return Curve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.7f, 1.04f, 2.2f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
}

TEST(Curve, HermiteBetweenKeysMatchesHandComputation) {
    struct Case {
        const char* what;
        Curve curve;
        float t;
        float expected;
    };
    const Case cases[] = {
        // Flat tangents: h00 = h01 = 0.5 at the middle.
        {.what = "flat middle",
         .curve = Curve({{0, 0, 0, 0}, {2, 1, 0, 0}}),
         .t = 1.0f,
         .expected = 0.5f},
        // s = 0.25 over a 2 s segment: 0.140625 * 2 * 2 + 0.15625 * 1 - 0.046875 * 2 * -1.
        {.what = "tangents scaled by the interval",
         .curve = Curve({{0, 0, 0, 2}, {2, 1, -1, 0}}),
         .t = 0.5f,
         .expected = 0.8125f},
        // First segment, s = 0.5: 0.5 * 1.04 - 0.125 * 0.7 * 2.2.
        {.what = "first of three", .curve = overshootCurve(), .t = 0.35f, .expected = 0.3275f},
        // Second segment, s = 0.5, flat tangents: the mean of 1.04 and 1.
        {.what = "second of three", .curve = overshootCurve(), .t = 0.85f, .expected = 1.02f},
        {.what = "on a key", .curve = overshootCurve(), .t = 0.7f, .expected = 1.04f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The result comes out of several float products, so it is compared within 1e-5 rather
        // than exactly.
        EXPECT_NEAR(c.curve.evaluate(c.t), c.expected, 1e-5f);
    }
}

TEST(Curve, HoldsItsEndValuesOutsideTheKeys) {
    Curve c = overshootCurve();
    EXPECT_FLOAT_EQ(c.evaluate(-3.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.evaluate(1.0f), 1.0f);
    // Past the last key the value is held, neither extrapolated nor wrapped round.
    EXPECT_FLOAT_EQ(c.evaluate(7.0f), 1.0f);

    // A curve without keys evaluates to 0 instead of throwing.
    EXPECT_FLOAT_EQ(Curve().evaluate(0.5f), 0.0f);
    Curve single({{0.5f, 3.0f, 1.0f, 1.0f}});
    // With one key there is no segment, so its tangents of 1 must play no part: following them to
    // t = 2 would give 4.5 instead of 3.
    for (float t : {-1.0f, 0.5f, 2.0f}) EXPECT_FLOAT_EQ(single.evaluate(t), 3.0f);
}

TEST(Curve, LinearIsAStraightLineBetweenItsEnds) {
    // The arguments are start time, start value, end time, end value, so the slope is 10 / 2 = 5
    // and t = 1.5 gives 10 + 0.5 * 5 = 12.5. The off-centre samples matter: flat tangents would
    // also give 15 at the middle, but 11.5625 at t = 1.5.
    Curve c = Curve::linear(1.0f, 10.0f, 3.0f, 20.0f);
    EXPECT_NEAR(c.evaluate(1.5f), 12.5f, 1e-5f);
    EXPECT_NEAR(c.evaluate(2.0f), 15.0f, 1e-5f);
    EXPECT_NEAR(c.evaluate(2.9f), 19.5f, 1e-5f);
    EXPECT_FLOAT_EQ(c.evaluate(0.0f), 10.0f);
    EXPECT_FLOAT_EQ(c.evaluate(5.0f), 20.0f);
}

TEST(Curve, KeysOutOfOrderAreRefused) {
    // Equal times are refused as well as reversed ones, since a segment of zero length leaves no
    // interval to divide by when finding s.
    EXPECT_THROW(Curve({{1, 0, 0, 0}, {1, 1, 0, 0}}), std::invalid_argument);
    Curve c({{0, 0, 0, 0}});
    // A key can only be added after the last one; addKey does not sort it into place.
    EXPECT_THROW(c.addKey({-1, 0, 0, 0}), std::invalid_argument);
}

TEST(Curve, ReadsAuthoredKeysWithOptionalTangents) {
    auto json =
        nlohmann::json::parse(R"([{"t": 0, "v": 0, "out": 2}, {"t": 2, "v": 1, "in": -1}])");
    Curve c = Curve::fromJson(json, "game.json: MergeFallCurve");
    ASSERT_EQ(c.keys().size(), 2u);
    // A tangent left out of the JSON reads as 0.
    EXPECT_FLOAT_EQ(c.keys()[0].inTangent, 0.0f);
    EXPECT_FLOAT_EQ(c.keys()[1].outTangent, 0.0f);
    // These are the keys of the "tangents scaled by the interval" case, so the same 0.8125 shows
    // that "in" and "out" reach the right sides of their keys.
    EXPECT_NEAR(c.evaluate(0.5f), 0.8125f, 1e-5f);

    // ordered_json is a different type from json, and fromJson has to take both.
    auto ordered = nlohmann::ordered_json::parse(R"([{"t": 0, "v": 4}])");
    EXPECT_FLOAT_EQ(Curve::fromJson(ordered, "levels.json").evaluate(9.0f), 4.0f);
}

TEST(Curve, BadAuthoredKeysNameWhereAndTheField) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // An absent tangent is allowed but an explicit null is not. 1e300 parses as a finite double
    // and only overflows when narrowed to float.
    const Case cases[] = {
        {.json = R"({"t": 0, "v": 0})", .mentions = "array of keys"},
        {.json = R"([{"t": 0, "v": 0}, 3])", .mentions = "key 1 is not an object"},
        {.json = R"([{"v": 0}])", .mentions = "key 0 field \"t\" is missing"},
        {.json = R"([{"t": 0}])", .mentions = "key 0 field \"v\" is missing"},
        {.json = R"([{"t": 0, "v": "high"}])", .mentions = "key 0 field \"v\" is not a number"},
        {.json = R"([{"t": 0, "v": 0, "in": null}])",
         .mentions = "key 0 field \"in\" is not a number"},
        {.json = R"([{"t": 0, "v": 0, "out": 1e300}])",
         .mentions = "key 0 field \"out\" is not a finite number"},
        {.json = R"([{"t": 0.5, "v": 0}, {"t": 0.5, "v": 1}])",
         .mentions = "key 1 field \"t\" must be later"},
        {.json = R"([{"t": 1, "v": 0}, {"t": 0, "v": 1}])",
         .mentions = "key 1 field \"t\" must be later"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            // The second argument is only a label for messages. Bad key order must surface here as
            // a runtime_error: the std::invalid_argument that the constructor throws is a
            // logic_error and would slip past the catch below. A JSON syntax error would slip past
            // it too.
            Curve::fromJson(nlohmann::json::parse(c.json), "game.json: shakeCurve");
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("game.json: shakeCurve"), std::string::npos) << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace zel
