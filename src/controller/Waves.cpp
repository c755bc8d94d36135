#include "controller/M_Input.h"

namespace zel {

Routine M_Input::NewSet() { co_return; }
void M_Input::NewSetButton() {}
float M_Input::AverageCalculator() const { return 0.0f; }
void M_Input::AllTowerFail() {}
void M_Input::WaveBarAndTier() {}

}  // namespace zel
