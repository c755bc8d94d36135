// What the skills do to single blocks: the bomb that takes a block out of its tower and drops
// the blocks above it (the hop and fall itself is the block's own, board/BlockMoves.cpp), and
// the relabel of a block that a change or a shuffle gave a new number.
#include <algorithm>

#include "board/Block.h"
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
constexpr float kRelabelFadeSeconds = 0.15f;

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
