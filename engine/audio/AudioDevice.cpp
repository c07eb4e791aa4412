/*
 * Keeps the records that tie sound sources to a fixed set of voices and drives the backend through
 * its virtual hooks. A setter checks its value, stores it in the source and pushes fresh
 * parameters to the voices that source owns. Starting a sound acquires a voice, fills in its
 * record and then calls the backend; Stop, a replaced clip, a stolen one-shot and a finished sound
 * all end in ReleaseVoice. A source's mainVoice and oneShots mirror the active voices that name it
 * as owner, so the two sides must change together.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

bool IsFinite(float v) { return std::isfinite(v); }

}  // namespace

std::string_view ToString(AudioStatus status) {
    switch (status) {
        case AudioStatus::Ok: return "ok";
        case AudioStatus::InvalidSource: return "invalid or destroyed sound source";
        case AudioStatus::NoClip: return "no clip to play";
        case AudioStatus::InvalidValue: return "invalid value";
        case AudioStatus::NoFreeVoice: return "no free voice (raise AudioDeviceSettings::maxVoices)";
        case AudioStatus::BackendError: return "sound backend error";
    }
    return "unknown audio status";
}

// A capacity of zero or less still yields one voice.
AudioDevice::AudioDevice(int voiceCapacity) : _voices(static_cast<std::size_t>(std::max(voiceCapacity, 1))) {}

AudioDevice::~AudioDevice() = default;

void AudioDevice::PrepareClip(const AudioClipPtr&) {}

AudioDevice::Source* AudioDevice::Find(SourceId id) {
    return _sources.Get(id.index, id.generation);
}

const AudioDevice::Source* AudioDevice::Find(SourceId id) const {
    return const_cast<AudioDevice*>(this)->Find(id);
}

SourceId AudioDevice::CreateSource() {
    const std::uint32_t index = _sources.Add(Source{});
    return {index, _sources.Generation(index)};
}

AudioStatus AudioDevice::DestroySource(SourceId id) {
    Source* s = Find(id);
    if (!s) return AudioStatus::InvalidSource;
    // Must come before Remove: ReleaseVoice looks up each voice's owner in the pool, so no active
    // voice may outlive its source.
    Stop(id);
    _sources.Remove(id.index);
    return AudioStatus::Ok;
}

bool AudioDevice::IsAlive(SourceId id) const { return Find(id) != nullptr; }

const SourceSettings* AudioDevice::Settings(SourceId id) const {
    const Source* s = Find(id);
    return s ? &s->settings : nullptr;
}

// Works the parameters out afresh from the owner's current settings, so a later volume or pitch
// change reaches running one-shots too. A source at volume 0.5 with a one-shot scale of 0.4 sounds
// at gain 0.2. One-shots ignore the loop setting, or they would never end and free their voice.
AudioDevice::VoiceParams AudioDevice::ParamsFor(const Voice& voice) const {
    const SourceSettings& s = _sources.At(voice.owner).settings;
    VoiceParams p;
    p.gain = s.volume * voice.volumeScale;
    p.pitch = s.pitch;
    p.loop = !voice.oneShot && s.loop;
    p.spatial = s.spatial;
    p.position = s.position;
    p.minDistance = s.minDistance;
    p.maxDistance = s.maxDistance;
    return p;
}

void AudioDevice::ApplyToVoicesOf(std::uint32_t sourceIndex) {
    const Source& s = _sources.At(sourceIndex);
    // Spares a silent source the scan over all voices; its settings are read when it next starts a
    // sound.
    if (s.mainVoice == NoVoice && s.oneShots == 0) return;
    for (std::size_t v = 0; v < _voices.size(); ++v) {
        const Voice& voice = _voices[v];
        if (voice.active && voice.owner == sourceIndex) ApplyVoice(static_cast<int>(v), ParamsFor(voice));
    }
}

AudioStatus AudioDevice::SetClip(SourceId id, AudioClipPtr clip) {
    Source* s = Find(id);
    if (!s) return AudioStatus::InvalidSource;
    // Assigning the clip it already has leaves a running sound alone instead of cutting it off.
    if (s->settings.clip == clip) return AudioStatus::Ok;
    if (s->mainVoice != NoVoice) ReleaseVoice(s->mainVoice);
    if (clip) PrepareClip(clip);
    s->settings.clip = std::move(clip);
    return AudioStatus::Ok;
}

AudioStatus AudioDevice::SetVolume(SourceId id, float volume) {
    Source* s = Find(id);
    if (!s) return AudioStatus::InvalidSource;
    // NaN is refused because clamp would pass it through; infinities are simply clamped to the
    // range.
    if (std::isnan(volume)) return AudioStatus::InvalidValue;
    s->settings.volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyToVoicesOf(id.index);
    return AudioStatus::Ok;
}

AudioStatus AudioDevice::SetPitch(SourceId id, float pitch) {
    Source* s = Find(id);
    if (!s) return AudioStatus::InvalidSource;
    if (std::isnan(pitch)) return AudioStatus::InvalidValue;
    s->settings.pitch = std::clamp(pitch, SourceSettings::MinPitch, SourceSettings::MaxPitch);
    ApplyToVoicesOf(id.index);
    return AudioStatus::Ok;
}

AudioStatus AudioDevice::SetLoop(SourceId id, bool loop) {
    Source* s = Find(id);
    if (!s) return AudioStatus::InvalidSource;
    s->settings.loop = loop;
    ApplyToVoicesOf(id.index);
    return AudioStatus::Ok;
}

AudioStatus AudioDevice::SetSpatial(SourceId id, bool spatial) {
    Source* s = Find(id);
    if (!s) return AudioStatus::InvalidSource;
    s->settings.spatial = spatial;
    ApplyToVoicesOf(id.index);
    return AudioStatus::Ok;
}

AudioStatus AudioDevice::SetPosition(SourceId id, const glm::vec3& position) {
    Source* s = Find(id);
    if (!s) return AudioStatus::InvalidSource;
    if (!IsFinite(position.x) || !IsFinite(position.y) || !IsFinite(position.z)) return AudioStatus::InvalidValue;
    s->settings.position = position;
    ApplyToVoicesOf(id.index);
    return AudioStatus::Ok;
}

AudioStatus AudioDevice::SetHearingDistance(SourceId id, float minDistance, float maxDistance) {
    Source* s = Find(id);
    if (!s) return AudioStatus::InvalidSource;
    // An infinite maximum is accepted and stored as the largest float, but the minimum must be
    // finite. Equal distances are refused, so 5 and 5 gives InvalidValue and leaves the old pair
    // in place.
    if (!IsFinite(minDistance) || std::isnan(maxDistance) || minDistance < 0.0f || maxDistance <= minDistance) {
        return AudioStatus::InvalidValue;
    }
    s->settings.minDistance = minDistance;
    s->settings.maxDistance = std::min(maxDistance, std::numeric_limits<float>::max());
    ApplyToVoicesOf(id.index);
    return AudioStatus::Ok;
}

// Returns the first idle voice, otherwise frees and returns the one-shot with the lowest serial.
// With serials 7 (main), 9 and 12 (one-shots) all busy, the voice of 9 is taken. NoVoice comes
// back only when every voice is busy with a Play() sound.
std::int32_t AudioDevice::AcquireVoice() {
    std::int32_t oldestOneShot = NoVoice;
    for (std::size_t v = 0; v < _voices.size(); ++v) {
        const Voice& voice = _voices[v];
        if (!voice.active) return static_cast<std::int32_t>(v);
        if (voice.oneShot && (oldestOneShot == NoVoice || voice.serial < _voices[oldestOneShot].serial)) {
            oldestOneShot = static_cast<std::int32_t>(v);
        }
    }
    // All busy: a new sound matters more than the tail of the oldest one-shot, but a
    // Play() sound (an engine, the music) is never cut for one.
    if (oldestOneShot != NoVoice) ReleaseVoice(oldestOneShot);
    return oldestOneShot;
}

// Silences the voice and takes it off its owner's books. Calling it on an idle voice does nothing,
// so oneShots is not decremented twice for one sound.
void AudioDevice::ReleaseVoice(std::int32_t v) {
    Voice& voice = _voices[static_cast<std::size_t>(v)];
    if (!voice.active) return;
    StopVoice(v);
    Source& owner = _sources.At(voice.owner);
    if (voice.oneShot) {
        --owner.oneShots;
    } else if (owner.mainVoice == v) {
        owner.mainVoice = NoVoice;
    }
    voice.active = false;
    // Drops this voice's share in the clip, so an idle voice does not keep the clip in memory.
    voice.clip.reset();
}

// Expects an idle voice from AcquireVoice. The record is completed before the backend is called,
// because ParamsFor reads it and a failed start is undone by the ordinary ReleaseVoice. StopVoice
// is therefore also called for a voice whose StartVoice returned false, and a backend has to cope
// with that.
AudioStatus AudioDevice::StartOn(std::int32_t v, std::uint32_t sourceIndex, bool oneShot, float volumeScale,
                                 const AudioClipPtr& clip) {
    Voice& voice = _voices[static_cast<std::size_t>(v)];
    voice.active = true;
    voice.oneShot = oneShot;
    voice.owner = sourceIndex;
    voice.volumeScale = volumeScale;
    voice.clip = clip;
    voice.serial = _nextSerial++;
    Source& owner = _sources.At(sourceIndex);
    if (oneShot) {
        ++owner.oneShots;
    } else {
        owner.mainVoice = v;
    }
    if (!StartVoice(v, clip, ParamsFor(voice))) {
        ReleaseVoice(v);
        return AudioStatus::BackendError;
    }
    return AudioStatus::Ok;
}

AudioStatus AudioDevice::Play(SourceId id) {
    Source* s = Find(id);
    if (!s) return AudioStatus::InvalidSource;
    if (!s->settings.clip) return AudioStatus::NoClip;
    // Giving up the old voice first means a restart finds at least that one idle, so it neither
    // steals a one-shot nor fails with NoFreeVoice.
    if (s->mainVoice != NoVoice) ReleaseVoice(s->mainVoice);
    if (s->settings.clip->FrameCount() == 0) return AudioStatus::Ok;  // over as soon as begun
    const std::int32_t v = AcquireVoice();
    if (v == NoVoice) return AudioStatus::NoFreeVoice;
    return StartOn(v, id.index, false, 1.0f, s->settings.clip);
}

AudioStatus AudioDevice::Stop(SourceId id) {
    Source* s = Find(id);
    if (!s) return AudioStatus::InvalidSource;
    if (s->mainVoice == NoVoice && s->oneShots == 0) return AudioStatus::Ok;
    for (std::size_t v = 0; v < _voices.size(); ++v) {
        if (_voices[v].active && _voices[v].owner == id.index) ReleaseVoice(static_cast<std::int32_t>(v));
    }
    return AudioStatus::Ok;
}

bool AudioDevice::IsPlaying(SourceId id) const {
    const Source* s = Find(id);
    return s && (s->mainVoice != NoVoice || s->oneShots > 0);
}

AudioStatus AudioDevice::PlayOneShot(SourceId id, AudioClipPtr clip, float volumeScale) {
    if (!Find(id)) return AudioStatus::InvalidSource;
    if (!clip) return AudioStatus::NoClip;
    if (std::isnan(volumeScale)) return AudioStatus::InvalidValue;
    // An empty clip counts as played without taking a voice, so it cannot cut off an older
    // one-shot.
    if (clip->FrameCount() == 0) return AudioStatus::Ok;
    const std::int32_t v = AcquireVoice();
    if (v == NoVoice) return AudioStatus::NoFreeVoice;
    return StartOn(v, id.index, true, std::clamp(volumeScale, 0.0f, 1.0f), clip);
}

void AudioDevice::Preload(const AudioClipPtr& clip) {
    if (clip) PrepareClip(clip);
}

void AudioDevice::SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
    ApplyListener(position, forward, up);
}

AudioStatus AudioDevice::SetMasterVolume(float volume) {
    if (std::isnan(volume)) return AudioStatus::InvalidValue;
    _masterVolume = std::clamp(volume, 0.0f, 1.0f);
    ApplyMasterVolume(_masterVolume);
    return AudioStatus::Ok;
}

void AudioDevice::Update(float gameDeltaSeconds) {
    // Negative, NaN or infinite time becomes 0, but the voices are still polled, so a backend that
    // keeps its own clock can report finished sounds.
    const float dt = std::isfinite(gameDeltaSeconds) && gameDeltaSeconds > 0.0f ? gameDeltaSeconds : 0.0f;
    for (std::size_t v = 0; v < _voices.size(); ++v) {
        const Voice& voice = _voices[v];
        // The parameters go along on each call, so the backend sees the current pitch and loop
        // setting while it advances the voice.
        if (voice.active && !AdvanceVoice(static_cast<int>(v), dt, ParamsFor(voice))) {
            ReleaseVoice(static_cast<std::int32_t>(v));
        }
    }
}

void AudioDevice::SetSuspended(bool suspended) {
    // Backends hear about changes only, so this may be called with the same value each frame.
    if (suspended == _suspended) return;
    _suspended = suspended;
    ApplySuspended(suspended);
}

float AudioDevice::LoudestVoiceGain() const {
    float loudest = 0.0f;
    for (const Voice& v : _voices)
        if (v.active) loudest = std::max(loudest, ParamsFor(v).gain);
    return loudest;
}

int AudioDevice::ActiveVoiceCount() const {
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.active; }));
}

}  // namespace engine
