// The shuffle: the numbers of every block on the board are dealt out again, in a random order,
// to the same blocks. The blocks shake and spin while the numbers change, and afterwards every
// tower merges the equal neighbours that the new order has made.
#include <algorithm>
#include <numeric>

#include "board/Block.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Tween.h"
#include "skills/SkillLooks.h"
#include "skills/SkillTiming.h"

namespace zel {

namespace {

constexpr float kDealSeconds = 0.9f;

// The numbers in a random order: one uniform key each, sorted by key, ties kept in order.
std::vector<int> shuffled(const std::vector<int>& numbers, Random& random) {
    std::vector<float> keys;
    for (std::size_t i = 0; i < numbers.size(); ++i) keys.push_back(random.range(0.0f, 1.0f));
    std::vector<std::size_t> order(numbers.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<int> out;
    for (std::size_t i : order) out.push_back(numbers[i]);
    return out;
}

}  // namespace

void M_Input::ShuffleSkillButton() {
    if (!canBuySkill(ShufflePrice, "ShuffleSkillButton")) return;
    SkillPart = true;
    skills::slideInfoIn(ShuffleInfo);

    blockList.clear();
    std::vector<int> numbers;
    for (const Handle<GameObject>& towerObject : TowerList) {
        Tower* tower = towerOf(towerObject.get());
        // A tower that a move or a merge holds keeps its numbers: its blocks are on their way.
        if (!tower || tower->TowerTask) continue;
        for (int i = 0; i < tower->blockCount(); ++i)
            if (Block* block = tower->blockAt(i)) {
                blockList.emplace_back(block);
                numbers.push_back(block->BlockNumber);
            }
    }
    if (Block* lifted = liftedBlock()) {
        blockList.emplace_back(lifted);
        numbers.push_back(lifted->BlockNumber);
    }
    numbers = shuffled(numbers, engine().random());

    Random& random = engine().random();
    for (const Handle<Block>& entry : blockList) {
        Block* block = entry.get();
        if (auto* collider = block->gameObject().getComponent<BoxCollider>())
            collider->setEnabled(true);
        skills::shakeAndSpin(*block, random);
    }

    Handle<M_Input> self(this);
    tween::timer(Handle<Object>(this), kDealSeconds).onComplete([self, numbers] {
        if (M_Input* me = self.get()) me->dealShuffle(numbers);
    });
    M_Level::I->MoneyFunc(-ShufflePrice);
}

void M_Input::dealShuffle(std::vector<int> numbers) {
    for (std::size_t i = 0; i < blockList.size() && i < numbers.size(); ++i) {
        Block* block = blockList[i].get();
        if (!block) continue;
        block->BlockNumber = numbers[i];
        block->ShuffleTextUpdate();
        skills::shuffleSparks(*block);
    }
    SkillPart = false;
    skills::slideInfoOut(ShuffleInfo);
    CheckMergeEverywhere(skills::kCheckMergeSeconds);
}

}  // namespace zel
