// The settings bar: the panel opened and closed by its button, and the sound and haptic
// switches, kept as preferences (1 on, 0 off) and mirrored on the panel each frame.
#include "feedback/M_Settings.h"

#include "platform/Engine.h"
#include "platform/Wiring.h"

namespace zel {

namespace {

// Set once the switches have had their first-install defaults.
const char* const kSwitchDefaultsSetKey = "IsFirstOpen";
const char* const kSoundKey = "IsSoundActive";
const char* const kHapticKey = "IsHapticActive";

// What a stored switch shows: 0 off, 1 on; any other value leaves the shown state as it is.
void loadSwitch(const Prefs& prefs, const char* key, bool& shown) {
    int value = prefs.getInt(key);
    if (value == 0)
        shown = false;
    else if (value == 1)
        shown = true;
}

// A press flips a stored 0 or 1; any other value is left alone.
void flipSwitch(Prefs& prefs, const char* key, bool& shown) {
    int value = prefs.getInt(key);
    if (value == 0) {
        prefs.setInt(key, 1);
        shown = true;
    } else if (value == 1) {
        prefs.setInt(key, 0);
        shown = false;
    }
}

void showSwitch(bool on, const Handle<GameObject>& onLook, const Handle<GameObject>& offLook) {
    if (on) {
        if (offLook) offLook->setActive(false);
        if (onLook) onLook->setActive(true);
    } else {
        if (onLook) onLook->setActive(false);
        if (offLook) offLook->setActive(true);
    }
}

}  // namespace

void M_Settings::awake() {
    Prefs& prefs = engine().prefs();
    if (prefs.getInt(kSwitchDefaultsSetKey) != 0) return;
    // A fresh install starts with sound and haptics on.
    prefs.setInt(kSwitchDefaultsSetKey, 1);
    prefs.setInt(kHapticKey, 1);
    prefs.setInt(kSoundKey, 1);
}

void M_Settings::start() {
    const Prefs& prefs = engine().prefs();
    loadSwitch(prefs, kHapticKey, HapticIsActive);
    loadSwitch(prefs, kSoundKey, SoundIsActive);
    // The haptic row shows only on a device with haptics.
    if (HapticOn && !engine().haptics().available())
        if (Transform* row = HapticOn->transform().parent()) row->gameObject().setActive(false);
}

void M_Settings::update() {
    showSwitch(HapticIsActive, HapticOn, HapticOff);
    showSwitch(SoundIsActive, SoundOn, SoundOff);
}

void M_Settings::SettingsBarButton() {
    GameObject* bar = wired(SettingsBar.get(), "M_Settings.SettingsBar");
    if (!bar) return;
    bar->setActive(!bar->activeInHierarchy());
}

void M_Settings::SoundButton() {
    flipSwitch(engine().prefs(), kSoundKey, SoundIsActive);
}

void M_Settings::HapticButton() {
    flipSwitch(engine().prefs(), kHapticKey, HapticIsActive);
}

}  // namespace zel
