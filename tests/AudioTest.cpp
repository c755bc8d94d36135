// Audio: clips read from WAV files (and clear errors for files that cannot play), and one-shot
// plays through audio sources, recorded by the null backend.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Audio.h"
#include "support/Harness.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// WAV numbers are little-endian, so the low byte goes first: 0x1234 becomes 34 12. Bits above the
// lowest 16 are dropped.
void putU16(std::string& b, unsigned v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
}

// The low half goes first, in keeping with putU16: 44100 is 0xAC44 and is written as 44 AC 00 00.
void putU32(std::string& b, std::uint32_t v) {
    putU16(b, v & 0xFFFF);
    putU16(b, v >> 16);
}

// The stored size counts the body without the padding byte: "abc" is stored with size 3 but takes
// 4 + 4 + 3 + 1 = 12 bytes. A reader that forgot the padding would look for the next chunk one
// byte too early. The id must be four characters long.
std::string chunk(const std::string& id, const std::string& body) {
    std::string c = id;
    putU32(c, static_cast<std::uint32_t>(body.size()));
    c += body;
    if (body.size() % 2) c += '\0';
    return c;
}

// Builds the 16-byte basic header. The two derived fields are bytes per second and bytes per
// frame: stereo at 22050 with 16 bits gives 88200 and 4.
std::string fmtBody(unsigned format, unsigned channels, std::uint32_t rate, unsigned bits) {
    std::string f;
    putU16(f, format);
    putU16(f, channels);
    putU32(f, rate);
    putU32(f, rate * channels * bits / 8);
    putU16(f, channels * bits / 8);
    putU16(f, bits);
    return f;
}

// The extended header that some tools write, here naming plain PCM.
std::string extensibleFmtBody(unsigned channels, std::uint32_t rate) {
    // 0xFFFE marks the extensible layout, in which the real format is not in this first field but
    // in the sub-format that follows later.
    std::string f = fmtBody(0xFFFE, channels, rate, 16);
    putU16(f, 22);                     // size of the extension
    putU16(f, 16);                     // valid bits
    putU32(f, channels == 1 ? 4 : 3);  // speaker mask
    putU16(f, 1);                      // sub-format: PCM
    // The sub-format is 16 bytes long: the two written above and these 14. With the valid bits and
    // the speaker mask that makes 2 + 4 + 16 = 22, the extension size given earlier.
    f += std::string(14, '\x01');
    return f;
}

// The size in the file header counts the four letters of WAVE and the chunks, but not the eight
// bytes in front of them.
std::string riff(const std::string& chunks) {
    std::string b = "RIFF";
    putU32(b, static_cast<std::uint32_t>(4 + chunks.size()));
    return b + "WAVE" + chunks;
}

// The cast keeps the two's complement bits of negative samples, so -2 becomes 0xFFFE and is
// written as FE FF.
std::string pcm16(const std::vector<std::int16_t>& samples) {
    std::string d;
    for (auto s : samples) putU16(d, static_cast<std::uint16_t>(s));
    return d;
}

// Each test gets a fresh object of this class, so files and log lines never pass from one test to
// another. Within one test the log keeps growing unless it is cleared.
class WavFixture : public ::testing::Test {
  protected:
    fs::path write(const std::string& name, const std::string& bytes) {
        fs::path p = dir.path() / name;
        // Binary mode keeps the bytes as they are on platforms that translate line ends. The
        // unnamed stream closes at the end of the statement, so the file is complete when the
        // caller loads it.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    test::TempDir dir;
    Log log;
    void SetUp() override { log.setEcho(false); }
};

TEST_F(WavFixture, ReadsMonoAndStereoPcmOf8And16Bits) {
    struct Case {
        const char* file;
        std::string bytes;
        int channels;
        int rate;
        std::vector<std::int16_t> samples;
    };
    // The expected samples are 16-bit whatever the file holds. An 8-bit sample is moved down by
    // 128 and multiplied by 256: 0x80 gives 0, 0xff gives 127 * 256 = 32512 and 0 gives -32768.
    // That row passes the length 3 explicitly because its last byte is zero and would otherwise
    // end the string.
    const std::vector<Case> cases = {
        {.file = "merge_1.wav",
         .bytes = riff(chunk("fmt ", fmtBody(1, 1, 44100, 16)) +
                       chunk("data", pcm16({0, 32767, -32768, -2}))),
         .channels = 1,
         .rate = 44100,
         .samples = {0, 32767, -32768, -2}},
        {.file = "stereo.wav",
         .bytes = riff(chunk("fmt ", fmtBody(1, 2, 22050, 16)) +
                       chunk("data", pcm16({100, -100, 7, -7}))),
         .channels = 2,
         .rate = 22050,
         .samples = {100, -100, 7, -7}},
        // 8-bit samples are unsigned around 128.
        {.file = "eight.wav",
         .bytes = riff(chunk("fmt ", fmtBody(1, 1, 8000, 8)) +
                       chunk("data", std::string("\x80\xff\x00", 3))),
         .channels = 1,
         .rate = 8000,
         .samples = {0, 127 * 256, -128 * 256}},
        {.file = "extensible.wav",
         .bytes = riff(chunk("fmt ", extensibleFmtBody(2, 48000)) + chunk("data", pcm16({3, -3}))),
         .channels = 2,
         .rate = 48000,
         .samples = {3, -3}},
        // Chunks the game does not use are skipped, odd sizes padded.
        {.file = "tagged.wav",
         .bytes = riff(chunk("LIST", "abc") + chunk("fmt ", fmtBody(1, 1, 44100, 16)) +
                       chunk("data", pcm16({5}))),
         .channels = 1,
         .rate = 44100,
         .samples = {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto clip = AudioClip::loadWav(write(c.file, c.bytes), log);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), fs::path(c.file).stem().string());
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->sampleRate(), c.rate);
        EXPECT_EQ(clip->samples(), c.samples);
        // A frame holds one sample for each channel, so the four stereo samples make two frames.
        EXPECT_EQ(clip->frameCount(), c.samples.size() / c.channels);
    }
    // The log was not cleared between the cases, so this covers the lot: even the skipped LIST
    // chunk is passed over without a word.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(WavFixture, FilesThatCannotPlayAreRefusedWithTheFileAndTheReason) {
    const std::string fmt16 = chunk("fmt ", fmtBody(1, 1, 44100, 16));
    std::string truncated = riff(fmt16 + chunk("data", pcm16({1, 2, 3, 4})));
    // The four samples take 8 bytes, of which 5 remain, while the sizes in the headers still
    // promise the full length.
    truncated.resize(truncated.size() - 3);
    struct Case {
        const char* file;
        std::string bytes;
        const char* reason;
    };
    // Several rows carry an empty data chunk so that the fault in the fmt chunk is what gets
    // reported, not missing data. The float row also has 32 bits per sample, but the expected
    // reason is its format. In the half-frame row, chunk pads the single byte, so the file is
    // well-formed as RIFF; it fails because a mono 16-bit frame takes two bytes.
    const std::vector<Case> cases = {
        {.file = "text.wav", .bytes = "hello, not a sound", .reason = "not a WAV file"},
        {.file = "empty.wav", .bytes = "", .reason = "not a WAV file"},
        {.file = "float.wav",
         .bytes =
             riff(chunk("fmt ", fmtBody(3, 1, 44100, 32)) + chunk("data", std::string(4, '\0'))),
         .reason = "not uncompressed PCM"},
        {.file = "deep.wav",
         .bytes =
             riff(chunk("fmt ", fmtBody(1, 1, 44100, 24)) + chunk("data", std::string(3, '\0'))),
         .reason = "24 bits per sample"},
        {.file = "surround.wav",
         .bytes = riff(chunk("fmt ", fmtBody(1, 6, 44100, 16)) + chunk("data", "")),
         .reason = "6 channels"},
        {.file = "silent-rate.wav",
         .bytes = riff(chunk("fmt ", fmtBody(1, 1, 0, 16)) + chunk("data", "")),
         .reason = "sample rate 0"},
        {.file = "cut.wav", .bytes = truncated, .reason = "truncated"},
        {.file = "no-data.wav", .bytes = riff(fmt16), .reason = "no data chunk"},
        {.file = "no-fmt.wav",
         .bytes = riff(chunk("data", pcm16({1}))),
         .reason = "before the fmt chunk"},
        {.file = "half-frame.wav",
         .bytes = riff(fmt16 + chunk("data", "\x01")),
         .reason = "whole number of sample frames"},
        {.file = "short-fmt.wav",
         .bytes = riff(chunk("fmt ", std::string("\x01\x00", 2)) + chunk("data", "")),
         .reason = "too short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The log is shared by the cases, and the check for exactly one line below holds only if
        // the lines of the case before are gone.
        log.clear();
        fs::path path = write(c.file, c.bytes);
        EXPECT_EQ(AudioClip::loadWav(path, log), nullptr);
        // This has to stop the test on failure, since the checks after it read the first line.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, Log::Level::Error);
        EXPECT_NE(log.lines()[0].text.find(path.string()), std::string::npos)
            << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find(c.reason), std::string::npos) << log.lines()[0].text;
    }
}

TEST_F(WavFixture, EveryAuthoredSoundLoads) {
    const fs::path sounds = fs::path(ZEL_ASSETS_DIR) / "sounds";
    // Having no sounds directory is not a failure, since the test has nothing to check then.
    if (!fs::exists(sounds)) GTEST_SKIP() << "no authored sounds";
    for (const auto& entry : fs::directory_iterator(sounds)) {
        if (entry.path().extension() != ".wav") continue;
        auto clip = AudioClip::loadWav(entry.path(), log);
        // The clip is used on the next line, so a null one ends the test here; the name of the
        // file is printed with it.
        ASSERT_TRUE(clip) << entry.path();
        EXPECT_GT(clip->frameCount(), 0u) << entry.path();
    }
}

TEST_F(WavFixture, AMissingFileIsAnError) {
    EXPECT_EQ(AudioClip::loadWav(dir.path() / "nowhere.wav", log), nullptr);
    EXPECT_TRUE(log.contains("nowhere.wav"));
}

TEST(AudioClip, SamplesMustFitTheChannelCount) {
    // Three samples cannot be split into stereo frames, and zero channels is no layout at all;
    // both throw instead of returning null as loadWav does.
    EXPECT_THROW(AudioClip::fromSamples("odd", {1, 2, 3}, 2), std::invalid_argument);
    EXPECT_THROW(AudioClip::fromSamples("none", {1}, 0), std::invalid_argument);
    // 100 samples in 2 channels are 50 frames, and 50 frames at 100 per second last 0.5 seconds.
    EXPECT_DOUBLE_EQ(
        AudioClip::fromSamples("half", std::vector<std::int16_t>(100), 2, 100)->lengthSeconds(),
        0.5);
}

class AudioSourceFixture : public ::testing::Test {
  protected:
    // The scene object is made on the first call and reused afterwards, so a test can call this as
    // often as it likes and still work with one source. The fixture does not delete it.
    AudioSource& source() {
        if (!source_) source_ = &h.scene().createObject("SoundPlayer").addComponent<AudioSource>();
        return *source_;
    }
    // Usable only while the recording backend is in place: recorder() is null under any other
    // backend, as the last test in this file checks.
    const std::vector<AudioPlay>& plays() { return h.engine().audio().recorder()->plays(); }

    test::Harness h;
    AudioSource* source_ = nullptr;
    // The clips are members because playOneShot takes a reference to them; they live as long as
    // the test.
    std::shared_ptr<AudioClip> merge = AudioClip::fromSamples("merge_1", {0, 1, 2});
    std::shared_ptr<AudioClip> fall = AudioClip::fromSamples("fall_2", {0, -1});
};

TEST_F(AudioSourceFixture, OneShotsAreRecordedWithPitchVolumeAndFrame) {
    h.engine().audio().setMasterVolume(0.8f);
    source().volume = 0.5f;
    source().pitch = 1.25f;
    h.frames(3);
    // The heard volume is source times scale times master, here 0.5 * 0.5 * 0.8 = 0.2. Volume and
    // pitch are taken at the moment of the call, so the new pitch on the next line leaves this
    // play at 1.25.
    source().playOneShot(*merge, 0.5f);
    source().pitch = 0.9f;
    source().playOneShot(*fall);  // overlaps the first; both play
    h.frames(1);
    // A scale above 1 is accepted as long as the product stays in range: 0.5 * 2.0 * 0.8 = 0.8.
    source().playOneShot(*fall, 2.0f);

    ASSERT_EQ(plays().size(), 3u);
    EXPECT_EQ(plays()[0].clip, "merge_1");
    EXPECT_FLOAT_EQ(plays()[0].volume, 0.5f * 0.5f * 0.8f);
    EXPECT_FLOAT_EQ(plays()[0].pitch, 1.25f);
    EXPECT_EQ(plays()[0].frame, 3);
    EXPECT_EQ(plays()[1].clip, "fall_2");
    EXPECT_FLOAT_EQ(plays()[1].volume, 0.5f * 0.8f);
    EXPECT_FLOAT_EQ(plays()[1].pitch, 0.9f);
    EXPECT_EQ(plays()[1].frame, 3);
    EXPECT_FLOAT_EQ(plays()[2].volume, 0.5f * 2.0f * 0.8f);
    EXPECT_EQ(plays()[2].frame, 4);
}

TEST_F(AudioSourceFixture, VolumesOutsideTheirRangeAreLimited) {
    struct Case {
        float master, source, scale, heard, masterAfter;
    };
    // The master volume is limited when it is set, so 1.5 reads back as 1 and -1 as 0. A negative
    // source volume or scale leaves the master alone and is heard as 0.
    const Case cases[] = {
        {.master = 1.5f, .source = 1.0f, .scale = 1.0f, .heard = 1.0f, .masterAfter = 1.0f},
        {.master = -1.0f, .source = 1.0f, .scale = 1.0f, .heard = 0.0f, .masterAfter = 0.0f},
        {.master = 1.0f, .source = -0.5f, .scale = 1.0f, .heard = 0.0f, .masterAfter = 1.0f},
        {.master = 0.5f, .source = 1.0f, .scale = -2.0f, .heard = 0.0f, .masterAfter = 0.5f},
    };
    for (const auto& c : cases) {
        h.engine().audio().setMasterVolume(c.master);
        EXPECT_FLOAT_EQ(h.engine().audio().masterVolume(), c.masterAfter);
        source().volume = c.source;
        source().playOneShot(*merge, c.scale);
        // Plays pile up in the recorder from case to case, so the newest one belongs to this case.
        EXPECT_FLOAT_EQ(plays().back().volume, c.heard);
    }
}

TEST_F(AudioSourceFixture, ADisabledOrInactiveSourcePlaysNothing) {
    source().setEnabled(false);
    source().playOneShot(*merge);
    // The source is enabled again before its object is switched off, so each of the two switches
    // is tried by itself.
    source().setEnabled(true);
    source().gameObject().setActive(false);
    source().playOneShot(*merge);
    EXPECT_TRUE(plays().empty());
}

TEST_F(AudioSourceFixture, PlaysGoToTheBackendInUse) {
    struct CountingBackend : AudioBackend {
        // The audio system owns the backend once it is set, so the count is kept outside it. The
        // counter is a local of the test while the harness lives longer, so the backend must not
        // be left in place; setBackend(nullptr) below takes it out.
        int* count;
        explicit CountingBackend(int* c) : count(c) {}
        void playOneShot(const AudioClip&, float, float) override { ++*count; }
        bool available() override { return true; }
    };
    int count = 0;
    EXPECT_FALSE(h.engine().audio().backend().available()) << "headless runs hear nothing";
    h.engine().audio().setBackend(std::make_unique<CountingBackend>(&count));
    EXPECT_EQ(h.engine().audio().recorder(), nullptr);
    source().playOneShot(*merge);
    EXPECT_EQ(count, 1);

    // Null does not mean no backend: it brings back a recording one, with an empty list. That is
    // why the single play found below is fall_2, with no merge_1 before it.
    h.engine().audio().setBackend(nullptr);
    ASSERT_NE(h.engine().audio().recorder(), nullptr);
    source().playOneShot(*fall);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_EQ(plays()[0].clip, "fall_2");
}

}  // namespace
}  // namespace zel
