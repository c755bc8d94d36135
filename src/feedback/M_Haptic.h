// The haptic switch's owner. Pulses are requested by the block moves; the game gives no haptic
// output (the haptic row of the settings bar is hidden).
#pragma once

#include "platform/GameObject.h"

namespace zel {

class M_Haptic : public Component {
  public:
    static thread_local M_Haptic* II;
    // The live haptic component, looked up by the object name "M_Haptic" when needed.
    static M_Haptic* I();

    // Clears II also when the scene goes without telling its components (engine shutdown).
    ~M_Haptic() override;
    void awake() override { II = this; }
    void onDestroy() override {
        if (II == this) II = nullptr;
    }

    // A soft haptic pulse: no output.
    void SoftImpact() {}
    // Writing stores the switch; reading gives false.
    bool IsHapticActive() const { return false; }
    void setIsHapticActive(bool on);
};

}  // namespace zel
