// The skill buttons: whether each skill can be bought, shown by its closed image, and what the
// bomb and change buttons do when pressed: take the price, show the skill's info panel and turn
// every block standing in a tower into a wobbling candidate that the player can tap.
#include <algorithm>

#include "board/Block.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Tween.h"
#include "platform/Wiring.h"
#include "skills/SkillLooks.h"

namespace zel {

namespace {

// The closed image covers a button while the coins are below its price.
void showClosedWhenTooDear(const Handle<GameObject>& closedImage, int coins, int price) {
    if (closedImage) closedImage->setActive(coins < price);
}

void setTowerColliders(const std::vector<Handle<GameObject>>& towers, bool enabled) {
    for (const Handle<GameObject>& tower : towers)
        if (tower)
            if (auto* collider = tower->getComponent<BoxCollider>()) collider->setEnabled(enabled);
}

void setCollider(GameObject& object, bool enabled) {
    if (auto* collider = object.getComponent<BoxCollider>()) collider->setEnabled(enabled);
}

// A bomb or change needs two blocks to pick.
constexpr int kPicksPerSkill = 2;

}  // namespace

void M_Input::SkillButtonControl() {
    const M_Level* level = wired(M_Level::I, "M_Level for the skill buttons' prices");
    if (!level) return;
    int coins = level->MoneyAmount;
    showClosedWhenTooDear(BombCloseImage, coins, BombPrice);
    showClosedWhenTooDear(ShuffleCloseImage, coins, ShufflePrice);
    showClosedWhenTooDear(ChangeCloseImage, coins, ChangePrice);
    for (const SkillBarParts& bar : moreSkillBars) {
        showClosedWhenTooDear(bar.bombClosed, coins, BombPrice);
        showClosedWhenTooDear(bar.shuffleClosed, coins, ShufflePrice);
        showClosedWhenTooDear(bar.changeClosed, coins, ChangePrice);
    }
}

bool M_Input::canBuySkill(int price, const char* handler) {
    // One skill at a time: a second press while one runs would pay again and lose track of
    // the first one's candidates. Its panel says a skill runs, so the press is simply ignored.
    if (SkillPart) return false;
    M_Level* level = wired(M_Level::I, "M_Level to pay for a skill");
    if (!level) return false;
    if (level->MoneyAmount >= price) return true;
    refuseSkill(RefusalReason::TooFewCoins, handler);
    return false;
}

std::vector<Handle<Block>> M_Input::blocksInTowers() const {
    std::vector<Handle<Block>> blocks;
    for (const Handle<GameObject>& towerObject : TowerList)
        if (Tower* tower = towerOf(towerObject.get()))
            for (int i = 0; i < tower->blockCount(); ++i)
                if (Block* block = tower->blockAt(i)) blocks.emplace_back(block);
    return blocks;
}

void M_Input::BombSkillButton() {
    if (!canBuySkill(BombPrice, "BombSkillButton")) return;
    // Fewer than two blocks could never finish the bomb, and there is no way back out of it.
    if (blocksInTowers().size() < kPicksPerSkill)
        return refuseSkill(RefusalReason::TooFewBlocks, "BombSkillButton");
    SkillPart = true;
    startTargeting(BombInfo);
    BombSkillPart = true;
    M_Level::I->MoneyFunc(-BombPrice);
}

void M_Input::ChangeSkillButton() {
    if (!canBuySkill(ChangePrice, "ChangeSkillButton")) return;
    if (blocksInTowers().size() < kPicksPerSkill)
        return refuseSkill(RefusalReason::TooFewBlocks, "ChangeSkillButton");
    SkillPart = true;
    ChangeSkillPart = true;
    startTargeting(ChangeInfo);
    M_Level::I->MoneyFunc(-ChangePrice);
}

void M_Input::startTargeting(const Handle<GameObject>& info) {
    blockList.clear();
    blockTweens.clear();
    skills::slideInfoIn(info);
    setTowerColliders(TowerList, false);
    blockList = blocksInTowers();
    Random& random = engine().random();
    for (const Handle<Block>& candidate : blockList) {
        Block* block = candidate.get();
        setCollider(block->gameObject(), true);
        blockTweens.push_back(skills::startWobble(*block, random));
    }
}

void M_Input::endTargeting() {
    for (const TweenRef& wobble : blockTweens) skills::stopWobble(wobble);
    for (const Handle<Block>& candidate : blockList) {
        Block* block = candidate.get();
        if (!block) continue;
        setCollider(block->gameObject(), false);
        skills::standUpright(*block);
    }
    setTowerColliders(TowerList, true);
}

bool M_Input::newPress() const {
    return engine().input().getMouseButton(0) && !TouchDownBool;
}

Block* M_Input::pickCandidate() {
    TouchDownBool = true;
    Camera* camera = wired(Camera::main(), "the main camera to tap a block");
    if (!camera) return nullptr;
    Ray ray = camera->screenPointToRay(engine().input().mousePosition());
    auto hit = engine().physics().raycast(ray, 100.0f, BlockLayer);
    if (!hit || !hit->object) return nullptr;
    Block* block = hit->object->getComponent<Block>();
    if (!block) return nullptr;
    bool candidate = std::any_of(blockList.begin(), blockList.end(),
                                 [block](const Handle<Block>& b) { return b.get() == block; });
    // A block of a tower that a move or a merge holds is left alone until the tower is free.
    Tower* tower = skills::towerHolding(*block);
    if (!candidate || !tower || tower->TowerTask) return nullptr;
    setCollider(block->gameObject(), false);
    return block;
}

int M_Input::pickableCandidates() const {
    int count = 0;
    for (const Handle<Block>& candidate : blockList) {
        Block* block = candidate.get();
        if (!block || block->gameObject().isDestroyRequested()) continue;
        auto* collider = block->gameObject().getComponent<BoxCollider>();
        if (collider && collider->enabled() && skills::towerHolding(*block)) ++count;
    }
    return count;
}

bool M_Input::skillMovesUnderWay() const {
    for (const Handle<GameObject>& towerObject : TowerList)
        if (const Tower* tower = towerOf(towerObject.get()))
            if (tower->blocksSettling()) return true;
    return false;
}

void M_Input::CheckMergeEverywhere(float delay) {
    for (const Handle<GameObject>& towerObject : TowerList)
        if (Tower* tower = towerOf(towerObject.get())) tower->invoke("CheckMerge", delay);
}

}  // namespace zel
