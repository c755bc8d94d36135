// The settings bar: opened and closed by a button, with the sound and haptic switches, each
// stored as a preference (1 on, 0 off).
#pragma once

#include "platform/GameObject.h"
#include "platform/Handle.h"

namespace zel {

class M_Settings : public Component {
  public:
    Handle<GameObject> SettingsBar;
    Handle<GameObject> SoundOn;
    Handle<GameObject> SoundOff;
    Handle<GameObject> HapticOn;
    Handle<GameObject> HapticOff;

    bool SoundIsActive = false;
    bool HapticIsActive = false;

    void awake() override;
    void start() override;
    void update() override;

    void SettingsBarButton();
    void SoundButton();
    void HapticButton();
};

}  // namespace zel
