#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

// Sound through OpenAL on the system's default output. Voices are OpenAL sources made
// once at start-up; clips become OpenAL buffers the first time they are assigned or
// played and are freed once the last reference to the clip is gone.
//
// OpenAL keeps one current context per process, so have one OpenAlDevice at a time
// (each call makes its own context current again, so a second one is not fatal).
// Sound runs in real time: a paused game (game time 0) does not pause OpenAL; a suspended
// app (SetSuspended) does.
class OpenAlDevice final : public AudioDevice {
public:
    // The default output, or a NullAudioDevice when none opens (no sound card, CI):
    // never fails, and says so in one line on stderr.
    static std::unique_ptr<AudioDevice> Create(const AudioDeviceSettings& settings = {});
    // The default output, or null with the reason in `error`.
    static std::unique_ptr<OpenAlDevice> Open(const AudioDeviceSettings& settings, std::string* error);
    // An output that is mixed only when Render() asks for it (stereo 16-bit at
    // `sampleRate` Hz): exact and independent of any sound card, for tests and capture.
    static std::unique_ptr<OpenAlDevice> OpenLoopback(int sampleRate, const AudioDeviceSettings& settings,
                                                      std::string* error);

    ~OpenAlDevice() override;

    std::string_view BackendName() const override;
    // Loopback only: mixes interleaved stereo frames into `out` (its size must be even).
    // Returns false on a device that plays to a sound card.
    bool Render(std::span<std::int16_t> out);

    struct Impl;
    // Only this class can make a Key, so only Open and OpenLoopback construct.
    class Key {
        explicit Key() = default;
        friend class OpenAlDevice;
    };
    OpenAlDevice(Key, std::unique_ptr<Impl> impl);

private:
    static std::unique_ptr<OpenAlDevice> OpenWith(std::unique_ptr<Impl> impl, const AudioDeviceSettings& settings,
                                                  std::string* error);

    bool StartVoice(int voice, const AudioClipPtr& clip, const VoiceParams& params) override;
    void ApplyVoice(int voice, const VoiceParams& params) override;
    bool AdvanceVoice(int voice, float gameDeltaSeconds, const VoiceParams& params) override;
    void StopVoice(int voice) override;
    void ApplyListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) override;
    void ApplyMasterVolume(float volume) override;
    void PrepareClip(const AudioClipPtr& clip) override;
    void ApplySuspended(bool suspended) override;

    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
