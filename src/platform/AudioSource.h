// A sound emitter on a game object: its own volume and pitch, and one-shot plays that overlap
// whatever it is already playing.
#pragma once

#include "Component.h"

namespace zel {

class AudioClip;

class AudioSource : public Component {
  public:
    float volume = 1.0f;
    float pitch = 1.0f;

    // Plays the clip once at this source's pitch and at volume * volumeScale (times the
    // master volume). A disabled source, or one on an inactive object, plays nothing.
    void playOneShot(const AudioClip& clip, float volumeScale = 1.0f);
};

}  // namespace zel
