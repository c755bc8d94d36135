/*
 * Passes one-shot sounds to a replaceable backend, scaled by the master volume; NullAudioBackend
 * replaces a null one, so backend_ stays callable.
 */
#include "Audio.h"

#include <algorithm>

namespace zel {

Audio::Audio() : backend_(std::make_unique<NullAudioBackend>()) {}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void Audio::setMasterVolume(float volume) {
    masterVolume_ = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN counts as 0
}

void Audio::playOneShot(const AudioClip& clip, float volume, float pitch) {
    // Only the master is capped at 1: volume 3 at master 0.5 arrives as 1.5.
    backend_->playOneShot(clip, (volume > 0.0f ? volume : 0.0f) * masterVolume_, pitch);
}

}  // namespace zel
