// The controller's authored values: slot geometry, move timings, the wave timer and count, the
// fall curves, the difficulty tiers' number curves and multipliers, and the skill prices. The
// controller is built from this record (it is a base of M_Input); each default is stated here
// once.
#pragma once

#include <vector>

#include "platform/Curve.h"

namespace zel {

struct ControllerData {
    // Slot i of a tower stands at startYpos + perYpos * i under its block parent.
    float startYpos = 0.5f;
    float perYpos = 1.0f;
    float ExitAnimTime = 0.2f;
    float MoveAnimTime = 0.2f;
    float EnterAnimTime = 0.2f;
    // Seconds of the wave timer.
    float SetTime = 10.0f;
    // Waves still granted (level mode counts them down).
    int LevelWaveCounter = 0;
    Curve NotMergeFallCurve;
    Curve MergeFallCurve;
    // One entry per difficulty tier.
    std::vector<Curve> RandomCurves;
    std::vector<float> RandomMultiplyFloats;
    int BombPrice = 0;
    int ChangePrice = 0;
    int ShufflePrice = 0;
};

}  // namespace zel
