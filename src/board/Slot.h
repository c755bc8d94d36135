// Where a tower keeps its blocks: slot i of the stack (i = 0 at the bottom) stands at
// startYpos + perYpos * i under the tower's block parent.
#pragma once

#include "platform/Math.h"

namespace zel {

constexpr float slotHeight(float startYpos, float perYpos, int index) {
    return startYpos + perYpos * static_cast<float>(index);
}

inline Vec3 slotLocalPosition(float startYpos, float perYpos, int index) {
    return Vec3(0.0f, slotHeight(startYpos, perYpos, index), 0.0f);
}

}  // namespace zel
