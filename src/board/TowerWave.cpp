// A tower's share of a wave: a new block rises into the bottom slot and lifts the stack; a stack
// that grows past the tower's height throws its top block off and loses the game.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "board/Block.h"
#include "board/BoardDef.h"
#include "board/Tower.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Tween.h"

namespace zel {

namespace {

constexpr int kLowestWaveNumber = 1;
constexpr int kHighestWaveNumber = 14;
// Draws a wave block may take to find an allowed number before it settles on the nearest one.
constexpr int kWaveDrawLimit = 200;
constexpr float kRiseSeconds = 0.3f;
// A block whose place changed while it moved slips into its slot this quickly.
constexpr float kSettleSeconds = 0.1f;
constexpr float kSlotTolerance = 1e-4f;
// Beyond this a draw is out of range whatever it is; keeps the conversion to int defined.
constexpr float kDrawMagnitudeLimit = 1.0e6f;
const Vec3 kThrowLift(0.0f, 150.0f, 0.0f);
constexpr float kThrowPush = 50.0f;
constexpr float kThrowSpin = 75.0f;
// Thrown blocks are pushed toward this point in front of the row.
constexpr float kThrowTargetX = 0.0f;
constexpr float kThrowTargetZ = -4.0f;
constexpr float kThrownBlockMass = 1.0f;

bool isAllowed(int n, int above) {
    return n >= kLowestWaveNumber && n <= kHighestWaveNumber && n != above;
}

// The allowed number nearest to a draw; the lower one when two are as near.
int nearestAllowed(int draw, int above) {
    int best = kLowestWaveNumber;
    long bestDistance = -1;
    for (int n = kLowestWaveNumber; n <= kHighestWaveNumber; ++n) {
        if (n == above) continue;
        long distance = std::labs(static_cast<long>(n) - draw);
        if (bestDistance < 0 || distance < bestDistance) {
            best = n;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

void Tower::NewSetTower(float Avarage, bool helpSet) {
    bool hadBlocks = blockCount() > 0;

    // Room at the bottom: every entry moves up by one.
    Blocks.insert(Blocks.begin(), Handle<GameObject>());
    GameObject* object = createBlockObject(Vec3(0.0f, -startYpos, 0.0f));
    if (!object) {
        Blocks.erase(Blocks.begin());
        return;
    }
    Blocks[0] = object;

    Block* below = blockAt(1);
    int above = below ? below->BlockNumber : 0;
    int n = chooseWaveNumber(Avarage, helpSet, hadBlocks && below, above);
    if (Block* block = object->getComponent<Block>()) {
        block->BlockNumber = std::clamp(n, kLowestWaveNumber, kHighestWaveNumber);
        block->TextUpdate();
    }

    bool overflow = blockCount() > TowerHeight;
    if (overflow) throwTopBlock();

    int last = blockCount() - 1;
    Handle<Tower> self(this);
    for (int i = 0; i <= last; ++i) {
        GameObject* block = Blocks[i].get();
        if (!block) continue;
        if (overflow && i == last) continue;  // thrown, not moved
        // A block in flight or sliding reaches its new slot when that move ends.
        Block* b = block->getComponent<Block>();
        if (!b || b->InMotion) continue;
        // A block still settling after a skill rises from where it is instead.
        b->stopSkillMove();
        Handle<GameObject> moved(*block);
        b->restTween.kill();
        b->restTween = tween::localMove(block->transform(), localSlot(i), kRiseSeconds)
                           .onComplete([self, moved] {
                               // The stack may have changed under the rise (a merge chain slid on).
                               if (Tower* tower = self.get())
                                   if (GameObject* b = moved.get()) tower->settleBlock(*b);
                           });
    }
}

bool Tower::blocksRising() const {
    for (int i = 0; i < blockCount(); ++i)
        if (const Block* block = blockAt(i); block && block->restTween.isActive()) return true;
    return false;
}

int Tower::indexOf(const GameObject& block) const {
    for (int i = 0; i < blockCount(); ++i)
        if (Blocks[static_cast<std::size_t>(i)].get() == &block) return i;
    return -1;
}

void Tower::settleBlock(GameObject& block) {
    int index = indexOf(block);
    Block* b = block.getComponent<Block>();
    if (index < 0 || !b || b->InMotion) return;
    Vec3 slot = localSlot(index);
    if (glm::length(block.transform().localPosition() - slot) <= kSlotTolerance) return;
    b->restTween.kill();
    b->restTween = tween::localMove(block.transform(), slot, kSettleSeconds);
}

int Tower::drawWaveNumber(float average) {
    const BoardDef& board = boardDef();
    float u = engine().random().value();
    float product = board.RandomNumberCurve.evaluate(u) * (board.RandomMultiply + average);
    if (!std::isfinite(product)) return 0;
    product = std::clamp(product, -kDrawMagnitudeLimit, kDrawMagnitudeLimit);
    return static_cast<int>(product);  // toward zero
}

int Tower::chooseWaveNumber(float average, bool helpSet, bool hadBlocks, int above) {
    if (!hadBlocks) return drawWaveNumber(average);

    int n = 0;
    if (helpSet) {
        int lowest = boardDef().lowestNumber();
        n = lowest == 0 ? 1 : lowest;
        // The help number itself is kept even above 14 unless it equals the block above.
        if (n != above) return n;
    }
    for (int draw = 0; draw < kWaveDrawLimit; ++draw) {
        n = drawWaveNumber(average);
        if (isAllowed(n, above)) return n;
    }
    int nearest = nearestAllowed(n, above);
    engine().log().warning("Tower " + gameObject().name() +
                           ": no wave number from 1 to 14 apart from " + std::to_string(above) +
                           " in " + std::to_string(kWaveDrawLimit) + " draws (last " +
                           std::to_string(n) + "); taking " + std::to_string(nearest));
    return nearest;
}

void Tower::throwTopBlock() {
    int last = blockCount() - 1;
    GameObject* top = Blocks[last].get();
    if (top) {
        top->setName("FailBlock");
        for (int i = std::max(0, last - 1); i <= last; ++i)
            if (Blocks[i])
                if (auto* collider = Blocks[i]->getComponent<BoxCollider>())
                    collider->setEnabled(true);
        // The flight must not be fought by a tween still moving the block. A block that was
        // still flying in never lands, so what its move reserved is released here.
        if (engine().tweens().kill(*top) > 0) {
            TowerTask = false;
            boardDef().moveCut();
        }
        auto& body = top->addComponent<Rigidbody>();
        body.mass = kThrownBlockMass;
        Vec3 tower = transform().position();
        Vec3 towardFront(kThrowTargetX - tower.x, 0.0f, kThrowTargetZ - tower.z);
        body.addForce(kThrowLift, ForceMode::Force);
        body.addForce(kThrowPush * towardFront, ForceMode::Force);
        body.addTorque(kThrowSpin * towardFront, ForceMode::Force);
    }
    boardDef().towerFailed();
}

}  // namespace zel
