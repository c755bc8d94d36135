// The colours of the wave bar's fill: its own while the wave timer runs, the freeze colour
// while a freeze holds it (also worn by the freeze badge and its caption).
#pragma once

#include "platform/Math.h"

namespace zel {

inline const Color kWaveFillColor{0.20392157f, 1.0f, 0.44313726f, 1.0f};
inline const Color kFreezeColor{0.20392157f, 0.99215686f, 1.0f, 1.0f};

}  // namespace zel
