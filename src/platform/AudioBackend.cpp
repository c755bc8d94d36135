/*
 * Logs requested plays in call order, stamped with the engine's frame number, and sounds nothing.
 */
#include "AudioBackend.h"

#include "AudioClip.h"
#include "Engine.h"

namespace zel {

void NullAudioBackend::playOneShot(const AudioClip& clip, float volume, float pitch) {
    long frame = Engine::hasCurrent() ? Engine::current().time().frameCount() : 0;
    plays_.push_back({clip.name(), volume, pitch, frame});
}

}  // namespace zel
