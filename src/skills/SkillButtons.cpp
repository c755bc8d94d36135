#include "controller/M_Input.h"

namespace zel {

void M_Input::SkillButtonControl() {}
void M_Input::BombSkillButton() {}
void M_Input::ChangeSkillButton() {}
void M_Input::ShuffleSkillButton() {}
void M_Input::SkillUpdate() {}

}  // namespace zel
