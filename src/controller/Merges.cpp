#include "controller/M_Input.h"

#include "board/Tower.h"

namespace zel {

Routine M_Input::CheckToMerge(Handle<GameObject>, Handle<GameObject>, float, float,
                              Handle<Tower>) {
    co_return;
}
bool M_Input::IsSetAvailable() { return false; }
void M_Input::FreezeChange(bool) {}
void M_Input::freezeCountdown(Handle<GameObject>) {}

}  // namespace zel
