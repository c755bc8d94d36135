// The merge chain a drop starts: equal blocks become one block a number higher, and the chain
// slides on down the tower while the block below carries the new number. Every merge after the
// first is a combo (double score, a "COMBO X" label); the third merge of a chain starts the
// ten-second freeze of the wave timer. After every landing and merge the board is searched for
// a pair of equal numbers, which also keeps the highest and lowest number up to date.
#include <algorithm>
#include <cmath>
#include <string>

#include "board/Block.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "controller/WaveBarColors.h"
#include "feedback/MySoundSystem.h"
#include "feedback/Shake.h"
#include "game/M_Level.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/TweenAnimation.h"
#include "platform/Wiring.h"

namespace zel {

namespace {

constexpr float kSlideSeconds = 0.075f;
constexpr float kAfterMergeSeconds = 0.1f;
constexpr float kFreezeSeconds = 10.0f;
constexpr Vec2 kComboLabelPosition{0.0f, 550.0f};

// The block second from the top of the tower, or an empty handle.
Handle<GameObject> secondFromTop(const Tower& tower) {
    if (tower.blockCount() < 2) return {};
    return tower.Blocks[tower.blockCount() - 2];
}

// Takes the block under the top block off the tower, for the top block to merge with.
Handle<GameObject> takeBlockUnderTop(Tower& tower) {
    Handle<GameObject> bottom = secondFromTop(tower);
    if (bottom) std::erase(tower.Blocks, bottom);
    return bottom;
}

void setActive(const Handle<GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

Routine M_Input::CheckToMerge(Handle<GameObject> tower, Handle<GameObject> TopBlock, float MoveTime,
                              float EnterTime, Handle<Tower> towerScript,
                              Handle<GameObject> bottom) {
    MergeTime = true;
    if (Tower* t = towerScript.get(); t && !bottom) bottom = takeBlockUnderTop(*t);
    if (!bottom) {
        endMergeChain(towerScript.get());
        co_return;
    }
    co_await waitSeconds(MoveTime);
    co_await waitSeconds(EnterTime);

    Block* top = blockOf(TopBlock);
    if (!top || !towerScript) {
        // The block or its tower went away during the descent.
        endMergeChain(towerScript.get());
        co_return;
    }
    mergeAway(*top, bottom);
    co_await waitSeconds(kAfterMergeSeconds);

    Tower* t = towerScript.get();
    if (t) releaseAfterMerge(*t);
    if (!t || !chainGoesOn(*t, TopBlock)) {
        endMergeChain(t);
        co_return;
    }
    t->TowerTask = true;
    co_await waitSeconds(kSlideSeconds);

    t = towerScript.get();
    Handle<GameObject> partner =
        t && TopBlock ? slideOntoBlockBelow(*t, TopBlock) : Handle<GameObject>();
    if (!partner) {
        endMergeChain(t);
        co_return;
    }
    co_await waitSeconds(kSlideSeconds);

    t = towerScript.get();
    top = blockOf(TopBlock);
    if (top) top->InMotion = false;
    if (!t || !top) {
        endMergeChain(t);
        co_return;
    }
    landCombo(*t, *top, partner);
    startRoutine(CheckToMerge(tower, TopBlock, 0.0f, 0.0f, towerScript, partner));
    if (ComboInt == 3) freezeCountdown(TopBlock);
}

// The merge itself: the top block rises by one, with its looks, sound and score, and the block
// it merged with leaves the scene.
void M_Input::mergeAway(Block& top, const Handle<GameObject>& bottom) {
    Shake::requestOnMainCamera();
    top.BlockNumber += 1;
    top.TextUpdate();
    top.MergeAnim();
    top.BlockFinishCheck();
    MySoundSystem::PlaySound("Merge");
    if (M_Level* level = wired(M_Level::I, "M_Level to score a merge"))
        level->addScore(ComboInt > 1 ? 2 * top.BlockNumber : top.BlockNumber);
    if (bottom) scene().destroy(*bottom);
}

// After each merge the tower is free for a moment, and a wave falls due once no two blocks on
// the board share a number.
void M_Input::releaseAfterMerge(Tower& tower) {
    tower.TowerTask = false;
    if (!IsSetAvailable()) NewSetWait = true;
}

// The chain goes on while the merged block is still the tower's top (a finished block has left
// the list) and the block below it carries its new number.
bool M_Input::chainGoesOn(const Tower& tower, const Handle<GameObject>& topBlock) const {
    bool stillOnTop = !tower.Blocks.empty() && tower.Blocks.back() == topBlock;
    const Block* below = blockOf(secondFromTop(tower));
    const Block* top = blockOf(topBlock);
    return stillOnTop && top && below && below->BlockNumber == top->BlockNumber;
}

// The block slid onto leaves the stack now, so the surviving block's place is the slot it
// slides into: a wave during the slide lifts both together. The block slid onto, or none when
// the top block is no longer on top of a block to slide onto.
Handle<GameObject> M_Input::slideOntoBlockBelow(Tower& tower, const Handle<GameObject>& topBlock) {
    Handle<GameObject> partner = secondFromTop(tower);
    if (!partner || tower.Blocks.back() != topBlock) return {};
    std::erase(tower.Blocks, partner);
    if (Block* sliding = blockOf(topBlock)) sliding->startCarried();
    tween::localMove(topBlock->transform(), slotPosition(tower.indexOf(*topBlock)), kSlideSeconds)
        .setEase(Ease::InQuart);
    return partner;
}

// The slide has landed: the block settles in its slot, the combo counts, and the block it slid
// onto hides until the next merge takes it away.
void M_Input::landCombo(Tower& tower, Block& top, const Handle<GameObject>& partner) {
    tower.settleBlock(top.gameObject());
    ComboInt += 1;
    showComboLabel();
    top.MergeEffect();
    setActive(partner, false);
}

void M_Input::endMergeChain(Tower* tower) {
    if (tower) tower->TowerTask = false;
    // A tower still merging after a skill keeps the waves waiting.
    MergeTime =
        std::any_of(TowerList.begin(), TowerList.end(), [this](const Handle<GameObject>& t) {
            const Tower* other = towerOf(t.get());
            return other && other->isMergingAfterSkill();
        });
    isBlockTask = false;
    ComboInt = 1;
}

// "COMBO X" and the chain position, popping up on the canvas; the label stays in the scene.
void M_Input::showComboLabel() {
    if (!ComboEffectPrefab) {
        reportMissing("M_Input.ComboEffectPrefab");
        return;
    }
    GameObject& label = scene().instantiate(ComboEffectPrefab);
    if (GameObject* canvas = scene().findWithTag("Canvas"))
        label.transform().setParent(&canvas->transform(), true);
    Vec3 local = label.transform().localPosition();
    label.transform().setLocalPosition(Vec3(kComboLabelPosition, local.z));
    if (label.transform().childCount() > 0)
        if (auto* text = label.transform().child(0)->gameObject().getComponent<Text>())
            text->text = "COMBO X" + std::to_string(ComboInt);
    if (auto* animation = label.getComponent<TweenAnimation>()) animation->restart();
}

void M_Input::freezeCountdown(Handle<GameObject> topBlock) {
    if (M_Level* level = wired(M_Level::I, "M_Level for the freeze bar")) level->FreezeFunc();
    FreezeChange(true);
    Handle<Text> label = freezeTimeText;
    Handle<M_Input> self(this);
    tween::floatTo(Handle<Object>(this), 0.0f, 1.0f, kFreezeSeconds,
                   [label](float value) {
                       // Whole seconds left; halves go to the even neighbour.
                       int elapsed = static_cast<int>(std::nearbyint(kFreezeSeconds * value));
                       if (label) label->text = std::to_string(10 - elapsed);
                   })
        .setEase(Ease::Linear)
        .onComplete([self, topBlock] {
            M_Input* me = self.get();
            if (!me) return;
            me->FreezeChange(false);
            if (topBlock && me->mergeDoubleParticle)
                me->scene().instantiate(me->mergeDoubleParticle, topBlock->transform().position(),
                                        kIdentityRotation);
        });
}

void M_Input::FreezeChange(bool on) {
    Freeze = on;
    Image* frozen = fillImageFreeze.get();
    if (!frozen) return;
    GameObject& frozenObject = frozen->gameObject();
    if (on && !frozenObject.activeSelf()) {
        frozenObject.setActive(true);
        if (fillImage) {
            frozen->fillAmount = fillImage->fillAmount;
            fillImage->color = kFreezeColor;
        }
        setActive(freezeImage, true);
    } else if (!on && frozenObject.activeSelf()) {
        frozenObject.setActive(false);
        if (fillImage) fillImage->color = kWaveFillColor;
        setActive(freezeImage, false);
    }
}

bool M_Input::IsSetAvailable() {
    std::vector<int> numbers;
    for (const Handle<GameObject>& towerObject : TowerList) {
        Tower* tower = towerOf(towerObject.get());
        if (!tower) continue;
        for (const Handle<GameObject>& b : tower->Blocks)
            if (Block* block = blockOf(b)) numbers.push_back(block->BlockNumber);
    }
    if (Block* lifted = liftedBlock()) numbers.push_back(lifted->BlockNumber);

    if (M_Level* level = wired(M_Level::I, "M_Level to keep the highest and lowest numbers")) {
        auto [lowest, highest] = std::minmax_element(numbers.begin(), numbers.end());
        level->MaksNumberInGame = numbers.empty() ? 0 : *highest;
        level->MinNumberInGame = numbers.empty() ? 0 : *lowest;
    }
    std::sort(numbers.begin(), numbers.end());
    return std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end();
}

}  // namespace zel
