// The game's sound output: one backend and a master volume. Audio sources play through it.
#pragma once

#include <memory>

#include "AudioBackend.h"
#include "AudioClip.h"
#include "AudioSource.h"

namespace zel {

class Audio {
  public:
    // Starts with the recording null backend.
    Audio();

    // Replaces the backend; nullptr puts the recording null backend back.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // The null backend, when it is the one in use (headless runs and tests); else nullptr.
    NullAudioBackend* recorder() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

    float masterVolume() const { return masterVolume_; }
    // Clamped to 0..1.
    void setMasterVolume(float volume);

    // Plays the clip once at volume (negative counts as silent) times the master volume.
    void playOneShot(const AudioClip& clip, float volume, float pitch);

  private:
    std::unique_ptr<AudioBackend> backend_;
    float masterVolume_ = 1.0f;
};

}  // namespace zel
