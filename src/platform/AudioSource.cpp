/*
 * Passes plays on to the engine's audio unless the source is inactive or disabled.
 */
#include "AudioSource.h"

#include "Audio.h"
#include "Engine.h"

namespace zel {

void AudioSource::playOneShot(const AudioClip& clip, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    engine().audio().playOneShot(clip, volume * volumeScale, pitch);
}

}  // namespace zel
