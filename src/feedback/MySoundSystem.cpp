// The sound player: a named group of the pack becomes one clip played once on the player's
// audio source, with a random pitch, while the sound switch is on.
#include "feedback/MySoundSystem.h"

#include "platform/Engine.h"

namespace zel {

namespace {

const char* const kSoundSwitchKey = "IsSoundActive";
const char* const kVolumeKey = "Volume";
constexpr int kOn = 1;

}  // namespace

MySoundSystem::~MySoundSystem() {
    if (Instance == this) Instance = nullptr;
}

void MySoundSystem::awake() {
    // A player already marked for destruction does not count, so the new one takes its place. The
    // early return keeps a surplus player from replacing Instance or being kept across reloads.
    if (Instance && Instance != this && !Instance->isDestroyRequested()) {
        // A player already carries over from an earlier scene: it stays the only one.
        scene().destroy(gameObject());
        return;
    }
    Instance = this;
    gameObject().keepAcrossReloads();
}

void MySoundSystem::onDestroy() {
    // A surplus player destroyed by awake also ends here, and must not clear the surviving one.
    if (Instance == this) Instance = nullptr;
}

void MySoundSystem::PlaySound(const std::string& soundName) {
    if (Instance) Instance->playNow(soundName);
}

// Unlike the static overloads, this one plays on the object it is called on, not on Instance.
void MySoundSystem::PlaySound(const std::string& soundName, float delay) {
    startRoutine(playLater(soundName, delay));
}

void MySoundSystem::PlaySound(const AudioClip& clip) {
    if (!Instance || !Instance->AS) return;
    Prefs& prefs = Instance->engine().prefs();
    if (prefs.getInt(kSoundSwitchKey) != kOn || prefs.getInt(kVolumeKey) != 0) return;
    // playNow leaves its random pitch on the shared source, so it is set back here.
    Instance->AS->pitch = 1.0f;
    Instance->AS->playOneShot(clip, 1.0f);
}

void MySoundSystem::PlayFixed(const std::string& soundName) {
    MySoundSystem* player = Instance;
    if (!player || !player->soundPackSO || !player->AS) return;
    if (player->engine().prefs().getInt(kSoundSwitchKey) != kOn) return;
    SoundEffectGroup* group = player->soundPackSO->find(soundName);
    // The check for an empty group must come before front(), which is undefined on an empty
    // container.
    if (!group || group->soundEffects.empty() || !group->soundEffects.front().audioClip) return;
    const SoundEffect& effect = group->soundEffects.front();
    player->AS->pitch = 1.0f;
    player->AS->playOneShot(*effect.audioClip, effect.volumeScale);
}

void MySoundSystem::playNow(const std::string& soundName) {
    if (engine().prefs().getInt(kSoundSwitchKey) != kOn) return;
    if (!soundPackSO || !AS) return;
    SoundEffectGroup* group = soundPackSO->find(soundName);
    if (!group) return;
    const SoundEffect* effect = group->GetEffect(engine().random());
    if (!effect || !effect->audioClip) return;
    // The pitch belongs to the source and is not an argument of playOneShot, so it has to be set
    // before the call.
    AS->pitch = engine().random().range(effect->minPitch, effect->maxPitch);
    AS->playOneShot(*effect->audioClip, effect->volumeScale);
}

// The name is taken by value: the routine outlives its caller's string, and a reference could
// dangle after the wait.
Routine MySoundSystem::playLater(std::string soundName, float delay) {
    co_await waitSeconds(delay);
    playNow(soundName);
}

}  // namespace zel
