// The refusals the controller tells the player about: a tower that takes no block now (full,
// or held by a move, a merge or a skill), and a skill button whose skill cannot start.
#include "board/Block.h"
#include "board/Tower.h"
#include "controller/M_Input.h"

namespace zel {

void M_Input::refuseTower(RefusalReason reason, GameObject& towerObject) {
    // The word stands just over the tower's top block (over its foot when it is empty).
    Tower* tower = towerOf(&towerObject);
    Block* top = tower ? tower->topBlock() : nullptr;
    Vec3 under = top ? top->transform().position() : towerObject.transform().position();
    RefusalFeedback::refuseTower(reason, towerObject, under + Vec3(0.0f, 0.5f * perYpos, 0.0f));
}

void M_Input::refuseIfBusy(GameObject* towerObject) {
    Tower* tower = towerOf(towerObject);
    if (!tower || !tower->TowerTask || towerObject == TowerSaved.get()) return;
    refuseTower(RefusalReason::TowerBusy, *towerObject);
}

void M_Input::refuseSkill(RefusalReason reason, const char* handler) {
    RefusalFeedback::refuseButton(reason, handler);
}

}  // namespace zel
