// Every block comes to rest in the slot of its place in its tower's stack, whenever a wave comes:
// during a drop's flight, its merge, the slide of a merge chain or another tower's chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless/Snapshot.h"
#include "platform/Camera.h"
#include "support/FlowFixture.h"

namespace zel {
namespace {

using test::FlowHarness;

void setNumbers(Tower& tower, const std::vector<int>& numbers) {
    ASSERT_EQ(tower.blockCount(), static_cast<int>(numbers.size()));
    for (int i = 0; i < tower.blockCount(); ++i) {
        tower.blockAt(i)->BlockNumber = numbers[static_cast<std::size_t>(i)];
        tower.blockAt(i)->TextUpdate();
    }
}

// Numbers that merge with nothing: distinct, high, and never next to one another.
std::vector<int> filler(int count, int& next) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(next);
        next += 2;
    }
    return out;
}

void tapTower(FlowHarness& h, Tower& tower) {
    tapAt(h.engine(), Vec2(Camera::main()->worldToScreenPoint(towerTouchPoint(tower))));
}

// Where each block of the board is off its slot, or "" when every block rests in its slot.
std::string blocksOffTheirSlots(FlowHarness& h) {
    std::string out;
    int t = 0;
    for (Tower* tower : h.towers()) {
        for (int i = 0; i < tower->blockCount(); ++i) {
            float y = tower->Blocks[static_cast<std::size_t>(i)]->transform().localPosition().y;
            float slot = Tower::slotPosition(i).y;
            if (std::abs(y - slot) > 1e-3f)
                out += "tower " + std::to_string(t) + " block " + std::to_string(i) + " at " +
                       std::to_string(y) + ", slot " + std::to_string(slot) + "; ";
        }
        ++t;
    }
    return out;
}

// A chain of two merges on tower 0 (2 onto 2 gives 3, which slides onto 3), and a wave called
// with the wave button at one moment of it.
TEST(TowerRest, AWaveAtAnyMomentOfAMergeChainLeavesNoGap) {
    // From the tap that drops the block to well after the chain, a sixtieth of a second apart.
    for (int frame = 0; frame <= 96; frame += 2) {
        SCOPED_TRACE("wave " + std::to_string(frame) + " frames after the drop");
        FlowHarness h(false);
        h.begin();
        ASSERT_TRUE(h.click("PlayButton", "1"));
        h.frames(2);
        std::vector<Tower*> towers = h.towers();
        ASSERT_GE(towers.size(), 2u);
        int next = 7;
        for (Tower* tower : towers) setNumbers(*tower, filler(tower->blockCount(), next));
        Tower& chain = *towers[0];
        Tower& source = *towers[1];
        ASSERT_GE(chain.blockCount(), 2);
        ASSERT_GE(source.blockCount(), 1);
        std::vector<int> numbers = filler(chain.blockCount() - 2, next);
        numbers.push_back(3);
        numbers.push_back(2);
        setNumbers(chain, numbers);
        source.blockAt(source.blockCount() - 1)->BlockNumber = 2;
        h.input().IsSetAvailable();

        tapTower(h, source);
        h.seconds(0.4);  // the lift ends
        tapTower(h, chain);
        h.frames(frame);
        h.input().NewSetButton();
        h.seconds(3.0);

        EXPECT_EQ(chain.topBlock()->BlockNumber, 4) << "the chain ran";
        EXPECT_EQ(blocksOffTheirSlots(h), "");
    }
}

}  // namespace
}  // namespace zel
