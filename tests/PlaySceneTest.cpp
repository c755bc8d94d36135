// The authored play scene: it builds from the shipped data and holds what the game expects.
#include <gtest/gtest.h>

#include "board/Block.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "platform/Camera.h"
#include "platform/Ui.h"
#include "scene/ButtonHandlers.h"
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

// Each manager is built from its authored records whole: the controller's values, the flags of
// its own scene and the values both scenes share, read through the component's own fields.
TEST(PlayScene, ManagersCarryTheAuthoredRecordsOfTheirScene) {
    auto data = std::make_shared<GameData>(GameData::shipped());
    data->levels.version_2048 = true;
    data->controller.perYpos = 0.9f;
    data->controller.SetTime = 21.0f;
    data->controller.RandomMultiplyFloats = {3.0f, 2.0f, 1.0f};
    data->controller.ShufflePrice = 7;
    data->game.StartPrices = {11, 22};
    data->game.ManuelGapPerTower = 2.5f;
    for (bool levelMode : {false, true}) {
        SCOPED_TRACE(levelMode ? "levels" : "endless");
        test::PlayHarness h(std::make_shared<test::TempDir>(), levelMode, 1, data);
        const M_Input& input = *M_Input::I;
        const M_Level& level = *M_Level::I;
        EXPECT_FLOAT_EQ(input.perYpos, 0.9f);
        EXPECT_FLOAT_EQ(input.SetTime, 21.0f);
        EXPECT_EQ(input.RandomMultiplyFloats, (std::vector<float>{3.0f, 2.0f, 1.0f}));
        EXPECT_FLOAT_EQ(input.RandomMultiply, 3.0f);
        EXPECT_EQ(input.ShufflePrice, 7);
        EXPECT_EQ(level.LevelSystem, levelMode);
        EXPECT_EQ(level.version_2048, levelMode);
        EXPECT_EQ(level.StartPrices, (std::vector<int>{11, 22}));
        EXPECT_FLOAT_EQ(level.ManuelGapPerTower, 2.5f);
    }
}

// Each scene's saved game is named after its own level object, so the two modes can keep
// their games apart.
TEST(PlayScene, EachSceneNamesItsSavedGameAfterItsOwnLevelObject) {
    auto data = std::make_shared<GameData>(GameData::shipped());
    data->levels.levelObjectName = "LevelRun";
    for (bool levelMode : {false, true}) {
        test::PlayHarness h(std::make_shared<test::TempDir>(), levelMode, 1, data);
        h.frames(1);
        EXPECT_EQ(M_Level::I->saveFileName(), levelMode ? "LevelRun.json" : "LevelObject.json");
    }
}

// A button whose name the table does not know would do nothing when tapped, and the headless
// `button` command would refuse it.
TEST(PlayScene, EveryButtonIsBoundToAHandlerOfTheTable) {
    for (bool levelMode : {false, true}) {
        test::PlayHarness h(levelMode);
        h.frames(1);
        int buttons = 0;
        for (const auto& object : h.scene().objects()) {
            const Button* button = object->getComponent<Button>();
            if (!button) continue;
            ++buttons;
            EXPECT_NE(findButtonHandler(button->handler), nullptr)
                << object->name() << " is bound to " << button->handler;
        }
        EXPECT_GT(buttons, 0);
        EXPECT_FALSE(h.engine().log().contains("wiring")) << "level mode " << levelMode;
    }
}

// The script's `button` command reaches only what the table names and what a player could tap.
TEST(PlayScene, ButtonCommandRefusesUnknownCoveredAndHiddenButtons) {
    struct Case {
        const char* name;
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {.name = "a handler no button is bound to",
         .line = "button NoSuchButton",
         .error = "no button handler is named"},
        {.name = "a handler whose buttons are all hidden",
         .line = "button restartButton",
         .error = "no active button bound to"},
        {.name = "the wave button under the pause screen",
         .line = "button PlayButton 1\nframes 2\nbutton PauseButton 1\nbutton NewSetButton",
         .error = "covered by another element"},
    };
    for (const Case& c : cases) {
        test::PlayHarness h;
        h.frames(1);
        h.script(std::string(c.line) + "\n");
        EXPECT_NE(h.lastErrors.find(c.error), std::string::npos) << c.name << ": " << h.lastErrors;
    }
}

// A manager or an authored object missing from the scene is named in the log where it is
// needed, and the game goes on without it instead of dereferencing null.
TEST(PlayScene, WiringErrorsNameWhatIsMissing) {
#ifndef NDEBUG
    GTEST_SKIP() << "a debug build stops at the first wiring error";
#endif
    test::PlayHarness h;
    h.frames(1);
    h.script("button PlayButton 1\nframes 2\n");
    ASSERT_EQ(h.lastErrors, "");
    M_Input& input = *M_Input::I;

    Tower* tower = input.TowerList.at(0)->getComponent<Tower>();
    ASSERT_GT(tower->blockCount(), 0);
    Block* block = tower->blockAt(0);

    auto pack = input.colorPack;
    input.colorPack = nullptr;
    const Color label{0.1f, 0.2f, 0.3f, 1.0f};
    EXPECT_EQ(labelColorOn(Color{1.0f, 1.0f, 1.0f, 1.0f}, label), label);
    EXPECT_TRUE(h.engine().log().contains("M_Input.colorPack is missing"));
    h.engine().log().clear();
    block->ShuffleTextUpdate();
    EXPECT_TRUE(h.engine().log().contains("M_Input.colorPack is missing"));
    input.colorPack = pack;

    M_Level* level = M_Level::I;
    M_Level::I = nullptr;
    input.BombSkillButton();
    M_Level::I = level;
    EXPECT_FALSE(input.SkillPart);
    EXPECT_TRUE(h.engine().log().contains("M_Level to pay for a skill is missing"));

    // A block finished with no game manager still leaves its tower, and the log says why
    // nothing is counted.
    int before = tower->blockCount();
    M_Level::I = nullptr;
    block->BlockFinish();
    M_Level::I = level;
    EXPECT_TRUE(h.engine().log().contains("M_Level for a finished block is missing"));
    EXPECT_EQ(tower->blockCount(), before - 1);
}

}  // namespace
}  // namespace zel
