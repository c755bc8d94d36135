// Where sounds go: a device backend (OpenAL, in the front ends) or the recording null backend
// that headless runs and tests use.
#pragma once

#include <string>
#include <vector>

namespace zel {

class AudioClip;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Plays the clip once over whatever is already sounding. volume is the final loudness
    // (0 silent, 1 full); pitch 1 is the clip's own speed.
    virtual void playOneShot(const AudioClip& clip, float volume, float pitch) = 0;
    // Whether sound is actually heard (a device is open).
    virtual bool available() = 0;
};

// One play as the null backend saw it.
struct AudioPlay {
    std::string clip;
    float volume = 0.0f;
    float pitch = 0.0f;
    long frame = 0;  // the engine's frame number at the play, 0 with no engine running
};

// Plays nothing and records every request.
class NullAudioBackend : public AudioBackend {
  public:
    void playOneShot(const AudioClip& clip, float volume, float pitch) override;
    bool available() override { return false; }

    const std::vector<AudioPlay>& plays() const { return plays_; }
    void clear() { plays_.clear(); }

  private:
    std::vector<AudioPlay> plays_;
};

}  // namespace zel
