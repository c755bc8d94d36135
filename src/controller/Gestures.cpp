// Drags and flicks of a lifted block. A gesture runs from the first physics step at which a
// touch is down while a block is lifted to the first step with no touch down. A drag carries
// the block along the row once its lift has ended and drops it on the nearest tower at the
// release; a flick (a gesture that ends while the lift still plays) sends it a number of towers
// along the row once the lift ends. The ghost block marks where a block would land.
#include <cmath>

#include "board/Slot.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "platform/Camera.h"
#include "platform/Engine.h"

namespace zel {

namespace {

// The block travels this many times as far as the finger.
constexpr float kDragGain = 1.6f;
// Amplified travel at which a gesture counts as a drag.
constexpr float kDragThreshold = 0.1f;
// A drag that begins during the lift plays the rest of the lift this many times faster.
constexpr float kDraggedLiftSpeed = 3.0f;
// Amplified travel of the shortest flick, and the travel of one more tower along the row.
constexpr float kFlickThreshold = 0.15f;
constexpr float kFlickPerTower = 1.75f;
// The nearest tower takes a released block only within this horizontal distance.
constexpr float kNearTowerDistance = 2.0f;

bool isZero(Vec3 v) {
    return glm::dot(v, v) < 1e-10f;
}

float horizontalDistance(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

float M_Input::gestureWorldX(Vec2 screen) const {
    Camera* camera = Camera::main();
    if (!camera) return startPos.x;
    float depth = camera->worldToScreenPoint(startPos).z;
    return camera->screenToWorldPoint(Vec3(screen, depth)).x;
}

void M_Input::DragSteps() {
    GameObject* block = Block_.get();
    if (!block) return;
    Vec2 touch = engine().input().getTouch(0).position;

    if (isZero(startPos)) {
        startPos = block->transform().position();
        startPosOffset = -kDragGain * (gestureWorldX(touch) - startPos.x);
    }
    float d = kDragGain * (gestureWorldX(touch) - startPos.x);
    swipeDistance = d + startPosOffset;

    if (std::fabs(swipeDistance) >= kDragThreshold && !isDrag) {
        isDrag = true;
        // A finished lift's tween is gone; the lift's completion sets the speed back to 1.
        blockExitTween.setTimeScale(kDraggedLiftSpeed);
    }
    if (isDrag && isAvailable) {
        isDraged = true;
        followFinger(*block, d, touch.x);
    }
    lastTouchPosX = touch.x;
}

void M_Input::followFinger(GameObject& block, float d, float touchX) {
    Transform& at = block.transform();
    Vec3 now = at.position();
    Vec3 candidate(startPos.x + d + offset.x, now.y + offset.y, now.z + offset.z);
    if (TowerList.empty() || !TowerList.front() || !TowerList.back()) {
        at.setPosition(candidate);
        return;
    }
    float left = TowerList.front()->transform().position().x;
    float right = TowerList.back()->transform().position().x;
    if (candidate.x >= left && candidate.x <= right) {
        at.setPosition(candidate);
        return;
    }
    // Held at an end of the row. Once the finger turns back inwards, the offset makes the block
    // leave the end at once instead of waiting until the finger is back over the row.
    auto turnBackFromHere = [&] { offset = Vec3(at.position().x - (d + startPos.x), 0.0f, 0.0f); };
    if (candidate.x <= left) {
        at.setPosition(Vec3(left, candidate.y, candidate.z));
        if (touchX > lastTouchPosX) turnBackFromHere();
    }
    if (candidate.x >= right) {
        at.setPosition(Vec3(right, candidate.y, candidate.z));
        if (touchX < lastTouchPosX) turnBackFromHere();
    }
}

void M_Input::ReleaseSteps() {
    startPos = Vec3(0.0f);
    offset = Vec3(0.0f);
    startPosOffset = 0.0f;
    lastTouchPosX = 0.0f;

    if (isDrag && isDraged) {
        releaseDrag();
    } else if (isDrag) {
        // The finger flicked before the lift ended.
        if (FadeBlock) FadeBlock->setActive(false);
        float length = std::fabs(swipeDistance);
        if (length >= kFlickThreshold) {
            int towers = static_cast<int>(length / kFlickPerTower) + 1;
            startRoutine(SwipeBlock(swipeDistance >= 0.0f ? towers : -towers));
        }
    }
    isDrag = false;
    isDraged = false;
}

void M_Input::releaseDrag() {
    GameObject* block = Block_.get();
    auto [found, towerObject] = GetStatus(block ? block->transform().position() : Vec3(0.0f));
    Tower* tower = found ? towerOf(towerObject) : nullptr;
    bool free = tower && !tower->TowerTask;
    if (isAvailable) {
        if (free) {
            TouchForEnter(*towerObject);
        } else {
            BackToMainTower();
            if (tower) refuseIfBusy(towerObject);
        }
        return;
    }
    if (free && Tower_ != towerObject) {
        queueDrop(*towerObject);
    } else {
        BackToMainTower();
        if (tower) refuseIfBusy(towerObject);
    }
}

std::pair<bool, GameObject*> M_Input::GetStatus(Vec3 pos) {
    M_Input* in = I;
    if (!in || !in->Block_) return {false, nullptr};
    GameObject* nearest = nullptr;
    float best = 0.0f;
    for (const Handle<GameObject>& tower : in->TowerList) {
        if (!tower) continue;
        Vec3 to = tower->transform().position() - pos;
        float distance = glm::dot(to, to);
        if (!nearest || distance < best) {
            nearest = tower.get();
            best = distance;
        }
    }
    if (!nearest) return {false, nullptr};
    float reach =
        horizontalDistance(nearest->transform().position(), in->Block_->transform().position());
    if (reach < kNearTowerDistance) return {true, nearest};
    return {false, nullptr};
}

Routine M_Input::SwipeBlock(int swipeAmount) {
    while (!isAvailable) co_await endOfFrame();
    // A queued tap may have dropped the block while the lift played.
    if (!Block_) co_return;

    Transform* blockParent = Block_->transform().parent();
    Transform* origin = blockParent ? blockParent->parent() : nullptr;
    Transform* row = origin ? origin->parent() : nullptr;
    if (!row) co_return;
    int index = origin->siblingIndex() + swipeAmount;
    if (index < 0 || index >= row->childCount()) co_return;  // off the row: the block stays up

    GameObject& targetObject = row->child(index)->gameObject();
    Tower* target = towerOf(&targetObject);
    if (!target) co_return;
    if (target->TowerTask) {
        BackToMainTower();
        refuseIfBusy(&targetObject);
    } else {
        TouchForEnter(targetObject);
    }
}

void M_Input::TowerBlockVisualizer(Vec3 pos) {
    if (!FadeBlock) return;
    auto [found, towerObject] = GetStatus(pos);
    Tower* tower = found ? towerOf(towerObject) : nullptr;
    if (!tower) {
        FadeBlock->setActive(false);
        return;
    }
    bool origin = towerObject == Tower_.get();
    if (!origin || tower->blockCount() == 0) {
        Vec3 at = towerObject->transform().position();
        float y = slotHeight(startYpos, perYpos, tower->blockCount());
        FadeBlock->transform().setPosition(Vec3(at.x, y, at.z));
        FadeBlock->setActive(true);
    }
    if (origin) FadeBlock->setActive(false);
}

}  // namespace zel
