#include "feedback/M_Haptic.h"

namespace zel {

M_Haptic* M_Haptic::II = nullptr;

M_Haptic* M_Haptic::I() { return II; }
void M_Haptic::setIsHapticActive(bool) {}

}  // namespace zel
