// A manager or an authored object missing from the play scene is named in the log where the
// game needs it, and the game goes on without it instead of dereferencing null.
#include <gtest/gtest.h>

#include <functional>

#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "levels/LevelSaveSystem.h"
#include "support/PlayHarness.h"

namespace zel {
namespace {

// Runs `run` with the game manager taken away, and puts it back.
void withoutGameManager(const std::function<void()>& run) {
    M_Level* level = M_Level::I;
    M_Level::I = nullptr;
    run();
    M_Level::I = level;
}

TEST(Wiring, WhatIsMissingIsNamedWhereItIsNeeded) {
#ifndef NDEBUG
    GTEST_SKIP() << "a debug build stops at the first wiring error";
#endif
    struct Case {
        const char* name;
        std::function<void(M_Input&, M_Level&)> breakAndRun;
        const char* missing;
    };
    const Case cases[] = {
        {.name = "the skill buttons' prices with no game manager",
         .breakAndRun = [](M_Input& input,
                           M_Level&) { withoutGameManager([&] { input.SkillButtonControl(); }); },
         .missing = "M_Level for the skill buttons' prices is missing"},
        {.name = "a save with no game manager",
         .breakAndRun =
             [](M_Input&, M_Level&) {
                 withoutGameManager([] { LevelSaveSystem::I->LevelSaveFunc(); });
             },
         .missing = "M_Level to save the score is missing"},
        {.name = "the fail screen not in the scene",
         .breakAndRun =
             [](M_Input&, M_Level& level) {
                 level.FailScreen = Handle<GameObject>();
                 level.ShowFailScreen();
             },
         .missing = "M_Level.FailScreen is missing"},
        {.name = "a skill's info panel not in the scene",
         .breakAndRun =
             [](M_Input& input, M_Level&) {
                 input.ShuffleInfo = Handle<GameObject>();
                 input.ShuffleSkillButton();
             },
         .missing = "the skill's info panel is missing"},
        {.name = "the shuffle's sparks with no template",
         .breakAndRun =
             [](M_Input& input, M_Level&) {
                 input.Shuffleparticle = ObjectTemplate();
                 input.ShuffleSkillButton();
             },
         .missing = "M_Input.Shuffleparticle is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::PlayHarness h;
        h.frames(1);
        h.script("button PlayButton 1\nframes 2\n");
        ASSERT_EQ(h.lastErrors, "");
        ASSERT_FALSE(h.engine().log().contains("wiring"));
        M_Level::I->MoneyAmount = 1000;
        c.breakAndRun(*M_Input::I, *M_Level::I);
        // The effects that follow (the shuffle's deal, the end screen's coins) run without it.
        h.frames(240);
        EXPECT_TRUE(h.engine().log().contains(c.missing));
    }
}

}  // namespace
}  // namespace zel
