// The authored play scene: it builds from the shipped data and holds what the game expects.
#include <gtest/gtest.h>

#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "platform/Camera.h"
#include "support/PlayHarness.h"

namespace zel {
namespace {

TEST(PlayScene, BuildsBothModesAndRuns) {
    for (bool levelMode : {false, true}) {
        test::PlayHarness h(levelMode);
        // Before the first frame: the authored scene as built.
        EXPECT_NE(h.scene().findWithTag("fillImage"), nullptr);
        h.frames(5);
        ASSERT_NE(M_Input::I, nullptr);
        ASSERT_NE(M_Level::I, nullptr);
        EXPECT_EQ(M_Level::I->LevelSystem, levelMode);
        EXPECT_NE(Camera::main(), nullptr);
        EXPECT_NE(h.scene().findWithTag("Canvas"), nullptr);
        EXPECT_NE(h.scene().find("M_Haptic"), nullptr);
    }
}

}  // namespace
}  // namespace zel
