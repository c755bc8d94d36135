// A sound clip held in memory: signed 16-bit PCM samples, mono or stereo (interleaved left,
// right), at a sample rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zel {

class Log;

class AudioClip {
  public:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate);

    // The game's sounds are short clips of a few dozen kilobytes.
    static constexpr std::size_t kMaxFileBytes = 16u * 1024 * 1024;

    // Reads an uncompressed PCM WAV file (8 or 16 bits, mono or stereo) of at most
    // kMaxFileBytes. Anything else, a damaged file, or what is not a plain file (a FIFO, a
    // device) logs an error naming the file and the problem and returns nullptr. The clip is
    // named after the file without its extension.
    static std::shared_ptr<AudioClip> loadWav(const std::filesystem::path& path, Log& log);
    // Decodes WAV bytes; on failure returns nullptr and says why in error.
    static std::shared_ptr<AudioClip> decodeWav(std::string name, const std::string& bytes,
                                                std::string& error);
    // A clip made from samples directly (tests, generated sounds).
    static std::shared_ptr<AudioClip> fromSamples(std::string name,
                                                  std::vector<std::int16_t> samples,
                                                  int channels = 1, int sampleRate = 44100);

    const std::string& name() const { return name_; }
    // Interleaved samples: frameCount() * channels() values.
    const std::vector<std::int16_t>& samples() const { return samples_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double lengthSeconds() const { return static_cast<double>(frameCount()) / sampleRate_; }

  private:
    std::string name_;
    std::vector<std::int16_t> samples_;
    int channels_;
    int sampleRate_;
};

}  // namespace zel
