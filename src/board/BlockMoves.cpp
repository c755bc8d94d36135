// A block's own moves between slots: the hop and fall that drops it after a bomb or settles it
// into its slot after a merge inside its tower, and the check that finishes a block once it
// reaches the target number (the game flies it off the board through the board's definition).
#include "board/Block.h"
#include "board/BoardDef.h"
#include "board/Tower.h"
#include "platform/Tween.h"

namespace zel {

namespace {

constexpr float kHopHeight = 0.3f;
constexpr float kHopSeconds = 0.03f;
constexpr float kFallSecondsPerSlot = 0.1f;

}  // namespace

void Block::BlockFinishCheck() {
    if (BlockNumber != TargetInt || BlockReachTarget) return;
    BlockReachTarget = true;
    BlockFinish();
}

void Block::BlockFinish() {
    boardDef().blockFinished(*this);
}

void Block::BombFuncMove(float delay, int MoveLevel) {
    // A block still on its way down from an earlier drop is measured from where that drop
    // ends, so that two drops in a row end two slots lower, in a slot.
    Vec3 from = isSkillMoving() ? skillMoveEnd_ : transform().localPosition();
    Vec3 end = from - Vec3(0.0f, boardDef().perYpos * static_cast<float>(MoveLevel), 0.0f);
    hopAndFall(end, delay * 0.5f, delay, static_cast<float>(MoveLevel) * kFallSecondsPerSlot);
}

void Block::SkillMergeMove(int MoveLevel) {
    hopAndFall(Tower::slotPosition(MoveLevel), 0.0f, 0.0f,
               static_cast<float>(MoveLevel) * kFallSecondsPerSlot);
}

void Block::hopAndFall(Vec3 localEnd, float hopDelay, float fallDelay, float fallSeconds) {
    stopSkillMove();
    skillMoveEnd_ = localEnd;
    Handle<Block> self(this);
    Vec3 hopTop = transform().localPosition() + Vec3(0.0f, kHopHeight, 0.0f);
    skillMove_ =
        tween::localMove(transform(), hopTop, kHopSeconds)
            .setDelay(hopDelay)
            .setEase(Ease::OutQuad)
            .onComplete([self, localEnd, fallDelay, fallSeconds] {
                Block* block = self.get();
                if (!block) return;
                TweenRef fall =
                    tween::localMove(block->transform(), localEnd, fallSeconds).setDelay(fallDelay);
                // Without an authored curve the fall keeps the tween's own ease.
                if (const Curve& ease = boardDef().BombFallCurve; !ease.empty()) fall.setEase(ease);
                block->skillMove_ = fall;
            });
}

void Block::stopSkillMove() {
    skillMove_.kill();
    skillMove_ = TweenRef();
}

bool Block::isSkillMoving() const {
    return skillMove_.isActive();
}

}  // namespace zel
