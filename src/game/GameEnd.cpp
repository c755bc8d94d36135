#include "game/M_Level.h"

namespace zel {

void M_Level::update() {}
Routine M_Level::CheckPointShow(Handle<GameObject>) { co_return; }
Routine M_Level::CheckPointShowLevelSystem() { co_return; }
void M_Level::ShowFailScreen() {}
void M_Level::ShowSuccessScreen() {}
void M_Level::nextButton() {}
void M_Level::restartButton() {}
void M_Level::DeleteSave() {}
void M_Level::SendFinishEvent() {}
void M_Level::PauseButton(bool) {}
void M_Level::FreezeFunc() {}

}  // namespace zel
