// The haptic switch's owner: found by its object's name when no live one is known. It stores
// the haptic switch and sends soft pulses to the device's haptics.
#include "feedback/M_Haptic.h"

#include "platform/Engine.h"

namespace zel {


namespace {

const char* const kHapticObjectName = "M_Haptic";
const char* const kHapticSwitchKey = "IsHapticActive";

}  // namespace

M_Haptic::~M_Haptic() {
    if (II == this) II = nullptr;
}

M_Haptic* M_Haptic::I() {
    if (II && !II->isDestroyed()) return II;
    II = nullptr;
    if (!Engine::hasCurrent()) return nullptr;
    if (GameObject* object = Engine::current().scene().find(kHapticObjectName))
        II = object->getComponent<M_Haptic>();
    return II;
}

void M_Haptic::SoftImpact() {
    Haptics& haptics = engine().haptics();
    if (haptics.available() && engine().prefs().getInt(kHapticSwitchKey) == 1)
        haptics.pulse(kSoftPulseMilliseconds);
}

void M_Haptic::setIsHapticActive(bool on) {
    engine().prefs().setInt(kHapticSwitchKey, on ? 1 : 0);
}

}  // namespace zel
