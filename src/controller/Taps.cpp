#include "controller/M_Input.h"

#include "board/Block.h"
#include "board/Tower.h"

namespace zel {

M_Input* M_Input::I = nullptr;

void M_Input::awake() { I = this; }
void M_Input::onDestroy() {
    if (I == this) I = nullptr;
}
void M_Input::fixedUpdate() {}
void M_Input::Starter() {}
void M_Input::UpdateFunc() {}
void M_Input::pressStep() {}
Tower* M_Input::towerOf(GameObject* object) const {
    return object ? object->getComponent<Tower>() : nullptr;
}
Block* M_Input::liftedBlock() const { return Block_ ? Block_->getComponent<Block>() : nullptr; }
GameObject* M_Input::towerUnderPointer() const { return nullptr; }

}  // namespace zel
