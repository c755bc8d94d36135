// Drags and flicks of a lifted block in the real play scene, played headless with presses and
// moves at screen points: the block following the finger along the row and held at its ends,
// drops on the nearest tower at the release, returns home, flicks along the row, drags and
// flicks that begin during the lift, and the ghost block.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "board/Tower.h"
#include "controller/M_Input.h"
#include "platform/Camera.h"
#include "support/PlayHarness.h"

namespace zel::test {
namespace {

using nlohmann::json;

constexpr float kGain = 1.6f;

// The shipped data with a change.
std::shared_ptr<const GameData> shippedWith(const std::function<void(GameData&)>& change) {
    auto data = std::make_shared<GameData>(GameData::shipped());
    change(*data);
    return data;
}

// An endless game on its first board (three towers of 3, 2, 1 with the fixed seed).
class DragGame {
  public:
    explicit DragGame(std::shared_ptr<const GameData> data = nullptr)
        : h_(std::make_shared<TempDir>(), false, 1, std::move(data)) {
        h_.frames(1);
        h_.script("button PlayButton 1\nframes 30\n");
    }

    M_Input& input() { return *M_Input::I; }
    json state() { return h_.state(); }
    int towerCount() { return static_cast<int>(input().TowerList.size()); }
    Tower& tower(int i) { return *input().TowerList.at(i)->getComponent<Tower>(); }
    float towerX(int i) { return input().TowerList.at(i)->transform().position().x; }
    // The tower whose stack holds the block (a block that drops into a tower joins its stack at
    // once, and stays in it when it merges), or -1.
    int towerHolding(const Handle<GameObject>& block) {
        for (int i = 0; i < towerCount(); ++i)
            for (const Handle<GameObject>& b : tower(i).Blocks)
                if (b == block) return i;
        return -1;
    }
    Vec2 towerPoint(int i) {
        json screen = state()["towers"][i]["screen"];
        return Vec2(screen[0].get<float>(), screen[1].get<float>());
    }
    // The lifted block's world x, or NaN when none is lifted.
    float liftedX() {
        json lifted = state()["lifted"];
        return lifted.is_null() ? std::nanf("") : lifted["x"].get<float>();
    }
    bool lifting() { return input().Block_ && !input().isAvailable; }

    void pressTower(int i) { pressUntilSeen(h_.engine(), towerPoint(i)); }
    void release() { releaseUntilSeen(h_.engine()); }
    // Moves the pointer and runs frames until a physics step has seen it there.
    void moveTo(Vec2 screen) {
        h_.move(screen);
        long steps = h_.engine().time().fixedStepCount();
        while (h_.engine().time().fixedStepCount() == steps) h_.frames(1);
    }
    void seconds(double s) { h_.seconds(s); }
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 2.0) {
        for (long i = 0; i < h_.engine().framesIn(maxSeconds); ++i) {
            if (done()) return true;
            h_.frames(1);
        }
        return done();
    }
    void endLift() {
        ASSERT_TRUE(runUntil([&] { return input().isAvailable; }));
    }

    // The screen point worldDx from `screen`, measured at the depth of the gesture's start.
    Vec2 along(Vec2 screen, float worldDx) {
        Camera& camera = *Camera::main();
        float depth = camera.worldToScreenPoint(input().startPos).z;
        Vec3 world = camera.screenToWorldPoint(Vec3(screen, depth));
        return Vec2(camera.worldToScreenPoint(world + Vec3(worldDx, 0.0f, 0.0f)));
    }
    // Where the finger goes for the dragged block to be at world x (no end of the row met yet).
    Vec2 fingerForBlockAt(float x) {
        Vec3 start = input().startPos;
        Vec3 finger = start + Vec3((x - start.x) / kGain, 0.0f, 0.0f);
        return Vec2(Camera::main()->worldToScreenPoint(finger));
    }

  private:
    PlayHarness h_;
};

TEST(Drag, TheBlockFollowsTheFingerWithTheGainAndDropsOnTheNearestTower) {
    struct Case {
        int origin;
        float releasedAt;  // world x of the block at the release
        int droppedOn;
    };
    for (Case c : {Case{.origin = 0, .releasedAt = 0.6f, .droppedOn = 1},
                   Case{.origin = 0, .releasedAt = 1.0f, .droppedOn = 2},
                   Case{.origin = 2, .releasedAt = -1.0f, .droppedOn = 0},
                   Case{.origin = 1, .releasedAt = 0.5f, .droppedOn = 1}}) {
        SCOPED_TRACE(testing::Message() << "from " << c.origin << " to x " << c.releasedAt);
        DragGame g;
        g.pressTower(c.origin);
        g.endLift();
        Handle<GameObject> block = g.input().Block_;
        Vec2 finger = g.fingerForBlockAt(c.releasedAt);
        g.moveTo(finger);
        EXPECT_NEAR(g.liftedX(), c.releasedAt, 1e-3f);
        // A little further: the block goes 1.6 times as far as the finger.
        g.moveTo(g.along(finger, 0.05f));
        EXPECT_NEAR(g.liftedX(), c.releasedAt + kGain * 0.05f, 1e-3f);

        g.release();
        EXPECT_FALSE(g.input().Block_);
        EXPECT_EQ(g.towerHolding(block), c.droppedOn);
        EXPECT_TRUE(g.tower(c.droppedOn).TowerTask);  // the block is on its way there
    }
}

TEST(Drag, PastAnEndTheBlockIsHeldOverTheEndTowerAndComesBackAtOnceWhenTheFingerTurns) {
    for (int direction : {-1, 1}) {
        SCOPED_TRACE(direction);
        DragGame g;
        g.pressTower(1);
        g.endLift();
        Handle<GameObject> block = g.input().Block_;
        int endTower = direction < 0 ? 0 : 2;
        float end = g.towerX(endTower);
        Vec2 finger = g.fingerForBlockAt(4.0f * static_cast<float>(direction));
        g.moveTo(finger);
        EXPECT_FLOAT_EQ(g.liftedX(), end);
        finger = g.along(finger, 0.5f * static_cast<float>(direction));
        g.moveTo(finger);
        EXPECT_FLOAT_EQ(g.liftedX(), end);

        // The finger turns back while still far beyond the row's end: the block leaves the end
        // with the finger's next move, by the gain, instead of waiting until the finger is back
        // over the row.
        finger = g.along(finger, -0.1f * static_cast<float>(direction));
        g.moveTo(finger);
        finger = g.along(finger, -0.2f * static_cast<float>(direction));
        g.moveTo(finger);
        EXPECT_NEAR(g.liftedX(), end - kGain * 0.2f * static_cast<float>(direction), 1e-3f);

        // Out again: held at the end once more.
        g.moveTo(g.along(finger, 1.0f * static_cast<float>(direction)));
        EXPECT_FLOAT_EQ(g.liftedX(), end);
        g.release();
        EXPECT_EQ(g.towerHolding(block), endTower);
    }
}

TEST(Drag, ReleasedOverAReservedTowerTheBlockGoesHome) {
    DragGame g;
    // A 1 onto tower 2's 1: tower 2 is reserved while the merge chain runs.
    g.pressTower(0);
    g.release();
    g.endLift();
    g.pressTower(2);
    g.release();
    ASSERT_TRUE(g.tower(2).TowerTask);

    g.pressTower(1);
    g.endLift();
    Handle<GameObject> block = g.input().Block_;
    g.moveTo(g.fingerForBlockAt(g.towerX(2)));
    EXPECT_FLOAT_EQ(g.liftedX(), g.towerX(2));
    ASSERT_TRUE(g.tower(2).TowerTask);
    g.release();
    EXPECT_FALSE(g.input().Block_);
    EXPECT_EQ(g.towerHolding(block), 1);
    EXPECT_TRUE(g.tower(1).TowerTask);  // flying home
    // The player is told why.
    EXPECT_EQ(g.state()["refusal"], (json{{"reason", "busy"}, {"word", "BUSY"}, {"tower", 2}}));
}

TEST(Drag, ReleasedFarFromAnyTowerTheBlockGoesHome) {
    // Two towers five apart: halfway between them no tower is within reach.
    DragGame g(shippedWith([](GameData& d) {
        d.game.Manuel = true;
        d.game.ManuelTowerNumber = 2;
        d.game.ManuelGapPerTower = 5.0f;
    }));
    ASSERT_EQ(g.towerCount(), 2);
    float middle = (g.towerX(0) + g.towerX(1)) * 0.5f;
    g.pressTower(0);
    g.endLift();
    Handle<GameObject> block = g.input().Block_;
    g.moveTo(g.fingerForBlockAt(middle));
    EXPECT_NEAR(g.liftedX(), middle, 1e-3f);
    g.release();
    EXPECT_FALSE(g.input().Block_);
    EXPECT_EQ(g.towerHolding(block), 0);
    EXPECT_TRUE(g.tower(0).TowerTask);
    EXPECT_FALSE(g.tower(1).TowerTask);
}

TEST(NearestTower, IsTheClosestWithinReachAndTheEarlierOnATie) {
    DragGame g;
    g.pressTower(0);
    g.endLift();
    GameObject& block = *g.input().Block_;
    struct Case {
        float blockX;
        int tower;  // -1: none
    };
    for (Case c : {Case{.blockX = -1.75f, .tower = 0}, Case{.blockX = -0.875f, .tower = 0},
                   Case{.blockX = -0.87f, .tower = 1}, Case{.blockX = 3.74f, .tower = 2},
                   Case{.blockX = 3.76f, .tower = -1}, Case{.blockX = -3.76f, .tower = -1}}) {
        SCOPED_TRACE(c.blockX);
        Vec3 at = block.transform().position();
        at.x = c.blockX;
        block.transform().setPosition(at);
        auto [found, tower] = M_Input::GetStatus(at);
        EXPECT_EQ(found, c.tower >= 0);
        EXPECT_EQ(tower, c.tower >= 0 ? g.input().TowerList[c.tower].get() : nullptr);
    }
    // Nothing lifted: nothing is near.
    g.input().BackToMainTower();
    EXPECT_EQ(M_Input::GetStatus(Vec3(-1.75f, 0.0f, -1.0f)).first, false);
}

TEST(Flick, SendsTheBlockATowerForEachStretchOfTheFlick) {
    struct Case {
        int origin;
        float length;  // amplified, signed
        int target;    // -1: the block stays lifted over its tower
    };
    for (Case c : {Case{.origin = 0, .length = 0.12f, .target = -1},
                   Case{.origin = 0, .length = 1.0f, .target = 1},
                   Case{.origin = 0, .length = 2.0f, .target = 2},
                   Case{.origin = 2, .length = -1.0f, .target = 1},
                   Case{.origin = 2, .length = -2.0f, .target = 0},
                   Case{.origin = 2, .length = 1.0f, .target = -1},
                   Case{.origin = 0, .length = -3.6f, .target = -1}}) {
        SCOPED_TRACE(testing::Message() << "from " << c.origin << " by " << c.length);
        DragGame g;
        Vec2 start = g.towerPoint(c.origin);
        g.pressTower(c.origin);
        Handle<GameObject> block = g.input().Block_;
        g.moveTo(g.along(start, c.length / kGain));
        g.release();
        ASSERT_TRUE(g.lifting()) << "the flick must end during the lift";
        EXPECT_NEAR(g.input().swipeDistance, c.length, 1e-3f);

        ASSERT_TRUE(g.runUntil([&] { return !g.lifting(); }));
        if (c.target < 0) {
            g.seconds(0.5);
            EXPECT_EQ(g.input().Block_, block);
            EXPECT_EQ(g.state()["lifted"]["tower"], c.origin);
            EXPECT_FLOAT_EQ(g.liftedX(), g.towerX(c.origin));
        } else {
            EXPECT_FALSE(g.input().Block_);
            EXPECT_EQ(g.towerHolding(block), c.target);
            EXPECT_TRUE(g.tower(c.target).TowerTask);
        }
    }
}

TEST(Flick, OntoAReservedTowerSendsTheBlockHome) {
    DragGame g;
    // Tower 2 reserved by a merge drop (a 1 onto its 1).
    g.pressTower(1);
    g.release();
    g.endLift();
    g.pressTower(2);
    g.release();
    ASSERT_TRUE(g.tower(2).TowerTask);

    Vec2 start = g.towerPoint(0);
    g.pressTower(0);
    Handle<GameObject> block = g.input().Block_;
    g.moveTo(g.along(start, 2.0f / kGain));
    g.release();
    ASSERT_TRUE(g.runUntil([&] { return !g.input().Block_; }));
    EXPECT_EQ(g.towerHolding(block), 0);
    EXPECT_TRUE(g.tower(0).TowerTask);  // flying home
    EXPECT_EQ(g.state()["refusal"], (json{{"reason", "busy"}, {"word", "BUSY"}, {"tower", 2}}));
}

// A slow lift leaves room for several presses while it plays.
std::shared_ptr<const GameData> slowLift() {
    return shippedWith([](GameData& d) { d.controller.ExitAnimTime = 0.6f; });
}

TEST(DragDuringTheLift, SpeedsTheLiftUpAndTheBlockFollowsOnlyOnceTheLiftHasEnded) {
    DragGame g(slowLift());
    g.pressTower(0);
    Vec2 finger = g.fingerForBlockAt(0.4f);
    g.moveTo(finger);
    ASSERT_TRUE(g.lifting());
    EXPECT_TRUE(g.input().isDrag);
    EXPECT_FLOAT_EQ(g.input().blockExitTween.timeScale(), 3.0f);
    EXPECT_FLOAT_EQ(g.liftedX(), g.towerX(0));  // still rising over its tower

    // The rest of the lift (nearly all of its 0.6 s) plays three times as fast.
    EXPECT_TRUE(g.runUntil([&] { return g.input().isAvailable; }, 0.25));
    g.moveTo(finger);
    EXPECT_NEAR(g.liftedX(), 0.4f, 1e-3f);
    EXPECT_TRUE(g.input().isDraged);
}

TEST(DragDuringTheLift, AQueuedTapThatDropsTheBlockWinsOverAFlick) {
    DragGame g(slowLift());
    g.pressTower(0);
    g.release();
    Handle<GameObject> block = g.input().Block_;
    // The press on tower 1 queues it; the same finger then flicks two towers on, to tower 2.
    Vec2 start = g.towerPoint(1);
    g.pressTower(1);
    ASSERT_TRUE(g.input().isSavedInput);
    g.moveTo(g.along(start, 2.0f / kGain));
    g.release();
    ASSERT_TRUE(g.lifting());

    ASSERT_TRUE(g.runUntil([&] { return !g.input().Block_; }));
    EXPECT_EQ(g.towerHolding(block), 1);
    EXPECT_FALSE(g.tower(2).TowerTask);
    g.seconds(1.0);
    EXPECT_EQ(g.towerHolding(block), 1);
}

TEST(DragDuringTheLift, AReleaseThatFindsALiftPlayingQueuesTheTowerUnderTheBlock) {
    // The game starts no lift while a finger is down, so the release of a drag finds a lift
    // playing only when one began within the gesture; here the flag is set by hand.
    struct Case {
        int over;
        bool queued;  // else the block goes home
    };
    for (Case c : {Case{.over = 1, .queued = true}, Case{.over = 0, .queued = false}}) {
        SCOPED_TRACE(c.over);
        DragGame g;
        M_Input& in = g.input();
        g.pressTower(0);
        g.endLift();
        Handle<GameObject> block = in.Block_;
        g.moveTo(g.fingerForBlockAt(g.towerX(c.over) + 0.3f));
        ASSERT_TRUE(in.isDraged);
        in.isAvailable = false;
        g.release();
        EXPECT_EQ(in.isSavedInput, c.queued);
        EXPECT_EQ(in.TowerSaved.get(), c.queued ? in.TowerList[c.over].get() : nullptr);
        EXPECT_EQ(g.tower(c.over).TowerTask, true);  // queued, or flying home
        EXPECT_EQ(in.Block_, c.queued ? block : Handle<GameObject>());
        if (!c.queued) {
            EXPECT_EQ(g.towerHolding(block), 0);
        }
    }
}

TEST(GhostBlock, MarksTheLandingOverAnotherTowerAndIsHiddenOverTheOriginOrOutOfReach) {
    DragGame g;
    M_Input& in = g.input();
    GameObject& ghost = *in.FadeBlock;
    g.pressTower(0);
    g.endLift();

    // Over tower 1 (three blocks): where a fourth would sit.
    Vec3 tower1 = in.TowerList[1]->transform().position();
    in.TowerBlockVisualizer(tower1);
    ASSERT_TRUE(ghost.activeSelf());
    Vec3 at = ghost.transform().position();
    EXPECT_FLOAT_EQ(at.x, tower1.x);
    EXPECT_FLOAT_EQ(at.y, in.startYpos + in.perYpos * 3.0f);
    EXPECT_FLOAT_EQ(at.z, tower1.z);

    in.TowerBlockVisualizer(in.TowerList[0]->transform().position());
    EXPECT_FALSE(ghost.activeSelf());
    in.TowerBlockVisualizer(tower1);
    // Nearest to tower 2, which is out of the lifted block's reach.
    in.TowerBlockVisualizer(tower1 + Vec3(8.0f, 0.0f, 0.0f));
    EXPECT_FALSE(ghost.activeSelf());

    // Shown while the press is held, hidden at its release.
    in.TowerBlockVisualizer(tower1);
    g.seconds(0.1);
    EXPECT_TRUE(ghost.activeSelf());
    g.release();
    EXPECT_FALSE(ghost.activeSelf());
}

TEST(HeadlessDrag, ScriptCommandsDragABlockAndTheStateShowsWhereItIsHeld) {
    PlayHarness h;
    h.frames(1);
    std::string out = h.script(
        "button PlayButton 1\nframes 30\n"
        "press-tower 1\nwait 0.3\nmove-tower 2\nwait 0.05\nstate\n"
        "release\nframes 3\nstate\n");
    EXPECT_EQ(h.lastErrors, "");
    std::istringstream lines(out);
    std::string held, dropped;
    std::getline(lines, held);
    std::getline(lines, dropped);
    json a = json::parse(held), b = json::parse(dropped);

    std::vector<float> xs;
    for (const json& t : a["towers"]) xs.push_back(t["x"].get<float>());
    EXPECT_EQ(xs, (std::vector<float>{-1.75f, 0.0f, 1.75f}));
    // Carried past the rightmost tower by the gain: held over it, high above the row.
    ASSERT_TRUE(a["lifted"].is_object());
    EXPECT_EQ(a["lifted"]["tower"], 1);
    EXPECT_FLOAT_EQ(a["lifted"]["x"].get<float>(), 1.75f);
    EXPECT_GT(a["lifted"]["y"].get<float>(), 3.0f);
    EXPECT_FLOAT_EQ(a["lifted"]["z"].get<float>(), -1.0f);

    EXPECT_TRUE(b["lifted"].is_null());
    EXPECT_EQ(b["towers"][2]["task"], true);
}

}  // namespace
}  // namespace zel::test
