// The engine's audio backend on OpenAL Soft: each one-shot plays on a free voice of a small
// pool, so overlapping sounds ring out together instead of cutting each other off.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/AudioBackend.h"

namespace zel {

class Log;

class OpenAlAudio : public AudioBackend {
  public:
    // Opens the default sound device; with none, logs a warning and returns nullptr (the
    // game then runs silent).
    static std::unique_ptr<OpenAlAudio> open(Log& log);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;

    void playOneShot(const AudioClip& clip, float volume, float pitch) override;
    bool available() override { return true; }

    static constexpr int kVoices = 32;

  private:
    OpenAlAudio(ALCdevice* device, ALCcontext* context);
    ALuint bufferFor(const AudioClip& clip);
    ALuint freeVoice();

    ALCdevice* device_;
    ALCcontext* context_;
    std::vector<ALuint> voices_;
    std::vector<unsigned long> voiceStarted_;  // play counter when each voice last started
    unsigned long plays_ = 0;
    // Uploaded clips, by the clip's address, name and length (a clip never changes).
    std::unordered_map<std::string, ALuint> buffers_;
};

}  // namespace zel
