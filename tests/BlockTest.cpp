// Blocks: the label in plain and power-of-two mode, the colour from the table, the merge pulse
// and particles, and the grey of a lost game.
#include <gtest/gtest.h>

#include "support/BoardFixture.h"

namespace zel {
namespace {

using test::BoardFixture;

// The label scale from 1024 upwards in power-of-two mode. It is compared exactly, both on the
// label and with the block's own bigNumberSize.
const Vec3 kBigLabel(0.1016476f, 0.1251048f, 0.1016476f);

// Compares the four channels one by one; a tolerance of 0 asks for equal values.
void expectColor(Color actual, Color expected, float tolerance, const std::string& what) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual[c], expected[c], tolerance) << what;
}

Vec3 labelScale(const Block& block) {
    return block.NumberText->transform().localScale();
}

TEST(BlockLabel, ShowsTheNumberOrTwoToItsPowerAndGrowsFrom1024) {
    struct Case {
        bool powerOfTwo;
        int before, after;
        const char* labelBefore;
        const char* labelAfter;
        bool bigBefore, bigAfter;
    };
    // In power-of-two mode number n is shown as 2 to the n, so 9 reads 512 and 10 reads 1024,
    // which is where the label changes size. The plain row goes over the same step from 9 to 10
    // and keeps its size, so the number alone does not decide it.
    const Case cases[] = {
        {.powerOfTwo = true,
         .before = 9,
         .after = 10,
         .labelBefore = "512",
         .labelAfter = "1024",
         .bigBefore = false,
         .bigAfter = true},
        {.powerOfTwo = false,
         .before = 9,
         .after = 10,
         .labelBefore = "9",
         .labelAfter = "10",
         .bigBefore = false,
         .bigAfter = false},
        {.powerOfTwo = true,
         .before = 1,
         .after = 2,
         .labelBefore = "2",
         .labelAfter = "4",
         .bigBefore = false,
         .bigAfter = false},
        {.powerOfTwo = true,
         .before = 13,
         .after = 14,
         .labelBefore = "8192",
         .labelAfter = "16384",
         .bigBefore = true,
         .bigAfter = true},
    };
    for (const Case& c : cases) {
        // A new board for each case, because a label that has once been enlarged stays so. The
        // changed definition is applied before a block is made.
        BoardFixture f;
        f.def.powerOfTwoLabels = c.powerOfTwo;
        f.applyDef();
        Tower& tower = *f.emptyRow(3)[0];
        Block& block = f.pushBlock(tower, c.before);
        // Short numbers keep the label at the block template's own scale.
        const Vec3 normal = labelScale(block);
        f.frames(1);
        EXPECT_EQ(block.NumberText->text, c.labelBefore);
        EXPECT_EQ(labelScale(block), c.bigBefore ? kBigLabel : normal) << c.labelBefore;

        // Setting the number does not redraw anything by itself; TextUpdate brings the label in
        // line with it.
        block.BlockNumber = c.after;  // a merge
        block.TextUpdate();
        EXPECT_EQ(block.NumberText->text, c.labelAfter);
        EXPECT_EQ(labelScale(block), c.bigAfter ? kBigLabel : normal) << c.labelAfter;
    }
}

TEST(BlockLabel, BigLabelSizeIsNeverSetBack) {
    BoardFixture f;
    f.def.powerOfTwoLabels = true;
    f.applyDef();
    Block& block = f.pushBlock(*f.emptyRow(3)[0], 10);
    f.frames(1);
    // The number 3 reads 8, which a block that never reached 1024 would show at the normal scale.
    // This one was 10 first and keeps the big one, so the scale depends on what the block has
    // shown before, not just on its number.
    block.BlockNumber = 3;  // the change skill may lower a number
    block.TextUpdate();
    EXPECT_EQ(block.NumberText->text, "8");
    EXPECT_EQ(labelScale(block), kBigLabel);
}

TEST(BlockLabel, LabelTextForNumbers) {
    struct Case {
        int number;
        bool powerOfTwo;
        const char* text;
    };
    const Case cases[] = {{.number = 1, .powerOfTwo = false, .text = "1"},
                          {.number = 15, .powerOfTwo = false, .text = "15"},
                          {.number = 1, .powerOfTwo = true, .text = "2"},
                          {.number = 10, .powerOfTwo = true, .text = "1024"},
                          {.number = 15, .powerOfTwo = true, .text = "32768"},
                          {.number = 20, .powerOfTwo = true, .text = "1048576"}};
    // labelFor needs no block, board or frame, so the text can be checked apart from scale and
    // colour.
    for (const Case& c : cases) EXPECT_EQ(Block::labelFor(c.number, c.powerOfTwo), c.text);
}

TEST(BlockColor, ANumberSetBeforeTheFirstFrameIsColouredOnIt) {
    BoardFixture f;
    Block& block = f.pushBlock(*f.emptyRow(3)[0], 3);
    auto* renderer = block.MeshObject->getComponent<MeshRenderer>();
    // The block template's material, which every block of the template shares until it starts.
    const std::shared_ptr<Material> shared = renderer->sharedMaterial;
    ASSERT_NE(shared, nullptr);
    // The block has no material of its own yet. The text can change at once, but the colour has to
    // wait: putting it on the shared material would tint the other blocks of the template too.
    block.TextUpdate();
    EXPECT_EQ(block.NumberText->text, "3");
    EXPECT_EQ(block.objectMat, nullptr);
    expectColor(shared->color, Color(1.0f), 0.0f, "template material untouched");

    f.frames(1);
    // The first frame gives the block its own material, hands it to the renderer and colours it
    // for the number set earlier.
    ASSERT_NE(block.objectMat, nullptr);
    EXPECT_EQ(renderer->sharedMaterial, block.objectMat);
    EXPECT_NE(block.objectMat, shared);
    expectColor(block.objectMat->color, BoardFixture::tableColor(3), 0.0f, "own colour");
    expectColor(shared->color, Color(1.0f), 0.0f, "the shared one stays white");
    EXPECT_EQ(block.TargetInt, 15);
    EXPECT_EQ(block.bigNumberSize, kBigLabel);
}

TEST(BlockColor, EachBlockFollowsItsOwnNumberAndOneOutsideTheTableKeepsItsColour) {
    BoardFixture f;
    Tower& tower = *f.emptyRow(3)[0];
    Block& a = f.pushBlock(tower, 2);
    Block& b = f.pushBlock(tower, 5);
    f.frames(1);
    a.BlockNumber = 4;
    a.TextUpdate();
    expectColor(a.objectMat->color, BoardFixture::tableColor(4), 0.0f, "raised");
    expectColor(b.objectMat->color, BoardFixture::tableColor(5), 0.0f, "neighbour");

    // The table is indexed by number, so its last valid entry is kTableSize - 1. Past that the
    // text still follows the number while the colour stays that of 5, the last number found in the
    // table.
    b.BlockNumber = BoardFixture::kTableSize;  // one past the table
    b.TextUpdate();
    EXPECT_EQ(b.NumberText->text, std::to_string(BoardFixture::kTableSize));
    expectColor(b.objectMat->color, BoardFixture::tableColor(5), 0.0f, "outside the table");
}

TEST(BlockFail, EveryBlockOfEveryTowerSettlesOnMidGrey) {
    BoardFixture f;
    // Set before the row is built and the towers are started, so that they begin with this amount.
    f.data.tower.StartBlockAmount = 3;
    std::vector<Tower*> towers = f.buildRow(3);
    for (Tower* tower : towers) tower->TowerStarter(false, 1);
    f.frames(1);
    // The flag stays up over the frames that follow, so a tower that started a fade each time it
    // saw the flag would pile them up.
    for (Tower* tower : towers) tower->FailColor = true;
    f.seconds(5.0);
    for (Tower* tower : towers)
        for (int i = 0; i < tower->blockCount(); ++i)
            expectColor(tower->blockAt(i)->objectMat->color, Color(0.5f, 0.5f, 0.5f, 1.0f), 1e-3f,
                        "grey");
    // One fade at a time per block, not one more for every frame of the game.
    EXPECT_LE(f.engine().tweens().activeCount(), 9u);
}

TEST(BlockFail, TheGreyComesGraduallyFromTheBlocksColour) {
    BoardFixture f;
    Block& block = f.pushBlock(*f.emptyRow(3)[0], 1);
    f.frames(1);
    block.FailColorAnim();
    // The fade must be under way but not finished after 6 frames: the colour has left its starting
    // point by more than 0.01 and is still more than 0.1 away from grey.
    f.frames(6);
    Color c = block.objectMat->color;
    Color start = BoardFixture::tableColor(1), grey(0.5f, 0.5f, 0.5f, 1.0f);
    EXPECT_GT(glm::distance(c, start), 0.01f);
    EXPECT_GT(glm::distance(c, grey), 0.1f);
}

TEST(BlockMerge, PulseSquashesTheCubeAndReturnsItToRest) {
    BoardFixture f;
    Block& block = f.pushBlock(*f.emptyRow(3)[0], 2);
    f.frames(1);
    block.MergeAnim();
    // The first half of the pulse, up to its largest size; the next 12 frames bring the cube back
    // to 0.8, 0.65, 0.8. The end is compared exactly, so a block that merges again and again does
    // not drift away from its resting size.
    f.frames(12);  // 0.1 s
    Vec3 pulse = block.MeshObject->transform().localScale();
    EXPECT_NEAR(pulse.x, 1.2f, 1e-4f);
    EXPECT_NEAR(pulse.y, 0.75f, 1e-4f);
    EXPECT_NEAR(pulse.z, 1.3f, 1e-4f);
    f.frames(12);
    EXPECT_EQ(block.MeshObject->transform().localScale(), Vec3(0.8f, 0.65f, 0.8f));
}

TEST(BlockMerge, TheNumberStaysOnTheFrontFaceThroughoutThePulse) {
    BoardFixture f;
    Block& block = f.pushBlock(*f.emptyRow(3)[0], 2);
    f.frames(1);
    block.MergeAnim();
    for (int frame = 0; frame < 24; ++frame) {
        f.frames(1);
        // The front face looks towards negative z, half the depth of the cube from its centre: at
        // -0.4 in rest and at -0.65 when the depth is 1.3. A label left at its resting place would
        // vanish inside the swollen cube, so it has to stay in front of the face, but by no more
        // than about 0.01. The 24 frames cover the pulse out and back.
        float face = -0.5f * block.MeshObject->transform().localScale().z;
        float label = block.NumberText->transform().localPosition().z;
        EXPECT_LT(label, face) << "frame " << frame;
        EXPECT_NEAR(label, face, 0.01f) << "frame " << frame;
    }
}

TEST(BlockColor, DigitsAreDarkOnLightFacesAndLightOnDarkOnes) {
    BoardFixture f;
    auto pack = std::make_shared<ColorScriptable>();
    ColorScriptable& table = *pack;
    // Four entries, 0 to 3, are enough for the numbers used here, 2 with a light colour and 3 with
    // a dark one.
    table.NumbersColor.assign(4, Color(1.0f));
    table.NumbersColor[2] = Color(1.0f, 0.88f, 0.4f, 1.0f);
    table.NumbersColor[3] = Color(0.2f, 0.1f, 0.45f, 1.0f);
    f.def.colorPack = pack;
    f.applyDef();
    auto row = f.emptyRow(3);
    Block& light = f.pushBlock(*row[0], 2);
    Block& dark = f.pushBlock(*row[1], 3);
    f.frames(1);
    EXPECT_EQ(light.NumberText->color, table.darkLabel);
    EXPECT_EQ(dark.NumberText->color, table.lightLabel);
    // The face turns light together with the number, so digits that kept their light colour would
    // be hard to read.
    dark.BlockNumber = 2;  // a merge or a skill changes the number: the digits follow
    dark.TextUpdate();
    EXPECT_EQ(dark.NumberText->color, table.darkLabel);
}

TEST(BlockMerge, ParticlesAppearAtTheBlockInItsColour) {
    BoardFixture f;
    Tower& tower = *f.emptyRow(3)[2];
    Block& block = f.pushBlock(tower, 6);
    // Without this frame the block has no material of its own yet, and the burst is expected to
    // use it.
    f.frames(1);
    block.MergeEffect();
    auto bursts = f.scene().findComponents<ParticleBurst>();
    ASSERT_EQ(bursts.size(), 1u);
    // The pointers are compared, so the burst shares the block's material and does not carry a
    // copy.
    EXPECT_EQ(bursts[0]->material, block.objectMat);
    Vec3 at = bursts[0]->transform().position(), expected = block.transform().position();
    EXPECT_NEAR(glm::distance(at, expected), 0.0f, 1e-5f);
    // With no parent, the burst is not tied to the block's transform and stays where it appeared
    // if the block moves.
    EXPECT_EQ(bursts[0]->transform().parent(), nullptr);
}

}  // namespace
}  // namespace zel
