/*
 * Turns WAV bytes into 16-bit clips by walking the file's chunks. Loading reads the file, hands
 * its bytes to the decoder and logs the reason when decoding fails. The decoder takes the format
 * from the fmt chunk, uses it to check and convert the data chunk, and passes the samples to the
 * constructor, which enforces the clip's own rules. Decoding problems travel back as text, while
 * bad constructor arguments throw.
 */
#include "AudioClip.h"

#include <stdexcept>

#include "Files.h"
#include "Log.h"

namespace zel {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Assembles four little-endian bytes, so the result doesn't depend on the host's byte order. The
// caller must make sure that at + 3 lies inside b.
std::uint32_t readU32(const std::string& b, std::size_t at) {
    auto byte = [&](std::size_t i) {
        // Going through unsigned char stops bytes of 0x80 and up from sign-extending and spoiling
        // the higher bits.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i]));
    };
    return byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24);
}

std::uint16_t readU16(const std::string& b, std::size_t at) {
    auto byte = [&](std::size_t i) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at + i]));
    };
    return static_cast<std::uint16_t>(byte(0) | (byte(1) << 8));
}

struct WavFormat {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
};

// Reads the "fmt " chunk; returns an empty string when the format is one the game plays.
std::string readFormat(const std::string& b, std::size_t at, std::uint32_t size, WavFormat& f) {
    // The fields read below end at byte 16. The caller has already checked that size bytes are
    // present, so this keeps those reads inside the chunk.
    if (size < 16) return "the fmt chunk is too short (" + std::to_string(size) + " bytes)";
    std::uint16_t format = readU16(b, at);
    f.channels = readU16(b, at + 2);
    // A rate above the int range turns negative here and is refused by the range check below.
    f.sampleRate = static_cast<int>(readU32(b, at + 4));
    std::uint16_t blockAlign = readU16(b, at + 12);
    f.bitsPerSample = readU16(b, at + 14);
    // An extensible header carries the real format code at offset 24, which needs 26 bytes. A
    // shorter one keeps 0xFFFE and is refused as not PCM.
    if (format == kFormatExtensible && size >= 26) format = readU16(b, at + 24);
    if (format != kFormatPcm)
        return "the sample format is " + std::to_string(format) + ", not uncompressed PCM (1)";
    if (f.channels != 1 && f.channels != 2)
        return "it has " + std::to_string(f.channels) + " channels; only mono and stereo play";
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16)
        return "it has " + std::to_string(f.bitsPerSample) + " bits per sample; only 8 and 16 play";
    if (f.sampleRate <= 0 || f.sampleRate > 384000)
        return "the sample rate " + std::to_string(f.sampleRate) + " is out of range";
    // One block is a sample for each channel: 16-bit stereo gives 2 * 16 / 8 = 4 bytes.
    if (blockAlign != f.channels * f.bitsPerSample / 8)
        return "the block size " + std::to_string(blockAlign) + " does not match " +
               std::to_string(f.channels) + " channels of " + std::to_string(f.bitsPerSample) +
               " bits";
    return "";
}

std::vector<std::int16_t> convertSamples(const std::string& b, std::size_t at, std::uint32_t size,
                                         int bitsPerSample) {
    std::vector<std::int16_t> out;
    if (bitsPerSample == 8) {
        out.reserve(size);
        // 8-bit WAV samples are unsigned with silence at 128.
        for (std::uint32_t i = 0; i < size; ++i) {
            // Scales to the 16-bit range: byte 0 becomes -32768, 128 becomes 0 and 255 becomes
            // 32512.
            int v = static_cast<unsigned char>(b[at + i]) - 128;
            out.push_back(static_cast<std::int16_t>(v * 256));
        }
    } else {
        out.reserve(size / 2);
        // The i + 1 bound keeps the two-byte read inside the data, leaving out an odd last byte.
        for (std::uint32_t i = 0; i + 1 < size; i += 2)
            out.push_back(static_cast<std::int16_t>(readU16(b, at + i)));
    }
    return out;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels,
                     int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      sampleRate_(sampleRate) {
    // The checks read the members because name and samples have been moved from. Channels come
    // first, since zero would make the remainder below, and later frameCount(), divide by zero.
    if (channels_ != 1 && channels_ != 2)
        throw std::invalid_argument("audio clip '" + name_ + "': channels must be 1 or 2");
    if (sampleRate_ <= 0)
        throw std::invalid_argument("audio clip '" + name_ + "': sample rate must be positive");
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0)
        throw std::invalid_argument("audio clip '" + name_ +
                                    "': stereo samples must come in pairs");
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name,
                                                  std::vector<std::int16_t> samples, int channels,
                                                  int sampleRate) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::decodeWav(std::string name, const std::string& b,
                                                std::string& error) {
    // The length test comes first so that both compares start inside the string. Bytes 4 to 7, the
    // RIFF size, are not checked.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return nullptr;
    }
    WavFormat format;
    bool haveFormat = false;
    // The first chunk follows the 12-byte RIFF/WAVE header.
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        std::uint32_t size = readU32(b, at + 4);
        std::size_t body = at + 8;
        // Subtracting from the file size, instead of adding size to body, can't overflow; the loop
        // condition guarantees body <= b.size().
        if (size > b.size() - body) {
            error = "the " + id + " chunk says " + std::to_string(size) + " bytes but only " +
                    std::to_string(b.size() - body) + " follow (truncated file)";
            return nullptr;
        }
        if (id == "fmt ") {
            error = readFormat(b, body, size, format);
            if (!error.empty()) return nullptr;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "the data chunk comes before the fmt chunk";
                return nullptr;
            }
            // Can't be zero, as readFormat let through only 1 or 2 channels and 8 or 16 bits.
            std::uint32_t frameBytes = static_cast<std::uint32_t>(format.channels) *
                                       static_cast<std::uint32_t>(format.bitsPerSample / 8);
            if (size % frameBytes != 0) {
                error = "the data chunk (" + std::to_string(size) +
                        " bytes) does not hold a whole number of sample frames";
                return nullptr;
            }
            // The first data chunk ends the decoding, so whatever follows it is ignored.
            return fromSamples(std::move(name), convertSamples(b, body, size, format.bitsPerSample),
                               format.channels, format.sampleRate);
        }
        // Chunks are padded to an even number of bytes.
        at = body + size + (size & 1u);
    }
    error = haveFormat ? "there is no data chunk" : "there is no fmt chunk";
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::filesystem::path& path, Log& log) {
    FileRead file = Files::readRegularFile(path, kMaxFileBytes);
    if (!file.ok()) {
        log.error("sound " + path.string() + ": cannot be opened" +
                  (file.problem.empty() ? std::string() : " (" + file.problem + ")"));
        return nullptr;
    }
    std::string error;
    // The stem drops the folder and the extension, so sounds/hit.wav gives a clip named hit.
    auto clip = decodeWav(path.stem().string(), file.text, error);
    if (!clip) log.error("sound " + path.string() + ": " + error);
    return clip;
}

}  // namespace zel
