/*
 * Hands the input to the WAV decoder, then checks that a refusal has a reason or that the clip's
 * shape is playable.
 */
#include <string>

#include "FuzzTargets.h"
#include "platform/AudioClip.h"

namespace zel::fuzz {

int wav(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto clip = AudioClip::decodeWav("fuzz", bytes, error);
    if (!clip) {
        if (error.empty()) broken("a refused clip says why");
        return 0;
    }
    if (clip->channels() != 1 && clip->channels() != 2) broken("a clip is mono or stereo");
    if (clip->sampleRate() <= 0) broken("a clip has a sample rate");
    // The divisor is 1 or 2 here, since broken does not return; 3 samples in stereo would leave 1
    // over and fail.
    if (clip->samples().size() % static_cast<std::size_t>(clip->channels()) != 0)
        broken("a clip holds whole sample frames");
    if (clip->samples().size() > size) broken("a clip holds no more samples than bytes read");
    return 0;
}

}  // namespace zel::fuzz
