// Block moves: the lift of a tower's top block, the drop into a tower (plain or onto an equal
// block), the queued drop chosen during a lift, the return to the origin tower, and the
// two-stage flight that ends every drop and return.
#include <cmath>

#include "board/Block.h"
#include "board/Slot.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "feedback/M_Haptic.h"
#include "feedback/MySoundSystem.h"
#include "platform/Engine.h"

namespace zel {

namespace {

void softPulse() {
    if (auto* haptic = M_Haptic::I()) haptic->SoftImpact();
}

int numberOf(const GameObject* object) {
    const Block* block = object ? object->getComponent<Block>() : nullptr;
    return block ? block->BlockNumber : 0;
}

Vec3 entryPoint(const Tower& tower) {
    return tower.EntryPos ? tower.EntryPos->transform().position() : tower.transform().position();
}

Transform* blockParentOf(Tower& tower) {
    return tower.BlockParent ? &tower.BlockParent->transform() : &tower.transform();
}

// The ghost block's colour for a number: the table colour cut to 8 bits a channel, see-through.
Color ghostColor(const ColorScriptable* colors, int number) {
    Color c = colors && colors->has(number) ? colors->NumbersColor[number] : Color(1.0f);
    auto to8Bits = [](float channel) { return std::floor(channel * 255.0f) / 255.0f; };
    return Color(to8Bits(c.r), to8Bits(c.g), to8Bits(c.b), 119.0f / 255.0f);
}

}  // namespace

Vec3 M_Input::slotPosition(int index) const {
    return slotLocalPosition(startYpos, perYpos, index);
}

void M_Input::TouchForExit(GameObject& hitObject) {
    Tower* tower = towerOf(&hitObject);
    if (!tower || tower->Blocks.empty() || !tower->Blocks.back()) return;

    Tower_ = hitObject;
    isAvailable = false;
    Block_ = tower->Blocks.back();
    tower->Blocks.pop_back();
    Target = entryPoint(*tower);
    // A block still settling after a skill, or into its slot, is lifted from where it is.
    if (Block* lifted = liftedBlock()) {
        lifted->stopSkillMove();
        lifted->restTween.kill();
    }

    Handle<M_Input> self(this);
    blockExitTween = tween::move(Block_->transform(), Target, ExitAnimTime).onComplete([self] {
        if (M_Input* me = self.get()) me->liftEnded();
    });
    softPulse();
    if (FadeBlockMaterial)
        FadeBlockMaterial->color = ghostColor(colorPack.get(), numberOf(Block_.get()));
    isBlockTask = true;
}

void M_Input::liftEnded() {
    if (isSavedInput) {
        if (Block_) {
            SavedInputFunc();
        } else {
            // The block was sent home during the lift: the queued drop is void.
            if (Tower* queued = towerOf(TowerSaved.get())) queued->TowerTask = false;
            isSavedInput = false;
            TowerSaved = nullptr;
        }
    }
    isAvailable = true;
    blockExitTween.setTimeScale(1.0f);
}

void M_Input::TouchForEnter(GameObject& hitObject) {
    if (Tower* target = towerOf(&hitObject)) drop(*target, hitObject, false);
}

void M_Input::SavedInputFunc() {
    GameObject* queuedObject = TowerSaved.get();
    if (Tower* target = towerOf(queuedObject)) {
        drop(*target, *queuedObject, true);
        return;
    }
    // The queued tower has gone: the block goes home.
    BackToMainTower();
    isSavedInput = false;
    TowerSaved = nullptr;
}

void M_Input::drop(Tower& target, GameObject& targetObject, bool queued) {
    GameObject* block = Block_.get();
    if (!block) return;

    if (target.blockCount() < target.TowerHeight) {
        target.TowerTask = true;
        block->transform().setParent(blockParentOf(target), true);
        Target = slotPosition(target.blockCount());
        int number = numberOf(block);
        bool onEqual = !target.Blocks.empty() && numberOf(target.Blocks.back().get()) == number;
        if (onEqual) Target.y -= perYpos;
        BlockGo(*block, entryPoint(target), Target, onEqual, target);
        target.Blocks.push_back(block);
        if (onEqual)
            startRoutine(CheckToMerge(targetObject, block, MoveAnimTime, EnterAnimTime, target));
    } else {
        // A full tower takes no block, not even onto an equal top.
        if (queued) target.TowerTask = false;
        BackToMainTower();
        refuseTower(RefusalReason::TowerFull, targetObject);
    }

    Tower_ = nullptr;
    Block_ = nullptr;
    Target = Vec3(0.0f);
    if (queued) {
        isSavedInput = false;
        TowerSaved = nullptr;
    }
}

void M_Input::BackToMainTower() {
    Tower* origin = towerOf(Tower_.get());
    GameObject* block = Block_.get();
    if (origin && block) {
        origin->TowerTask = true;
        block->transform().setParent(blockParentOf(*origin), true);
        Target = slotPosition(origin->blockCount());
        BlockGo(*block, entryPoint(*origin), Target, false, *origin);
        origin->Blocks.push_back(block);
    }
    Tower_ = nullptr;
    Block_ = nullptr;
    Target = Vec3(0.0f);
}

void M_Input::BlockGo(GameObject& block, Vec3 firstPos, Vec3 secondPos, bool isMerge,
                      Tower& towerScript) {
    Handle<M_Input> self(this);
    Handle<GameObject> moving(block);
    Handle<Tower> tower(towerScript);
    if (auto* carried = block.getComponent<Block>()) carried->startCarried();
    tween::move(block.transform(), firstPos, MoveAnimTime).onComplete([=] {
        M_Input* me = self.get();
        GameObject* b = moving.get();
        if (!me || !b) return;
        if (!isMerge && MySoundSystem::Instance) MySoundSystem::Instance->PlaySound("Fall", 0.1f);
        // The slot of the block's place now: a wave during the flight has lifted the stack.
        Vec3 slot = secondPos;
        if (Tower* t = tower.get())
            if (int index = t->indexOf(*b); index >= 0) slot = me->slotPosition(index);
        TweenRef descent = tween::localMove(b->transform(), slot, me->EnterAnimTime);
        const Curve& curve = isMerge ? me->MergeFallCurve : me->NotMergeFallCurve;
        if (!curve.empty()) descent.setEase(curve);
        descent.onComplete([=] {
            if (GameObject* landedBlock = moving.get()) {
                if (auto* b = landedBlock->getComponent<Block>()) b->InMotion = false;
                if (Tower* t = tower.get()) t->settleBlock(*landedBlock);
            }
            if (M_Input* m = self.get()) m->landed(moving, isMerge, tower);
        });
    });
}

void M_Input::landed(const Handle<GameObject>& block, bool isMerge, const Handle<Tower>& tower) {
    if (isMerge) {
        // The merge chain, timed to this moment, takes over from here.
        softPulse();
        if (GameObject* b = block.get())
            if (Block* merging = b->getComponent<Block>()) merging->MergeEffect();
        return;
    }
    if (!IsSetAvailable()) NewSetWait = true;
    softPulse();
    isBlockTask = false;
    if (Tower* t = tower.get()) t->TowerTask = false;
}

}  // namespace zel
