// What the skills do to single blocks: the bomb that takes a block out of its tower and drops
// the blocks above it, the hop-and-fall that settles blocks into their slots after a skill, and
// the relabel of a block that a change or a shuffle gave a new number.
#include <algorithm>

#include "board/Block.h"
#include "board/BoardDef.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "platform/Engine.h"
#include "platform/Tween.h"
#include "platform/Wiring.h"

namespace zel {

namespace {

constexpr float kShrinkSeconds = 0.3f;
constexpr float kDropWaitSeconds = 0.2f;
// Each block above the gap waits this much longer than the one below it.
constexpr float kDropStagger = 0.05f;
constexpr float kHopHeight = 0.3f;
constexpr float kHopSeconds = 0.03f;
constexpr float kFallSecondsPerSlot = 0.1f;
constexpr float kRelabelFadeSeconds = 0.15f;

// A skill's drops and falls go by the board's slots.
float slotHeight() {
    return boardDef().perYpos;
}

}  // namespace

Routine Block::BombFunc() {
    // Everything the second step needs is taken now: the block is gone by then.
    Tower* owner = tower();
    Handle<Tower> tower(owner);
    int index = -1;
    if (owner) {
        auto it =
            std::find_if(owner->Blocks.begin(), owner->Blocks.end(),
                         [this](const Handle<GameObject>& b) { return b.get() == &gameObject(); });
        if (it != owner->Blocks.end()) {
            index = static_cast<int>(it - owner->Blocks.begin());
            owner->Blocks.erase(it);
        }
    }

    stopSkillMove();
    Handle<GameObject> self(gameObject());
    tween::scale(transform(), Vec3(0.0f), kShrinkSeconds)
        .setEase(Ease::InBack)
        .setLoops(1)
        .onComplete([self] {
            GameObject* block = self.get();
            if (!block) return;
            Vec3 where = block->transform().position();
            Scene& scene = block->scene();
            scene.destroy(*block);
            const M_Input* input = wired(M_Input::I, "M_Input for the bomb's effect");
            if (input && !input->BombEffect) reportMissing("M_Input.BombEffect");
            if (input && input->BombEffect)
                scene.instantiate(input->BombEffect, where, kIdentityRotation);
        });

    co_await waitSeconds(kDropWaitSeconds);

    // A block that had already left its tower's list leaves a gap nowhere: nothing drops.
    Tower* t = tower.get();
    if (!t || index < 0) co_return;
    for (int i = index; i < t->blockCount(); ++i)
        if (Block* above = t->blockAt(i))
            above->BombFuncMove(static_cast<float>(i) * kDropStagger, 1);
}

void Block::BombFuncMove(float delay, int MoveLevel) {
    // A block still on its way down from an earlier drop is measured from where that drop
    // ends, so that two drops in a row end two slots lower, in a slot.
    Vec3 from = isSkillMoving() ? skillMoveEnd_ : transform().localPosition();
    Vec3 end = from - Vec3(0.0f, slotHeight() * static_cast<float>(MoveLevel), 0.0f);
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
                const M_Input* input = wired(M_Input::I, "M_Input for a block's fall");
                if (input && !input->BombFallCurve.empty()) fall.setEase(input->BombFallCurve);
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

void Block::ShuffleTextUpdate() {
    writeLabel();
    if (!objectMat) return;
    M_Input* input = wired(M_Input::I, "M_Input for a relabelled block");
    const ColorScriptable* colors =
        input ? wired(input->colorPack.get(), "M_Input.colorPack") : nullptr;
    if (!colors || !colors->has(BlockNumber)) return;
    const Color& face = colors->NumbersColor[BlockNumber];
    if (NumberText) NumberText->color = colors->labelOn(face);
    tween::materialColor(Handle<Object>(this), objectMat, face, kRelabelFadeSeconds);
}

}  // namespace zel
