// The camera shake's authored values: its strength over the shake (an authored curve) and how
// long it lasts. Shake is built from this record; each default is stated here once.
#pragma once

#include "platform/Curve.h"

namespace zel {

struct ShakeData {
    Curve curve;
    float duration = 0.5f;
};

}  // namespace zel
