// The haptic switch's owner. Pulses are requested by the block moves and reach the device's
// motor where it has one (the engine's haptics) while the haptic switch is on.
#pragma once

#include "platform/GameObject.h"

namespace zel {

class M_Haptic : public Component {
  public:
    static inline thread_local M_Haptic* II = nullptr;
    // The live haptic component, looked up by the object name "M_Haptic" when needed.
    static M_Haptic* I();

    // Clears II also when the scene goes without telling its components (engine shutdown).
    ~M_Haptic() override;
    void awake() override { II = this; }
    void onDestroy() override {
        if (II == this) II = nullptr;
    }

    // A soft haptic pulse, on a device with haptics while the switch is on.
    void SoftImpact();
    static constexpr int kSoftPulseMilliseconds = 12;
    // Writing stores the switch; reading gives false.
    bool IsHapticActive() const { return false; }
    void setIsHapticActive(bool on);
};

}  // namespace zel
