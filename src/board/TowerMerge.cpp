// Merging equal neighbours inside a tower after a skill has rearranged the board: the lowest
// equal pair becomes one block a number higher, the stack hops and settles into its slots, and
// the tower looks again a quarter of a second later until no equal neighbours are left.
//
// The chain keeps the tower reserved while it runs. A check that finds the tower held by
// something else (a flight into it, a drop's merge chain, a wave being placed, a skill still
// running) waits a quarter of a second and looks again, so that two things never
// move the same blocks at once.
#include <algorithm>

#include "board/Block.h"
#include "board/BoardDef.h"
#include "board/Tower.h"
#include "platform/Engine.h"
#include "platform/Tween.h"

namespace zel {

namespace {

constexpr float kMergeSlideSeconds = 0.075f;
constexpr float kNextCheckSeconds = 0.25f;
const char* const kCheckMerge = "CheckMerge";

// Some tower of the board other than this one still runs its chain after a skill.
bool otherChainRunning(const Tower& self) {
    for (const Tower* tower : boardDef().towers())
        if (tower && tower != &self && tower->isMergingAfterSkill()) return true;
    return false;
}

}  // namespace

void Tower::awake() {
    defineMethod(kCheckMerge, [this] { CheckMerge(); });
}

bool Tower::busyElsewhere() const {
    const BoardDef& board = boardDef();
    if (TowerTask && !skillChain_) return true;
    // A chain under way holds its tower, so a skill cannot take its blocks; a new chain waits
    // until the skill has let its candidates go.
    return (board.skillRunning() && !skillChain_) || board.waveBeingPlaced();
}

void Tower::CheckMerge() {
    // The merge under way checks again itself when it has landed.
    if (mergeUnderWay_) return;
    // This check covers every one still pending: they were all asked for before now.
    cancelInvoke(kCheckMerge);
    if (boardDef().gameEnded()) {
        if (skillChain_) endSkillChain();
        return;
    }
    if (busyElsewhere()) {
        invoke(kCheckMerge, kNextCheckSeconds);
        return;
    }

    boardDef().mergeChainRunning(true);
    TowerTask = true;
    int runNumber = 0;
    Handle<GameObject> runStart;
    for (const Handle<GameObject>& entry : Blocks) {
        const Block* block = blockOf(entry);
        if (!block) continue;
        if (block->BlockNumber == runNumber && runStart) {
            skillChain_ = true;
            startRoutine(mergeNeighbours(entry, runStart));
            return;
        }
        runNumber = block->BlockNumber;
        runStart = entry;
    }
    // The chain ends once the stack stands in its slots: until then a wave or a save would
    // take blocks in mid-air.
    if (skillChain_ && blocksSettling()) {
        invoke(kCheckMerge, kNextCheckSeconds);
        return;
    }
    endSkillChain();
}

bool Tower::blocksSettling() const {
    for (int i = 0; i < blockCount(); ++i)
        if (const Block* block = blockAt(i); block && block->isSkillMoving()) return true;
    return false;
}

void Tower::endSkillChain() {
    skillChain_ = false;
    TowerTask = false;
    // Another tower still merging keeps the waves waiting.
    if (!otherChainRunning(*this)) boardDef().mergeChainRunning(false);
}

Routine Tower::mergeNeighbours(Handle<GameObject> upper, Handle<GameObject> lower) {
    mergeUnderWay_ = true;
    if (Block* up = upper->getComponent<Block>()) up->stopSkillMove();
    tween::move(upper->transform(), lower->transform().position(), kMergeSlideSeconds)
        .setEase(Ease::InQuart);
    std::erase(Blocks, lower);
    co_await waitSeconds(kMergeSlideSeconds);
    mergeUnderWay_ = false;

    if (Block* up = blockOf(upper)) {
        up->BlockNumber += 1;
        up->TextUpdate();
        up->MergeAnim();
        up->BlockFinishCheck();
        boardDef().mergedInto(up->BlockNumber);
    }
    if (GameObject* merged = lower.get()) scene().destroy(*merged);
    for (int i = 0; i < blockCount(); ++i)
        if (Block* block = blockAt(i)) block->SkillMergeMove(i);
    invoke(kCheckMerge, kNextCheckSeconds);
}

}  // namespace zel
