// The sound player: turns a sound name into one short sound picked from its group, with a
// random pitch, while the sound switch is on. One sound player survives scene reloads.
#pragma once

#include <memory>
#include <string>

#include "feedback/SoundPackSO.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"

namespace zel {

class MySoundSystem : public Component {
  public:
    static inline thread_local MySoundSystem* Instance = nullptr;

    std::shared_ptr<SoundPackSO> soundPackSO;
    Handle<AudioSource> AS;

    // Clears Instance also when the scene goes without telling its components (engine
    // shutdown), so that no later sound player or request meets a dangling Instance.
    ~MySoundSystem() override;
    void awake() override;
    void onDestroy() override;

    // Plays the named group now.
    static void PlaySound(const std::string& soundName);
    // Plays the named group after delay seconds of game time (the switch is read then).
    void PlaySound(const std::string& soundName, float delay);
    // Plays one clip at pitch 1 and volume scale 1.
    static void PlaySound(const AudioClip& clip);
    // Plays the first clip of the named group at its volume scale and pitch 1, while the sound
    // switch is on. It draws nothing from the game's random numbers, so a sound that answers
    // the player (a refusal) leaves the game to come as it would have been.
    static void PlayFixed(const std::string& soundName);

  private:
    void playNow(const std::string& soundName);
    Routine playLater(std::string soundName, float delay);
};

}  // namespace zel
