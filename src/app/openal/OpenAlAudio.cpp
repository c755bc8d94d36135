/*
 * Plays short sounds through OpenAL on a pool of sources made once at the start. open() makes the
 * context current before it calls the constructor, because generating sources acts on the current
 * context. playOneShot() takes a slot from freeVoice() and the uploaded samples from bufferFor(),
 * which keeps them until the destructor. Each start stamps its voice from a running counter, and
 * freeVoice() compares those stamps.
 */
#include "OpenAlAudio.h"

#include <algorithm>

#include "platform/AudioClip.h"
#include "platform/Log.h"

namespace zel {

std::unique_ptr<OpenAlAudio> OpenAlAudio::open(Log& log) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        log.warning("no sound device could be opened; the game runs silent");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // A failed start undoes its steps in reverse: the context goes before the device it was
        // made on.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        log.warning("the sound device does not start; the game runs silent");
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(device, context));
}

OpenAlAudio::OpenAlAudio(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context) {
    voices_.resize(kVoices);
    voiceStarted_.assign(kVoices, 0);
    alGenSources(kVoices, voices_.data());
    for (ALuint voice : voices_) {
        // Sounds play at the listener, as a flat (not positioned) game sound.
        alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
}

OpenAlAudio::~OpenAlAudio() {
    alSourceStopv(static_cast<ALsizei>(voices_.size()), voices_.data());
    // Sources go before buffers, since OpenAL refuses to delete a buffer that is still attached to
    // a source.
    alDeleteSources(static_cast<ALsizei>(voices_.size()), voices_.data());
    for (auto& [key, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

ALuint OpenAlAudio::bufferFor(const AudioClip& clip) {
    std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(&clip)) + "/" + clip.name() +
                      "/" + std::to_string(clip.samples().size());
    if (auto it = buffers_.find(key); it != buffers_.end()) return it->second;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, clip.samples().data(),
                 static_cast<ALsizei>(clip.samples().size() * sizeof(std::int16_t)),
                 clip.sampleRate());
    buffers_[key] = buffer;
    return buffer;
}

// Returns an index into voices_, not an OpenAL source name. If three playing voices had the stamps
// 5, 3 and 9, the result would be 1.
ALuint OpenAlAudio::freeVoice() {
    std::size_t oldest = 0;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        ALint state = AL_STOPPED;
        alGetSourcei(voices_[i], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) return static_cast<ALuint>(i);
        if (voiceStarted_[i] < voiceStarted_[oldest]) oldest = i;
    }
    // Every voice is busy: the sound that started longest ago gives way.
    return static_cast<ALuint>(oldest);
}

void OpenAlAudio::playOneShot(const AudioClip& clip, float volume, float pitch) {
    if (clip.samples().empty() || volume <= 0.0f) return;
    ALuint index = freeVoice();
    ALuint voice = voices_[index];
    // OpenAL rejects a new buffer on a playing source, so a voice that is taken over has to stop
    // first.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(bufferFor(clip)));
    alSourcef(voice, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcef(voice, AL_PITCH, std::clamp(pitch, 0.05f, 8.0f));
    alSourcePlay(voice);
    voiceStarted_[index] = ++plays_;
}

}  // namespace zel
