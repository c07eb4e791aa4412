// The only file that talks to OpenAL.
#include "engine/audio/OpenAlDevice.h"

#include "engine/audio/NullAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
// The browser's OpenAL (on Web Audio) has no extension header and no loopback device.
using LPALCRENDERSAMPLESSOFT = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
#else
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

struct DeviceCloser {
    void operator()(ALCdevice* d) const { alcCloseDevice(d); }
};

// OpenAL refuses to destroy a context that is current, so it is released first.
struct ContextDestroyer {
    void operator()(ALCcontext* c) const {
        if (alcGetCurrentContext() == c) alcMakeContextCurrent(nullptr);
        alcDestroyContext(c);
    }
};

// The channel count also decides whether distance matters: OpenAL positions mono buffers only and
// plays stereo ones as they are, even on a spatial voice.
ALenum FormatOf(const AudioClip& clip) { return clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

}  // namespace

// The OpenAL objects behind the device. A voice number is an index into `sources`, and `buffers`
// holds one upload per clip, shared by the voices that play it.
struct OpenAlDevice::Impl {
    // Declared in this order so the context goes before its device.
    std::unique_ptr<ALCdevice, DeviceCloser> device;
    std::unique_ptr<ALCcontext, ContextDestroyer> context;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // set on a loopback device only
    std::vector<ALuint> sources;                    // one per voice

    struct Buffer {
        std::weak_ptr<const AudioClip> clip;  // expired: the clip is gone, free the buffer
        ALuint name = 0;
    };
    // The address alone cannot identify a clip, since a new one may be allocated where an old one
    // died; the weak pointer tells the two apart without keeping the clip alive.
    std::unordered_map<const AudioClip*, Buffer> buffers;
    bool reportedUploadError = false;

    // Runs before the members are destroyed, so the context still exists for these calls. Sources
    // go before buffers because OpenAL will not delete a buffer that a source still holds. Without
    // a context no source or buffer was ever made.
    ~Impl() {
        if (!context) return;
        MakeCurrent();
        for (ALuint s : sources) {
            alSourceStop(s);
            alSourcei(s, AL_BUFFER, 0);
        }
        if (!sources.empty()) alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
        for (auto& [key, buffer] : buffers) alDeleteBuffers(1, &buffer.name);
    }

    // OpenAL calls act on whichever context is current, so each device method that makes them
    // comes through here first. Comparing first skips a needless switch.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context.get()) alcMakeContextCurrent(context.get());
    }

    // Null on failure.
    static std::unique_ptr<Impl> Start(std::unique_ptr<Impl> impl, const ALCint* attributes, int maxVoices,
                                       std::string* error) {
        // Start owns `impl`, so each early return below also destroys it and closes the device.
        impl->context.reset(alcCreateContext(impl->device.get(), attributes));
        if (!impl->context) {
            if (error) *error = "cannot create an OpenAL context on the device";
            return nullptr;
        }
        alcMakeContextCurrent(impl->context.get());
        // Linear roll-off from the reference (min) to the max distance, silent beyond.
        alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
        // Clears any earlier error, which the check after the first alGenSources would otherwise
        // take for its own.
        alGetError();
        // The device may offer fewer sources than asked for; take what it gives.
        for (int i = 0; i < maxVoices; ++i) {
            ALuint s = 0;
            alGenSources(1, &s);
            if (alGetError() != AL_NO_ERROR) break;
            impl->sources.push_back(s);
        }
        if (impl->sources.empty()) {
            if (error) *error = "the OpenAL device gives no sources";
            return nullptr;
        }
        return impl;
    }

    // Returns the OpenAL buffer for a clip, uploading it on first use, or 0 when that fails. A
    // failure is not remembered, so the next call tries again, but only the first one on this
    // device is printed.
    ALuint BufferFor(const AudioClipPtr& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) {
            if (!it->second.clip.expired()) return it->second.name;
            // Another clip now lives at the address of a dead one.
            alDeleteBuffers(1, &it->second.name);
            buffers.erase(it);
        }
        // Dead buffers are freed only here, when a clip not yet in the map is about to be
        // uploaded; a lookup that hits stays cheap.
        SweepDeadBuffers();
        const auto samples = clip->Samples();
        if (samples.empty() && clip->FrameCount() > 0) {
            // Its samples went into another device's buffer and were dropped.
            if (!reportedUploadError) {
                std::fprintf(stderr, "audio: clip '%s' has no samples left to upload\n", clip->Name().c_str());
                reportedUploadError = true;
            }
            return 0;
        }
        ALuint name = 0;
        // Emptied so that the check below sees only errors from generating and filling this
        // buffer.
        alGetError();
        alGenBuffers(1, &name);
        // The size is in bytes, not samples or frames: one second of mono at 44100 Hz is 88200.
        alBufferData(name, FormatOf(*clip), samples.data(), static_cast<ALsizei>(samples.size_bytes()),
                     clip->SampleRate());
        if (const ALenum err = alGetError(); err != AL_NO_ERROR) {
            // The name stays 0 if generating it was what failed; otherwise the buffer exists
            // without its data and must be freed.
            if (name != 0) alDeleteBuffers(1, &name);
            if (!reportedUploadError) {
                std::fprintf(stderr, "audio: OpenAL refused clip '%s' (error 0x%x)\n", clip->Name().c_str(),
                             static_cast<unsigned>(err));
                reportedUploadError = true;
            }
            return 0;
        }
        buffers.emplace(clip.get(), Buffer{clip, name});
        // Must follow the upload. If the clip does drop its samples, this buffer is what later
        // plays on this device rely on, so it has to stay in the map while the clip lives.
        clip->DropSamples();  // OpenAL copied them; only clips that allow it
        return name;
    }

    // Clips that nothing refers to any more cannot be on a voice (voices hold theirs).
    void SweepDeadBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.name);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// The base is initialised before `_impl`, so the source count is read before the pointer is moved
// away. Capacity is thus the number of sources OpenAL really gave, which keeps each voice number a
// valid index.
OpenAlDevice::OpenAlDevice(Key, std::unique_ptr<Impl> impl)
    : AudioDevice(static_cast<int>(impl->sources.size())), _impl(std::move(impl)) {}

// Defined here because Impl is an incomplete type in the header, and unique_ptr needs the whole
// type to delete it.
OpenAlDevice::~OpenAlDevice() = default;

std::unique_ptr<AudioDevice> OpenAlDevice::Create(const AudioDeviceSettings& settings) {
    std::string error;
    if (auto device = Open(settings, &error)) return device;
    std::fprintf(stderr, "audio: %s; continuing without sound\n", error.c_str());
    return std::make_unique<NullAudioDevice>(settings);
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(const AudioDeviceSettings& settings, std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->device.reset(alcOpenDevice(nullptr));
    if (!impl->device) {
        if (error) *error = "no OpenAL output device could be opened";
        return nullptr;
    }
    // A request of 0 becomes 1 voice and one of 1000 becomes 256.
    impl = Impl::Start(std::move(impl), nullptr, std::clamp(settings.maxVoices, 1, 256), error);
    if (!impl) return nullptr;
    return std::make_unique<OpenAlDevice>(Key{}, std::move(impl));
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenLoopback(int sampleRate, const AudioDeviceSettings& settings,
                                                         std::string* error) {
#ifdef __EMSCRIPTEN__
    (void)sampleRate;
    (void)settings;
    if (error) *error = "the browser's OpenAL has no loopback output";
    return nullptr;
#else
    // The loopback functions belong to an extension, so they are looked up at run time rather than
    // linked.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        if (error) *error = "OpenAL has no loopback output (ALC_SOFT_loopback)";
        return nullptr;
    }
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !render) {
        if (error) *error = "OpenAL loopback functions are missing";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->device.reset(openLoopback(nullptr));
    if (!impl->device) {
        if (error) *error = "cannot open an OpenAL loopback device";
        return nullptr;
    }
    // A non-null pointer here is what marks the device as loopback for BackendName and Render.
    impl->renderSamples = render;
    // Pairs of attribute and value, ended by 0. The stereo 16-bit format has to match what Render
    // expects in its span.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, sampleRate, 0};
    impl = Impl::Start(std::move(impl), attributes, std::clamp(settings.maxVoices, 1, 256), error);
    if (!impl) return nullptr;
    return std::make_unique<OpenAlDevice>(Key{}, std::move(impl));
#endif
}

std::string_view OpenAlDevice::BackendName() const {
    return _impl->renderSamples ? "openal-loopback" : "openal";
}

bool OpenAlDevice::Render(std::span<std::int16_t> out) {
    if (!_impl->renderSamples || out.size() % 2 != 0) return false;
    _impl->MakeCurrent();
    // OpenAL counts frames, not samples: a span of 882 values is 441 stereo frames, 10 ms at 44100
    // Hz.
    _impl->renderSamples(_impl->device.get(), out.data(), static_cast<ALCsizei>(out.size() / 2));
    return true;
}

bool OpenAlDevice::StartVoice(int voice, const AudioClipPtr& clip, const VoiceParams& params) {
    _impl->MakeCurrent();
    // Fetched before the source is touched, so a clip that cannot be uploaded leaves the voice as
    // it was.
    const ALuint buffer = _impl->BufferFor(clip);
    if (buffer == 0) return false;
    const ALuint s = _impl->sources[static_cast<std::size_t>(voice)];
    // OpenAL does not accept a new buffer on a source that is playing or paused. The parameters
    // then go on before the play call, so the first samples mixed already have the right gain and
    // place.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    ApplyVoice(voice, params);
    alSourcePlay(s);
    if (Suspended()) alSourcePause(s);  // heard once the app resumes
    return true;
}

// Both branches set the relative flag, position and roll-off, because a source is reused: a value
// left out would carry over from the voice's previous sound.
void OpenAlDevice::ApplyVoice(int voice, const VoiceParams& p) {
    _impl->MakeCurrent();
    const ALuint s = _impl->sources[static_cast<std::size_t>(voice)];
    alSourcef(s, AL_GAIN, p.gain);
    alSourcef(s, AL_PITCH, p.pitch);
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    if (p.spatial) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(s, AL_POSITION, p.position.x, p.position.y, p.position.z);
        alSourcef(s, AL_REFERENCE_DISTANCE, p.minDistance);
        alSourcef(s, AL_MAX_DISTANCE, p.maxDistance);
        // With the linear model, a range of 1 to 50 m gives half gain at 25.5 m: 1 - 24.5 / 49.
        alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        // At the listener, and no roll-off: heard the same everywhere.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    }
}

// OpenAL keeps the time, so the game's frame time is ignored and the source's state is asked
// instead. Paused counts as still going; otherwise suspending the app would end its sounds.
bool OpenAlDevice::AdvanceVoice(int voice, float, const VoiceParams&) {
    _impl->MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(_impl->sources[static_cast<std::size_t>(voice)], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlDevice::ApplySuspended(bool suspended) {
    _impl->MakeCurrent();
    // Only what was playing pauses, so only that resumes; stopped voices stay stopped.
    for (ALuint s : _impl->sources) {
        ALint state = AL_STOPPED;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (suspended && state == AL_PLAYING) alSourcePause(s);
        if (!suspended && state == AL_PAUSED) alSourcePlay(s);
    }
}

void OpenAlDevice::StopVoice(int voice) {
    _impl->MakeCurrent();
    const ALuint s = _impl->sources[static_cast<std::size_t>(voice)];
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);  // so the clip's buffer can be freed once the clip is gone
}

void OpenAlDevice::ApplyListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
    _impl->MakeCurrent();
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    const ALfloat orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    // Six floats in one array: the forward vector, then up.
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlDevice::ApplyMasterVolume(float volume) {
    _impl->MakeCurrent();
    // The listener's gain scales the whole mix, so the gains set by ApplyVoice need no change.
    alListenerf(AL_GAIN, volume);
}

// Uploads ahead of the first play, so StartVoice finds the buffer ready. The result is ignored
// because StartVoice asks again and reports the failure.
void OpenAlDevice::PrepareClip(const AudioClipPtr& clip) {
    _impl->MakeCurrent();
    _impl->BufferFor(clip);
}

}  // namespace engine
