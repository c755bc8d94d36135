// Carrying out a bought bomb or change, one physics step at a time: a lifted block goes home
// first, then the bomb waits for two tapped blocks and the change for two picks, and each ends
// with every tower merging the equal neighbours it has left.
#include "board/Block.h"
#include "controller/M_Input.h"
#include "platform/Engine.h"
#include "platform/Tween.h"
#include "skills/SkillLooks.h"
#include "skills/SkillTiming.h"

namespace zel {

namespace {

constexpr int kBombFinishing = 3;
constexpr float kBombEndSeconds = 0.5f;

const Vec3 kFirstPickScale(0.8f);
constexpr float kFirstPickSeconds = 0.15f;
constexpr float kShrinkAt = 0.15f;
constexpr float kExchangeAt = 0.4f;
constexpr float kChangeEndAt = 0.7f;
constexpr float kShrinkGrowSeconds = 0.25f;

void scaleTo(const Handle<GameObject>& object, Vec3 end) {
    if (object) tween::scale(object->transform(), end, kShrinkGrowSeconds).setEase(Ease::InBack);
}

}  // namespace

void M_Input::SkillUpdate() {
    // A block held above the board goes back into its own tower.
    if (Block_) BackToMainTower();
    if (BombSkillPart) bombStep();
    if (ChangeSkillPart) changeStep();
}

void M_Input::bombStep() {
    if (BombingCounter <= 1) {
        if (newPress())
            if (Block* hit = pickCandidate()) {
                startRoutine(hit->BombFunc());
                BombingCounter += 1;
            }
        if (!engine().input().getMouseButton(0)) TouchDownBool = false;
        // Blocks merged away or finished meanwhile: the bomb ends with what it has hit.
        if (BombingCounter <= 1 && pickableCandidates() < 2 - BombingCounter) BombingCounter = 2;
    }
    if (BombingCounter == 2) {
        BombingCounter = kBombFinishing;
        CheckMergeEverywhere(skills::kCheckMergeSeconds);
        Handle<M_Input> self(this);
        tween::timer(Handle<Object>(this), kBombEndSeconds).onComplete([self] {
            if (M_Input* me = self.get()) me->bombEnd();
        });
    }
}

void M_Input::bombEnd() {
    BombSkillPart = false;
    SkillPart = false;
    TouchDownBool = false;
    BombingCounter = 0;
    endTargeting();
    skills::slideInfoOut(BombInfo);
}

void M_Input::changeStep() {
    if (!Block1 && !Block2 && newPress())
        if (Block* hit = pickCandidate()) {
            Block1 = hit->gameObject();
            tween::scale(Block1->transform(), kFirstPickScale, kFirstPickSeconds)
                .setEase(Ease::InBack);
        }
    if (Block1 && !Block2 && newPress())
        if (Block* hit = pickCandidate()) Block2 = hit->gameObject();

    if (Block1 && Block2) {
        swapPicked();
    } else if (pickableCandidates() < (Block1 ? 1 : 2)) {
        // Too few blocks are left to pick from: the change ends without an exchange.
        ChangeSkillPart = false;
        endTargeting();
        if (Block* first = blockOf(Block1)) scaleTo(Block1, first->restScale());
        changeEnd();
    }
    if (!engine().input().getMouseButton(0)) TouchDownBool = false;
}

void M_Input::swapPicked() {
    ChangeSkillPart = false;
    endTargeting();
    Handle<M_Input> self(this);
    Handle<Object> owner(this);
    Handle<GameObject> first = Block1, second = Block2;
    tween::timer(owner, kShrinkAt).onComplete([first, second] {
        scaleTo(first, Vec3(0.0f));
        scaleTo(second, Vec3(0.0f));
    });
    tween::timer(owner, kExchangeAt).onComplete([self, first, second] {
        Block* a = blockOf(first);
        Block* b = blockOf(second);
        if (a && b) {
            std::swap(a->BlockNumber, b->BlockNumber);
            a->ShuffleTextUpdate();
            b->ShuffleTextUpdate();
        }
        if (a) scaleTo(first, a->restScale());
        if (b) scaleTo(second, b->restScale());
        if (M_Input* me = self.get()) me->CheckMergeEverywhere(skills::kCheckMergeSeconds);
    });
    tween::timer(owner, kChangeEndAt).onComplete([self] {
        if (M_Input* me = self.get()) me->changeEnd();
    });
}

void M_Input::changeEnd() {
    SkillPart = false;
    Block1 = nullptr;
    Block2 = nullptr;
    skills::slideInfoOut(ChangeInfo);
}

}  // namespace zel
