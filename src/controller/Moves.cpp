#include "controller/M_Input.h"

#include "board/Tower.h"

namespace zel {

void M_Input::TouchForExit(GameObject&) {}
void M_Input::TouchForEnter(GameObject&) {}
void M_Input::SavedInputFunc() {}
void M_Input::BackToMainTower() {}
void M_Input::BlockGo(GameObject&, Vec3, Vec3, bool, Tower&) {}
void M_Input::drop(Tower&, GameObject&, bool) {}

}  // namespace zel
