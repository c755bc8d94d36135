#include "feedback/M_Settings.h"

namespace zel {

void M_Settings::awake() {}
void M_Settings::start() {}
void M_Settings::update() {}
void M_Settings::SettingsBarButton() {}
void M_Settings::SoundButton() {}
void M_Settings::HapticButton() {}

}  // namespace zel
