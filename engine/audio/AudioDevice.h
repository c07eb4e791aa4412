#pragma once

#include "engine/core/GenerationalPool.h"
#include "engine/audio/AudioTypes.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// Sound sources, the listener and the voices that play them. This class keeps all the
// bookkeeping (handles, settings, voice assignment, is-playing), so every backend
// behaves alike; a backend only starts, updates, polls and stops its voices.
//
// A source plays its own clip with Play() on one voice, and any number of one-shots on
// further voices. IsPlaying() is true while either is heard; Stop() silences both.
// Not thread-safe: call from the main thread only.
class AudioDevice {
public:
    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    virtual std::string_view BackendName() const = 0;
    // False for a device nobody hears: where its sources stand matters to no one.
    virtual bool Audible() const { return true; }

    SourceId CreateSource();
    // Stops everything the source plays.
    AudioStatus DestroySource(SourceId id);
    bool IsAlive(SourceId id) const;
    // Null for a stale handle. Valid until the next call that changes sources.
    const SourceSettings* Settings(SourceId id) const;

    // Changing the clip stops the source's Play() sound; its one-shots go on.
    AudioStatus SetClip(SourceId id, AudioClipPtr clip);
    AudioStatus SetVolume(SourceId id, float volume);
    AudioStatus SetPitch(SourceId id, float pitch);
    AudioStatus SetLoop(SourceId id, bool loop);
    AudioStatus SetSpatial(SourceId id, bool spatial);
    AudioStatus SetPosition(SourceId id, const glm::vec3& position);
    AudioStatus SetHearingDistance(SourceId id, float minDistance, float maxDistance);

    // Plays the source's clip from its start, restarting it if it is already playing.
    AudioStatus Play(SourceId id);
    // Stops the Play() sound and all one-shots of the source.
    AudioStatus Stop(SourceId id);
    bool IsPlaying(SourceId id) const;
    // Plays `clip` once at volume × volumeScale (volumeScale in [0, 1], clamped), with the
    // source's pitch and position; overlaps whatever the source already plays.
    AudioStatus PlayOneShot(SourceId id, AudioClipPtr clip, float volumeScale = 1.0f);

    // Readies a clip for playing (OpenAL uploads it), so the first PlayOneShot of it
    // does no loading mid-game. SetClip does this for the source's own clip.
    void Preload(const AudioClipPtr& clip);

    // World metres; forward and up need not be normalised.
    void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);
    // Gain over everything, [0, 1]; clamped.
    AudioStatus SetMasterVolume(float volume);
    float MasterVolume() const { return _masterVolume; }

    // Once per frame with the game's scaled frame time; finished voices are freed here.
    void Update(float gameDeltaSeconds);
    // While suspended every voice holds where it is (OpenAL pauses them) and resumes after.
    void SetSuspended(bool suspended);
    bool Suspended() const { return _suspended; }
    // The highest gain (volume x one-shot scale, without the master volume) of any voice
    // sounding now; 0 when none is.
    float LoudestVoiceGain() const;

    int VoiceCapacity() const { return static_cast<int>(_voices.size()); }
    int ActiveVoiceCount() const;

protected:
    // What a backend needs to sound one voice; gain leaves out the master volume.
    struct VoiceParams {
        float gain = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool spatial = false;
        glm::vec3 position{0.0f};
        float minDistance = 1.0f;
        float maxDistance = 500.0f;
    };

    explicit AudioDevice(int voiceCapacity);

    // Backend hooks, voice in [0, VoiceCapacity()). StartVoice returns false when the
    // backend could not start it (the voice is then freed and Play reports BackendError).
    virtual bool StartVoice(int voice, const AudioClipPtr& clip, const VoiceParams& params) = 0;
    virtual void ApplyVoice(int voice, const VoiceParams& params) = 0;
    // Returns whether the voice is still sounding after `gameDeltaSeconds` more.
    virtual bool AdvanceVoice(int voice, float gameDeltaSeconds, const VoiceParams& params) = 0;
    virtual void StopVoice(int voice) = 0;
    virtual void ApplyListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) = 0;
    virtual void ApplyMasterVolume(float volume) = 0;
    // Called when a clip is assigned, so a backend can upload it before it is played.
    virtual void PrepareClip(const AudioClipPtr& clip);
    // Pause or resume every voice; game time 0 already holds the null backend's.
    virtual void ApplySuspended(bool) {}

private:
    static constexpr std::int32_t NoVoice = -1;

    struct Source {
        SourceSettings settings;
        std::int32_t mainVoice = NoVoice;
        int oneShots = 0;
    };

    struct Voice {
        bool active = false;
        bool oneShot = false;
        std::uint32_t owner = 0;  // source index
        float volumeScale = 1.0f;
        AudioClipPtr clip;        // keeps the clip alive while it sounds
        std::uint64_t serial = 0; // start order, for taking the oldest one-shot
    };

    Source* Find(SourceId id);
    const Source* Find(SourceId id) const;
    VoiceParams ParamsFor(const Voice& voice) const;
    void ApplyToVoicesOf(std::uint32_t sourceIndex);
    std::int32_t AcquireVoice();
    void ReleaseVoice(std::int32_t voice);
    AudioStatus StartOn(std::int32_t voice, std::uint32_t sourceIndex, bool oneShot, float volumeScale,
                        const AudioClipPtr& clip);

    GenerationalPool<Source> _sources;
    std::vector<Voice> _voices;
    std::uint64_t _nextSerial = 1;
    float _masterVolume = 1.0f;
    bool _suspended = false;
};

}  // namespace engine
