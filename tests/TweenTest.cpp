// Tweens driven by the real engine loop at 1/120 s a frame: every kind, delays, loops, time
// scales, restart, rewind, kill, callbacks, the default easing and dead targets; and the
// tween-animation component.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/Tween.h"
#include "platform/TweenAnimation.h"
#include "support/Harness.h"

namespace zel {
namespace {

// The tolerance for values part way through a tween. End values are mostly held to 1e-6, as a
// finished tween should land on its end and not just near it.
constexpr float kNear = 1e-4f;

// Rounds instead of truncating, since a product such as 0.7 * 120 may come out a hair below the
// whole number, and cutting it off would run one frame too few.
int framesFor(double seconds) {
    return static_cast<int>(std::lround(seconds * 120.0));
}

// Degrees between two rotations.
float degreesBetween(Quat a, Quat b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The cap at 1
    // keeps rounding from pushing acos out of its domain, and the factor of 2 is there because the
    // dot product is the cosine of half the angle. One float step below 1 already reads as about
    // 0.04 degrees, which the callers' tolerance of 0.05 leaves room for.
    float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

void expectVec3Near(Vec3 actual, Vec3 expected, float tolerance = kNear) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TweenTest : public ::testing::Test {
  protected:
    // Must stay the first member: the two references below are initialised from it, in the order
    // of declaration.
    test::Harness h;
    GameObject& object = h.scene().createObject("target");
    Transform& target = object.transform();
    TweenManager& tweens() { return h.engine().tweens(); }
    // Runs the engine up to an absolute time since the test began.
    void runTo(double seconds) {
        // Runs only the frames still missing, so rounding doesn't add up over several calls. Times
        // must not go backwards within a test, as that would ask for a negative number of frames.
        h.frames(framesFor(seconds) - static_cast<int>(h.engine().time().frameCount()));
    }
};

// A float tween of 0 to 1 over 1 s whose value lands in `value`.
TweenRef floatTween(float& value, float duration = 1.0f) {
    // The null owner ties the tween to no object, so it runs until it ends or is killed. The
    // setter writes through a reference, so `value` has to outlive the tween.
    return tween::floatTo(nullptr, 0.0f, 1.0f, duration, [&value](float v) { value = v; });
}

// ---- kinds ----

TEST_F(TweenTest, EachKindMovesItsValueFromStartToEnd) {
    // Every kind is reduced to the same steps: set a start, begin the tween, read the value as a
    // Vec3. Colours lose their alpha in that reading, and a single float sits in x with zeros
    // beside it, which lets one loop check them all.
    struct Case {
        const char* kind;
        std::function<void(Transform&, Color&)> setStart;
        std::function<TweenRef(Transform&, Color&)> start;
        std::function<Vec3(Transform&, Color&)> read;
        Vec3 begin, end;
    };
    const Case cases[] = {
        {.kind = "localMove",
         .setStart =
             [](Transform& t, Color&) {
                 t.setLocalPosition({1, 2, 3});
             },
         .start =
             [](Transform& t, Color&) {
                 return tween::localMove(t, {3, 6, -1}, 1.0f);
             },
         .read = [](Transform& t, Color&) { return t.localPosition(); },
         .begin = {1, 2, 3},
         .end = {3, 6, -1}},
        {.kind = "move",
         .setStart =
             [](Transform& t, Color&) {
                 t.setPosition({0, 0, 0});
             },
         .start =
             [](Transform& t, Color&) {
                 return tween::move(t, {4, 0, 2}, 1.0f);
             },
         .read = [](Transform& t, Color&) { return t.position(); },
         .begin = {0, 0, 0},
         .end = {4, 0, 2}},
        {.kind = "scale",
         .setStart =
             [](Transform& t, Color&) {
                 t.setLocalScale({1, 1, 1});
             },
         .start =
             [](Transform& t, Color&) {
                 return tween::scale(t, {1.2f, 0.75f, 1.3f}, 1.0f);
             },
         .read = [](Transform& t, Color&) { return t.localScale(); },
         .begin = {1, 1, 1},
         .end = {1.2f, 0.75f, 1.3f}},
        {.kind = "colorTo",
         .setStart =
             [](Transform&, Color& c) {
                 c = {1, 0, 0.2f, 1};
             },
         .start =
             [](Transform& t, Color& c) {
                 return tween::colorTo(
                     Handle<Object>(t.gameObject()), [&c] { return c; }, [&c](Color v) { c = v; },
                     {0.5f, 0.5f, 0.5f, 1}, 1.0f);
             },
         .read = [](Transform&, Color& c) { return Vec3(c); },
         .begin = {1, 0, 0.2f},
         .end = {0.5f, 0.5f, 0.5f}},
        {.kind = "floatTo",
         .setStart = [](Transform&, Color& c) { c = Color(0.0f); },
         .start =
             [](Transform& t, Color& c) {
                 return tween::floatTo(Handle<Object>(t.gameObject()), 2.0f, -2.0f, 1.0f,
                                       [&c](float v) { c.x = v; });
             },
         .read = [](Transform&, Color& c) { return Vec3(c.x, 0, 0); },
         .begin = {2, 0, 0},
         .end = {-2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Color color(0.0f);
        c.setStart(target, color);
        int completions = 0;
        TweenRef t =
            c.start(target, color).setEase(Ease::Linear).onComplete([&] { ++completions; });
        // A tween of 1 s takes 120 frames. After 60 the linear value is half way, after 119 the
        // tween is still active, and the 120th frame must end it and call the completion. An error
        // of one frame either way fails.
        h.frames(60);
        expectVec3Near(c.read(target, color), (c.begin + c.end) * 0.5f);
        h.frames(59);
        EXPECT_TRUE(t.isActive());
        h.frames(1);
        EXPECT_FALSE(t.isActive());
        EXPECT_EQ(completions, 1);
        expectVec3Near(c.read(target, color), c.end, 1e-6f);
    }
}

// The end is given in world space while the parent is offset by 10 and scaled by 2. The local end
// is therefore (20 - 10) / 2 = 5 in x and 4 / 2 = 2 in y.
TEST_F(TweenTest, MoveReachesTheWorldPositionUnderAScaledParent) {
    auto& parent = h.scene().createObject("parent");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    target.setParent(&parent.transform(), false);
    tween::move(target, {20, 4, 0}, 0.5f);
    h.seconds(0.5);
    expectVec3Near(target.position(), {20, 4, 0});
    expectVec3Near(target.localPosition(), {5, 2, 0});
}

TEST(Tweens, JumpHopsAboveTheStraightPathAndLandsOnTheEnd) {
    // The height above the path is 2 * sin(pi * p), with p the progress within the current hop.
    // One jump at a quarter gives about 1.414, where a parabola would give 1.5. With two jumps a
    // quarter of the time is the top of the first hop, and half the time is the landing between
    // them.
    struct Case {
        int jumps;
        double at;
        Vec3 expected;
    };
    // Linear path from (0, 1, 0) to (4, 1, 0), hops of height 2.
    const Case cases[] = {
        {.jumps = 1, .at = 0.25, .expected = {1, 1 + 2 * std::sin(3.14159265f / 4), 0}},
        {.jumps = 1, .at = 0.5, .expected = {2, 3, 0}},
        {.jumps = 2, .at = 0.25, .expected = {1, 3, 0}},
        {.jumps = 2, .at = 0.5, .expected = {2, 1, 0}},
        {.jumps = 2, .at = 1.0, .expected = {4, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.jumps) + " jumps at " + std::to_string(c.at));
        test::Harness local;
        Transform& t = local.scene().createObject("coin").transform();
        t.setPosition({0, 1, 0});
        tween::jump(t, {4, 1, 0}, 2.0f, c.jumps, 1.0f).setEase(Ease::Linear);
        local.seconds(c.at);
        expectVec3Near(t.position(), c.expected);
    }
}

TEST_F(TweenTest, FastRotationTakesTheShortWayAndBeyond360TurnsTheEulerAngles) {
    // 350 to 10 degrees: the short way passes through 0, not 180.
    target.setLocalEulerAngles({0, 350, 0});
    tween::localRotate(target, Vec3(0, 10, 0), 1.0f).setEase(Ease::Linear);
    h.seconds(0.5);
    EXPECT_NEAR(degreesBetween(target.localRotation(), kIdentityRotation), 0.0f, 0.05f);
    h.seconds(0.5);
    EXPECT_NEAR(degreesBetween(target.localRotation(), eulerDegrees({0, 10, 0})), 0.0f, 0.05f);

    // Two whole turns: the Euler angle itself is interpolated.
    target.setLocalRotation(kIdentityRotation);
    // The short way from 0 to 720 degrees would be no movement at all, so this mode has to
    // interpolate the angle itself. At 0.125 s it stands at 90 and at 0.375 s at 270, and after 1
    // s it is back where it began.
    tween::localRotate(target, Vec3(0, 720, 0), 1.0f, RotateMode::FastBeyond360)
        .setEase(Ease::Linear);
    h.seconds(0.125);
    EXPECT_NEAR(degreesBetween(target.localRotation(), eulerDegrees({0, 90, 0})), 0.0f, 0.05f);
    h.seconds(0.25);
    EXPECT_NEAR(degreesBetween(target.localRotation(), eulerDegrees({0, 270, 0})), 0.0f, 0.05f);
    h.seconds(0.625);
    EXPECT_NEAR(degreesBetween(target.localRotation(), kIdentityRotation), 0.0f, 0.05f);

    // To a quaternion.
    Quat end = glm::angleAxis(glm::radians(60.0f), glm::normalize(Vec3(1, 1, 0)));
    // Starts from the identity, where the two whole turns left the target, so half way through it
    // is 30 of the 60 degrees from there.
    tween::localRotate(target, end, 0.5f).setEase(Ease::Linear);
    h.seconds(0.25);
    EXPECT_NEAR(degreesBetween(target.localRotation(), kIdentityRotation), 30.0f, 0.05f);
    h.seconds(0.25);
    EXPECT_NEAR(degreesBetween(target.localRotation(), end), 0.0f, 0.05f);
}

TEST_F(TweenTest, IncrementalSpinCarriesOnIntoAFullTurn) {
    // Half a turn in 0.3 s, twice, each loop adding another half turn.
    tween::localRotate(target, Vec3(0, 180, 0), 0.3f)
        .setEase(Ease::Linear)
        .setLoops(2, LoopType::Incremental);
    runTo(0.15);
    // Kept for comparison because degreesBetween never exceeds 180: measured from the identity, 90
    // and 270 degrees both read as 90. Against this quarter turn, 270 reads as 180 and a mere
    // repeat of the first loop as 0.
    Quat quarter = target.localRotation();
    EXPECT_NEAR(degreesBetween(quarter, kIdentityRotation), 90.0f, 0.05f);
    runTo(0.3);
    EXPECT_NEAR(degreesBetween(target.localRotation(), kIdentityRotation), 180.0f, 0.05f);
    runTo(0.45);
    // Three quarters of the way round, not back at the first quarter.
    EXPECT_NEAR(degreesBetween(target.localRotation(), quarter), 180.0f, 0.05f);
    EXPECT_NEAR(std::abs(target.forward().y), 0.0f, 1e-5f);  // still about the vertical axis
    runTo(0.6);
    EXPECT_NEAR(degreesBetween(target.localRotation(), kIdentityRotation), 0.0f, 0.05f);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

// Scales seen at every frame of the shuffle shake: 0.2 s, three loops restarting.
std::vector<Vec3> shakeSamples(std::uint32_t seed) {
    // A harness of its own per call, so that the random numbers begin afresh from the seed and two
    // runs can be compared.
    test::Harness local(seed);
    Transform& t = local.scene().createObject("block").transform();
    t.setLocalScale({1.0619f, 1.0619f, 1.0619f});
    tween::shakeScale(t, 0.2f, {0.1f, 0.2f, 0.1f}, 6, 20.0f)
        .setEase(Ease::Linear)
        .setLoops(3, LoopType::Restart);
    std::vector<Vec3> samples;
    // Covers 84 frames: three loops of 24 make 72, and 12 more show that the scale rests
    // afterwards. Sample i is taken after frame i + 1, so the end of the first loop is at index
    // 23.
    for (int i = 0; i < framesFor(0.7); ++i) {
        local.frames(1);
        samples.push_back(t.localScale());
    }
    return samples;
}

TEST(Tweens, ShakeScaleStaysWithinItsStrengthAndEndsAtTheStartScale) {
    const Vec3 rest(1.0619f);
    std::vector<Vec3> samples = shakeSamples(7);
    // The upper limits would also hold for a shake that never moved. The largest offset in y has
    // to pass 0.1, half its strength, to rule that out.
    float largest = 0.0f;
    for (const Vec3& s : samples) {
        Vec3 offset = glm::abs(s - rest);
        EXPECT_LE(offset.x, 0.1f + 1e-5f);
        EXPECT_LE(offset.y, 0.2f + 1e-5f);
        EXPECT_LE(offset.z, 0.1f + 1e-5f);
        largest = std::max(largest, offset.y);
    }
    EXPECT_GT(largest, 0.1f);  // it really shakes
    // Back at rest at the end of each loop and after the last.
    expectVec3Near(samples[framesFor(0.2) - 1], rest, 1e-5f);
    expectVec3Near(samples[framesFor(0.6) - 1], rest, 1e-6f);
    expectVec3Near(samples.back(), rest, 1e-6f);
    // The same seed gives the same shake.
    std::vector<Vec3> again = shakeSamples(7);
    // A tolerance of 0 asks for equal values, as the same seed and the same frames should repeat
    // every step of the arithmetic.
    for (std::size_t i = 0; i < samples.size(); ++i) expectVec3Near(again[i], samples[i], 0.0f);
}

TEST_F(TweenTest, TimerRunsLinearlyAndCompletesAfterItsDuration) {
    int done = 0;
    TweenRef t = tween::timer(Handle<Object>(object), 0.5f).onComplete([&] { ++done; });
    h.frames(59);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(t.isActive());
    h.frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTest, FadeChangesOnlyTheAlphaLeavingTheColourAsItIs) {
    Color c{1, 0, 0, 1};
    // The getter and setter pass whole colours, so the fade has to take the current colour at each
    // step and replace only its alpha. If it wrote back the colour it saw at the start, the red of
    // 0.2 and green of 0.9 set half way would be lost.
    tween::fadeTo(
        Handle<Object>(object), [&] { return c; }, [&](Color v) { c = v; }, 0.0f, 1.0f)
        .setEase(Ease::Linear);
    h.seconds(0.5);
    EXPECT_NEAR(c.a, 0.5f, kNear);
    c.r = 0.2f;  // someone else recolours the image meanwhile
    c.g = 0.9f;
    h.seconds(0.5);
    EXPECT_NEAR(c.a, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(c.r, 0.2f);
    EXPECT_FLOAT_EQ(c.g, 0.9f);
}

// ---- delay and start values ----

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheTweenStarts) {
    target.setLocalPosition({0, 0, 0});
    int done = 0;
    // The start is read when the delay ends. By then y is 1, so half way, at 1.0 s, it is 1.5.
    // Reading it at creation, when y was 0, would give 1.0 there.
    tween::localMove(target, {0, 2, 0}, 1.0f).setDelay(0.5f).setEase(Ease::Linear).onComplete([&] {
        ++done;
    });
    runTo(0.25);
    EXPECT_EQ(target.localPosition(), Vec3(0, 0, 0));
    target.setLocalPosition({0, 1, 0});  // moved by something else during the delay
    runTo(0.5);
    expectVec3Near(target.localPosition(), {0, 1, 0});
    runTo(1.0);
    expectVec3Near(target.localPosition(), {0, 1.5f, 0});
    // One frame before the end: 0.5 s of delay and 1 s of movement make 1.5 s, so the completion
    // must not have come yet.
    runTo(1.5 - 1.0 / 120.0);
    EXPECT_EQ(done, 0);
    runTo(1.5);
    EXPECT_EQ(done, 1);
    expectVec3Near(target.localPosition(), {0, 2, 0}, 1e-6f);
}

TEST_F(TweenTest, AColourTweenStartedEveryFrameSettlesOnItsEndColour) {
    // Each frame starts another tween from the colour of the moment while the earlier ones still
    // run and write the same colour. They share one end, so the colour must settle there instead
    // of flickering between them.
    struct Greying : Component {
        Color color{0.9f, 0.2f, 0.1f, 1.0f};
        void update() override {
            tween::colorTo(
                Handle<Object>(gameObject()), [this] { return color; },
                [this](Color c) { color = c; }, {0.5f, 0.5f, 0.5f, 1.0f}, 1.0f);
        }
    };
    auto& block = object.addComponent<Greying>();
    h.seconds(0.5);
    // At half a second the colour must still be away from its end, which shows that it gets there
    // gradually.
    EXPECT_GT(glm::length(Vec3(block.color) - Vec3(0.5f)), 0.01f);
    h.seconds(3.0);
    expectVec3Near(Vec3(block.color), Vec3(0.5f), 1e-3f);
    // Each tween lives a second: the count stays at about a second of frames.
    EXPECT_LE(tweens().activeCount(), 121u);
}

// ---- loops ----

TEST(Tweens, LoopsRestartYoyoAndIncrementIncludingEndless) {
    // Times are counted from the start of the tween and must rise within a case, because the loop
    // runs only the frames between one sample and the next.
    struct Sample {
        double at;
        float value;
    };
    // A loop count of -1 repeats without end. For those cases `endsAt` is 0, which selects the
    // branch that expects no completion, and `finalValue` is not looked at.
    struct Case {
        const char* what;
        int loops;
        LoopType type;
        Ease ease;
        std::vector<Sample> samples;
        double endsAt;  // 0: never
        float finalValue;
    };
    // Whole seconds count the finished loops and the rest is the progress in the current one.
    // Restart at 2.5 gives 0.5, while incremental adds the two finished loops and gives 2.5. An
    // endless yoyo at 10.25 has ten loops behind it and runs forward, at 0.25, and at 11.25 it is
    // on its way back, at 0.75.
    const Case cases[] = {
        {.what = "restart x3",
         .loops = 3,
         .type = LoopType::Restart,
         .ease = Ease::Linear,
         .samples = {{0.25, 0.25f}, {1.25, 0.25f}, {2.5, 0.5f}},
         .endsAt = 3.0,
         .finalValue = 1.0f},
        {.what = "yoyo x2",
         .loops = 2,
         .type = LoopType::Yoyo,
         .ease = Ease::Linear,
         .samples = {{0.25, 0.25f}, {1.25, 0.75f}, {1.75, 0.25f}},
         .endsAt = 2.0,
         .finalValue = 0.0f},
        // Going back plays the easing backwards in time: InQuad at 0.75.
        {.what = "yoyo eased",
         .loops = 2,
         .type = LoopType::Yoyo,
         .ease = Ease::InQuad,
         .samples = {{0.5, 0.25f}, {1.25, 0.5625f}},
         .endsAt = 2.0,
         .finalValue = 0.0f},
        {.what = "incremental x3",
         .loops = 3,
         .type = LoopType::Incremental,
         .ease = Ease::Linear,
         .samples = {{1.25, 1.25f}, {2.5, 2.5f}},
         .endsAt = 3.0,
         .finalValue = 3.0f},
        {.what = "endless yoyo",
         .loops = -1,
         .type = LoopType::Yoyo,
         .ease = Ease::Linear,
         .samples = {{10.25, 0.25f}, {11.25, 0.75f}},
         .endsAt = 0.0,
         .finalValue = 0.0f},
        {.what = "endless incremental",
         .loops = -1,
         .type = LoopType::Incremental,
         .ease = Ease::Linear,
         .samples = {{5.5, 5.5f}},
         .endsAt = 0.0,
         .finalValue = 0.0f},
        {.what = "endless restart",
         .loops = -1,
         .type = LoopType::Restart,
         .ease = Ease::Linear,
         .samples = {{7.75, 0.75f}},
         .endsAt = 0.0,
         .finalValue = 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness local;
        float value = -1.0f;
        int completions = 0;
        TweenRef t = floatTween(value).setEase(c.ease).setLoops(c.loops, c.type).onComplete([&] {
            ++completions;
        });
        int frame = 0;
        for (const Sample& s : c.samples) {
            local.frames(framesFor(s.at) - frame);
            frame = framesFor(s.at);
            EXPECT_NEAR(value, s.value, kNear) << "at " << s.at;
        }
        if (c.endsAt > 0) {
            // Stops one frame short of the end to show that the completion waits for the last loop
            // and is not called after each one. The 240 frames further down show that it isn't
            // repeated either.
            local.frames(framesFor(c.endsAt) - frame - 1);
            EXPECT_EQ(completions, 0);
            local.frames(1);
            EXPECT_EQ(completions, 1);
            EXPECT_FLOAT_EQ(value, c.finalValue);
            local.frames(240);
            EXPECT_EQ(completions, 1);
            EXPECT_FALSE(t.isActive());
        } else {
            // Five more seconds, enough for several loops, in which an endless tween must neither
            // stop nor report a completion.
            local.frames(600);
            EXPECT_TRUE(t.isActive());
            EXPECT_EQ(completions, 0);
        }
    }
}

TEST_F(TweenTest, WobbleLimitedToOneLoopAndRewoundStopsAtItsStart) {
    // The skill wobble: -5 to +5 degrees about the vertical axis, endless yoyo.
    target.setLocalEulerAngles({0, -5, 0});
    TweenRef wobble = tween::localRotate(target, Vec3(0, 5, 0), 0.2f)
                          .setEase(Ease::Linear)
                          .setLoops(-1, LoopType::Yoyo);
    auto yaw = [&] { return target.localEulerAngles().y; };
    runTo(0.1);
    EXPECT_NEAR(yaw(), 0.0f, 0.01f);
    runTo(0.2);
    EXPECT_NEAR(yaw(), 5.0f, 0.01f);
    runTo(0.3);
    EXPECT_NEAR(yaw(), 0.0f, 0.01f);
    // At 0.2 s a loop, 4.05 s is twenty loops and a quarter. An even number of finished loops
    // means it runs forward again, so the angle is -5 + 10 / 4 = -2.5.
    runTo(4.05);
    EXPECT_NEAR(yaw(), -2.5f, 0.01f);

    // By now the tween has done far more than one loop, so the new limit has to go together with
    // the rewind, which takes it back to the start. Rewinding also pauses it: it holds -5 degrees
    // and stays active, and so can be played again.
    wobble.setLoops(1);
    wobble.rewind();
    EXPECT_NEAR(yaw(), -5.0f, 0.01f);
    h.seconds(1.0);
    EXPECT_NEAR(yaw(), -5.0f, 0.01f);
    EXPECT_FALSE(wobble.isPlaying());
    EXPECT_TRUE(wobble.isActive());

    // Played again, it goes once from the start and ends.
    wobble.play();
    h.seconds(0.1);
    EXPECT_NEAR(yaw(), 0.0f, 0.01f);
    h.seconds(0.1);
    EXPECT_NEAR(yaw(), 5.0f, 0.01f);
    EXPECT_FALSE(wobble.isActive());
}

// ---- time scales ----

TEST_F(TweenTest, OwnTimeScaleGameTimeScaleAndUnscaledTweens) {
    float fast = 0, normal = 0, unscaled = 0;
    TweenRef lift = floatTween(fast).setEase(Ease::Linear);
    floatTween(normal).setEase(Ease::Linear);
    floatTween(unscaled).setEase(Ease::Linear).setUpdateUnscaled();
    h.frames(30);
    // Thirty frames have brought it to 0.25. Ten frames at three times the speed count as thirty,
    // giving 0.5, and twelve at normal speed give 0.6. What was covered before a change of speed
    // stays as it was, so the value never jumps.
    lift.setTimeScale(3.0f);  // a drag speeds the lift up
    EXPECT_FLOAT_EQ(lift.timeScale(), 3.0f);
    h.frames(10);
    EXPECT_NEAR(fast, 0.25f + 0.25f, kNear);
    lift.setTimeScale(1.0f);
    h.frames(12);
    EXPECT_NEAR(fast, 0.6f, kNear);
    EXPECT_NEAR(normal, 52 / 120.0f, kNear);

    // Time scale 0 stands game-time tweens still, but not one that ignores it.
    h.engine().time().setTimeScale(0.0f);
    h.frames(24);
    EXPECT_NEAR(fast, 0.6f, kNear);
    EXPECT_NEAR(normal, 52 / 120.0f, kNear);
    EXPECT_NEAR(unscaled, 76 / 120.0f, kNear);

    // A tween's own time scale of 0 also stands it still.
    h.engine().time().setTimeScale(1.0f);
    lift.setTimeScale(0.0f);
    h.frames(12);
    EXPECT_NEAR(fast, 0.6f, kNear);
    EXPECT_NEAR(normal, 64 / 120.0f, kNear);
}

TEST_F(TweenTest, DelayStandsStillAtTimeScaleZero) {
    float value = 0;
    floatTween(value).setDelay(0.1f).setEase(Ease::Linear);
    h.engine().time().setTimeScale(0.0f);
    // A full second of frames, ten times the delay, and still none of the delay is used up. The
    // 0.6 s afterwards therefore split into 0.1 s of waiting and 0.5 s of movement.
    h.seconds(1.0);
    EXPECT_EQ(value, 0.0f);
    h.engine().time().setTimeScale(1.0f);
    h.seconds(0.6);
    EXPECT_NEAR(value, 0.5f, kNear);
}

// ---- restart, rewind, kill ----

TEST_F(TweenTest, RestartGoesBackToTheStartAndPlaysAgainWithItsDelay) {
    target.setLocalScale({1, 1, 1});
    int done = 0;
    TweenRef t =
        tween::scale(target, {2, 2, 2}, 1.0f).setDelay(0.2f).setEase(Ease::Linear).onComplete([&] {
            ++done;
        });
    h.seconds(0.7);
    expectVec3Near(target.localScale(), {1.5f, 1.5f, 1.5f});
    // The scale has to be back at its start as soon as the call returns, with no frame in between,
    // and then waits through the 0.2 s delay a second time. The play that was cut off at half way
    // counts as no completion, so `done` ends at 1.
    t.restart();
    expectVec3Near(target.localScale(), {1, 1, 1});
    h.seconds(0.2);
    expectVec3Near(target.localScale(), {1, 1, 1});
    h.seconds(0.5);
    expectVec3Near(target.localScale(), {1.5f, 1.5f, 1.5f});
    h.seconds(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t.isActive());
    t.restart();  // gone: nothing happens
    h.frames(1);
    expectVec3Near(target.localScale(), {2, 2, 2});
}

TEST(Tweens, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
    // Every case is killed after 0.25 s. A plain kill leaves the linear value of 0.25. Completing
    // jumps to where all the loops would have ended: 3 for three incremental ones, and back at 0
    // for a yoyo pair. A tween still in its delay is completed as well.
    struct Case {
        const char* what;
        bool complete;
        int loops;
        LoopType type;
        float delay;
        float expected;
        int completions;
    };
    const Case cases[] = {
        {.what = "kill",
         .complete = false,
         .loops = 1,
         .type = LoopType::Restart,
         .delay = 0.0f,
         .expected = 0.25f,
         .completions = 0},
        {.what = "complete",
         .complete = true,
         .loops = 1,
         .type = LoopType::Restart,
         .delay = 0.0f,
         .expected = 1.0f,
         .completions = 1},
        {.what = "complete after all loops",
         .complete = true,
         .loops = 3,
         .type = LoopType::Incremental,
         .delay = 0.0f,
         .expected = 3.0f,
         .completions = 1},
        {.what = "complete a yoyo pair",
         .complete = true,
         .loops = 2,
         .type = LoopType::Yoyo,
         .delay = 0.0f,
         .expected = 0.0f,
         .completions = 1},
        {.what = "complete during the delay",
         .complete = true,
         .loops = 1,
         .type = LoopType::Restart,
         .delay = 1.0f,
         .expected = 1.0f,
         .completions = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness local;
        float value = 0.0f;
        int completions = 0;
        TweenRef t = floatTween(value)
                         .setEase(Ease::Linear)
                         .setDelay(c.delay)
                         .setLoops(c.loops, c.type)
                         .onComplete([&] { ++completions; });
        local.seconds(0.25);
        t.kill(c.complete);
        // Both answers must be right straight after the kill, without a frame to tidy up. The
        // second that follows shows that no later update moves the value or calls the completion
        // again.
        EXPECT_FALSE(t.isActive());
        EXPECT_EQ(local.engine().tweens().activeCount(), 0u);
        local.seconds(1.0);
        EXPECT_NEAR(value, c.expected, kNear);
        EXPECT_EQ(completions, c.completions);
    }
}

TEST_F(TweenTest, KillingATargetsTweensLeavesOtherTargetsAlone) {
    auto& other = h.scene().createObject("other");
    tween::localMove(target, {1, 0, 0}, 1.0f);
    tween::scale(target, {2, 2, 2}, 1.0f);
    tween::timer(Handle<Object>(object), 1.0f);
    TweenRef kept = tween::localMove(other.transform(), {1, 0, 0}, 1.0f);
    EXPECT_EQ(tweens().activeCount(), 4u);
    // The call returns how many tweens it ended. The move and the scale were started on the
    // transform and the timer on the object's handle, yet all three count as belonging to the
    // object.
    EXPECT_EQ(tweens().kill(object), 3);
    EXPECT_EQ(tweens().activeCount(), 1u);
    h.frames(10);
    EXPECT_EQ(target.localPosition(), Vec3(0.0f));
    EXPECT_TRUE(kept.isActive());
    EXPECT_GT(other.transform().localPosition().x, 0.0f);
}

TEST_F(TweenTest, CompletingATargetsTweensKeepsTheTweensTheirCompletionsStart) {
    // A pulse completed early: its second stage (a scale and a move) starts and is left to run.
    target.setLocalScale({1, 1, 1});
    tween::scale(target, {1.2f, 0.75f, 1.3f}, 0.1f).onComplete([this] {
        tween::scale(target, {0.8f, 0.65f, 0.8f}, 0.06f);
        tween::localMove(target, {0, 2, 0}, 0.06f);
    });
    // Completing the pulse starts two new tweens on the same object while the call is still at
    // work. It must end only those that were there when it began, so it returns 1 and leaves 2
    // active. Ending the new ones too would skip the second stage.
    EXPECT_EQ(tweens().kill(object, true), 1);
    expectVec3Near(target.localScale(), {1.2f, 0.75f, 1.3f}, 1e-6f);
    EXPECT_EQ(tweens().activeCount(), 2u);
    h.seconds(0.1);
    expectVec3Near(target.localScale(), {0.8f, 0.65f, 0.8f}, 1e-6f);
    expectVec3Near(target.localPosition(), {0, 2, 0}, 1e-6f);
}

TEST_F(TweenTest, ZeroLengthTweensEndOnTheirFirstUpdate) {
    // A fall of no length after a hop: put straight at its end.
    target.setLocalPosition({0, 1.3f, 0});
    int done = 0;
    // The progress of such a tween can't be found by dividing by its duration, which is 0. It has
    // to land on its end in its first update and complete there.
    tween::localMove(target, {0, 1, 0}, 0.0f).onComplete([&] { ++done; });
    // An endless loop of no length plays one loop each update and stays a number.
    float endless = -1.0f;
    TweenRef spinner = floatTween(endless, 0.0f).setLoops(-1, LoopType::Yoyo);
    h.frames(1);
    EXPECT_EQ(target.localPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(done, 1);
    h.frames(3);
    // One loop in the first frame and one in each of the next three. Playing loops until the
    // elapsed time was used up would never finish with a duration of 0.
    EXPECT_EQ(spinner.completedLoops(), 4);
    // Each update ends on one end of the yoyo, so only 0 and 1 are possible. A NaN is equal to
    // neither and fails here.
    EXPECT_TRUE(endless == 0.0f || endless == 1.0f) << endless;
}

TEST_F(TweenTest, AGoneTweenAnswersFalseAndIgnoresItsSetters) {
    float value = 0.0f;
    TweenRef t = floatTween(value, 0.1f);
    h.seconds(0.2);
    TweenRef none;
    // Two ways to have no tween: one that ended by itself, after 0.1 of the 0.2 s, and a reference
    // that never had one. Both must accept the whole chain of setters, and the completion given to
    // them must not run even on a kill that completes.
    for (const TweenRef& r : {t, none}) {
        EXPECT_FALSE(r.isActive());
        EXPECT_FALSE(r.isPlaying());
        EXPECT_EQ(r.completedLoops(), 0);
        r.setLoops(-1).setDelay(1).setTimeScale(5).onComplete([] { FAIL(); });
        r.restart();
        r.kill(true);
    }
    // The slot is reused by a new tween: the old reference does not reach it.
    TweenRef fresh = floatTween(value);
    // Only a reference that knows which tween it was made for, beyond the place it was stored in,
    // can tell here that its own is gone.
    t.kill();
    EXPECT_TRUE(fresh.isActive());
}

// ---- callbacks ----

TEST_F(TweenTest, OnUpdateRunsEveryFrameAndOnCompleteOnce) {
    int updates = 0, completions = 0;
    tween::timer(nullptr, 1.0f).onUpdate([&] { ++updates; }).onComplete([&] { ++completions; });
    h.seconds(2.0);
    // One update for each of the 120 frames, the final one included, and none in the second after
    // the end.
    EXPECT_EQ(updates, 120);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensTheRunningOneIncluded) {
    // The merge pulse: a second scale tween starts when the first completes.
    target.setLocalScale({1, 1, 1});
    tween::scale(target, {1.2f, 0.75f, 1.3f}, 0.1f).onComplete([this] {
        tween::scale(target, {0.8f, 0.65f, 0.8f}, 0.06f);
    });
    // A tween that kills itself from its own update, then still uses its own captured state.
    float selfKilled = 0.0f;
    int updatesSeen = 0;
    // Declared before it is assigned because its own callback refers to it. At 12 frames the value
    // is 0.1, still under the limit of 0.105, and at 13 it is about 0.108, so the thirteenth
    // update is the one that kills it.
    TweenRef suicidal;
    suicidal = floatTween(selfKilled).setEase(Ease::Linear).onUpdate([&, count = 0]() mutable {
        if (selfKilled > 0.105f) suicidal.kill();
        // Runs after the kill and uses a count stored inside the callback itself. If the kill
        // freed the callback at once, this would write to memory already released.
        updatesSeen = ++count;
    });
    // A tween whose first update starts many more (the slots grow under it) and kills a
    // tween further along.
    float grower = 0.0f, victimValue = 0.0f, spawnedValue = -1.0f;
    // Empty while the tween below is being made and filled in only after it, so the victim comes
    // later in the update order. It is killed in the first frame before its turn, and its value
    // must stay at 0.
    TweenRef victim;
    bool spawned = false;
    floatTween(grower).setEase(Ease::Linear).onUpdate([&] {
        if (spawned) return;
        spawned = true;
        victim.kill();
        for (int i = 0; i < 2000; ++i) floatTween(spawnedValue, 10.0f).setEase(Ease::Linear);
    });
    victim = floatTween(victimValue);
    h.frames(1);
    EXPECT_EQ(victimValue, 0.0f);
    EXPECT_EQ(spawnedValue, -1.0f);  // started during an update: first moves in the next
    h.frames(1);
    // One frame of a 10 s tween is 1 / 1200. The two thousand tweens write the same variable with
    // the same value, so their order doesn't matter.
    EXPECT_NEAR(spawnedValue, 1.0f / 1200.0f, 1e-6f);
    h.seconds(1.0);
    expectVec3Near(target.localScale(), {0.8f, 0.65f, 0.8f});
    EXPECT_NEAR(selfKilled, 13.0f / 120.0f, kNear);
    EXPECT_EQ(updatesSeen, 13);
    EXPECT_FLOAT_EQ(grower, 1.0f);
}

TEST_F(TweenTest, KillAllFromACallbackStopsEverything) {
    float later = 0.0f;
    tween::timer(nullptr, 0.1f).onComplete([this] { tweens().killAll(); });
    floatTween(later).setEase(Ease::Linear);
    h.seconds(0.1);
    // Read after the frame in which the timer ended, so the test doesn't depend on whether this
    // tween still had its turn in that frame. What counts is that the value stays put from here
    // on.
    float at = later;
    h.seconds(0.5);
    EXPECT_EQ(tweens().activeCount(), 0u);
    EXPECT_EQ(later, at);
}

// ---- easings ----

TEST_F(TweenTest, TweensThatNameNoEasingUseTheDefault) {
    float unnamed = 0, named = 0, afterChange = 0;
    floatTween(unnamed);
    floatTween(named).setEase(Ease::InCubic);
    // Half way, OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InCubic gives 0.5 cubed, 0.125, so the
    // default can't be mistaken for the named easing or for a linear 0.5.
    h.seconds(0.5);
    EXPECT_NEAR(unnamed, 0.75f, kNear);  // OutQuad
    EXPECT_NEAR(named, 0.125f, kNear);

    // The new default is checked on a tween started after the change. Half way, InQuad gives 0.25.
    h.engine().tweens().setDefaultEase(Ease::InQuad);
    floatTween(afterChange);
    h.seconds(0.5);
    EXPECT_NEAR(afterChange, 0.25f, kNear);
}

TEST_F(TweenTest, ACurveEasesByNormalizedTime) {
    // A descent that overshoots and settles.
    Curve curve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.7f, 1.04f, 2.2f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    target.setLocalPosition({0, 10, 0});
    tween::localMove(target, {0, 0, 0}, 2.0f).setEase(curve);
    // The curve is read at elapsed time over duration, so 0.7 s of 2 s is 0.35. At 1.4 s it is at
    // the key of 1.04, and y is 10 - 10.4 = -0.4, below the end. Limiting eased values to the
    // range 0 to 1 would lose that overshoot.
    h.seconds(0.7);
    EXPECT_NEAR(target.localPosition().y, 10.0f - 10.0f * curve.evaluate(0.35f), kNear);
    h.seconds(0.7);
    EXPECT_NEAR(target.localPosition().y, 10.0f - 10.0f * 1.04f, kNear);
    h.seconds(0.6);
    EXPECT_NEAR(target.localPosition().y, 0.0f, 1e-6f);
}

// ---- dead targets ----

TEST_F(TweenTest, ATweenOnADestroyedTargetDiesWithoutCompleting) {
    struct Owner : Component {};
    // Parented to the target, so that it goes when the target is destroyed and no call names it.
    // The other tween is owned by a component, which goes with its object.
    auto& child = h.scene().createObject("child", &target);
    auto& owner = h.scene().createObject("owner").addComponent<Owner>();
    Handle<Object> ownerHandle(owner);
    int completions = 0;
    float ownedValue = 0.0f, freeValue = 0.0f;
    TweenRef onChild =
        tween::localMove(child.transform(), {5, 0, 0}, 1.0f).onComplete([&] { ++completions; });
    TweenRef onOwner = tween::floatTo(ownerHandle, 0, 1, 1.0f, [&](float v) {
                           ownedValue = v;
                       }).onComplete([&] { ++completions; });
    floatTween(freeValue).setEase(Ease::Linear);  // no owner: runs on
    h.frames(10);
    h.scene().destroy(object);  // takes the child with it
    h.scene().destroy(owner);
    EXPECT_TRUE(onChild.isActive());  // destruction takes effect at the end of the frame
    h.frames(1);
    EXPECT_FALSE(onChild.isActive());
    EXPECT_FALSE(onOwner.isActive());
    // Taken once the owner is gone, since the tween may still have moved in the frame of the
    // destruction. Two more seconds, longer than either tween had left, must neither change it nor
    // bring a completion.
    float ownedAtDeath = ownedValue;
    h.seconds(2.0);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(ownedValue, ownedAtDeath);
    EXPECT_FLOAT_EQ(freeValue, 1.0f);
    EXPECT_EQ(tweens().activeCount(), 0u);

    // Started for an owner already gone: it never runs, its setter and callbacks included.
    TweenRef late = tween::floatTo(ownerHandle, 0, 1, 0.1f, [&](float v) {
                        ownedValue = v;
                    }).onComplete([&] { ++completions; });
    h.seconds(0.5);
    EXPECT_FALSE(late.isActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(ownedValue, ownedAtDeath);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

// ---- tween animation component ----

TEST_F(TweenTest, TweenAnimationPlaysItsStepsFromTheBeginningOnRestart) {
    float alpha = -1.0f;
    auto& anim = object.addComponent<TweenAnimation>();
    anim.playOnStart = true;
    TweenAnimation::Step pulse;
    pulse.kind = TweenAnimation::StepKind::Scale;
    pulse.from = Vec3(1.0f);
    pulse.to = Vec3(1.2f);
    pulse.duration = 0.2f;
    pulse.ease = Ease::Linear;
    // Two yoyo loops of 0.2 s go up to 1.2 and back within 0.4 s, while the fade waits 0.1 s and
    // then takes 0.4 s. The steps run side by side, so the whole animation lasts 0.5 s, not the
    // sum of both.
    pulse.loops = 2;
    pulse.loopType = LoopType::Yoyo;
    TweenAnimation::Step fade;
    fade.kind = TweenAnimation::StepKind::Float;
    // A step of this kind takes its ends from x alone and hands the value to its setter.
    fade.from.x = 0.0f;
    fade.to.x = 1.0f;
    fade.duration = 0.4f;
    fade.delay = 0.1f;
    fade.ease = Ease::Linear;
    fade.setter = [&](float v) { alpha = v; };
    anim.steps = {pulse, fade};

    h.seconds(0.1);
    expectVec3Near(target.localScale(), Vec3(1.1f));
    EXPECT_NEAR(alpha, 0.0f, 1e-6f);  // set to its from value, then waiting out its delay
    h.seconds(0.2);
    expectVec3Near(target.localScale(), Vec3(1.1f));  // on its way back
    // At 0.3 s the fade has moved for 0.2 of its 0.4 s. The pulse, half way through its second
    // loop, shows the same 1.1 as at 0.1 s.
    EXPECT_NEAR(alpha, 0.5f, kNear);

    // Both steps are under way here. Their start values must be back before the next frame, and
    // the old tweens must not go on beside the new ones, or the count at the end would not be 0.
    anim.restart();
    expectVec3Near(target.localScale(), Vec3(1.0f));
    EXPECT_EQ(alpha, 0.0f);
    EXPECT_TRUE(anim.isPlaying());
    h.seconds(0.5);
    expectVec3Near(target.localScale(), Vec3(1.0f));
    EXPECT_FLOAT_EQ(alpha, 1.0f);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, TweenAnimationWaitsForRestartUnlessItPlaysOnStart) {
    auto& anim = object.addComponent<TweenAnimation>();
    TweenAnimation::Step slide;
    slide.kind = TweenAnimation::StepKind::LocalMove;
    slide.from = {0, -500, 0};
    slide.to = {0, 0, 0};
    slide.duration = 1.0f;
    anim.steps = {slide};
    target.setLocalPosition({3, 3, 3});
    // Nothing may touch the object before the restart, its start value included, or it would
    // already have jumped to -500.
    h.seconds(0.5);
    EXPECT_EQ(target.localPosition(), Vec3(3, 3, 3));
    EXPECT_FALSE(anim.isPlaying());
    anim.restart();
    h.seconds(0.5);
    // Half way, OutQuad has covered 0.75 of the distance, so a quarter of the -500 is left.
    // Stopping then keeps it at -125, neither finishing the slide nor going back to its start.
    expectVec3Near(target.localPosition(), {0, -125, 0});  // default easing, OutQuad
    anim.stop();
    h.seconds(1.0);
    expectVec3Near(target.localPosition(), {0, -125, 0});
}

}  // namespace
}  // namespace zel
