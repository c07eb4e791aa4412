#pragma once

#include "engine/audio/AudioDevice.h"

#include <vector>

namespace engine {

// Plays nothing, but keeps time: a sound lasts its clip's length divided by its pitch,
// counted in the game time given to Update(), so sound logic runs the same headless,
// in tests and in CI. Game time 0 (a paused game) holds every sound where it is.
class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(const AudioDeviceSettings& settings = {});

    std::string_view BackendName() const override { return "null"; }
    bool Audible() const override { return false; }

private:
    struct Cursor {
        double frame = 0.0;      // clip frames played, fractional
        double frameCount = 0.0;
        double sampleRate = 1.0;
    };

    bool StartVoice(int voice, const AudioClipPtr& clip, const VoiceParams& params) override;
    void ApplyVoice(int voice, const VoiceParams& params) override;
    bool AdvanceVoice(int voice, float gameDeltaSeconds, const VoiceParams& params) override;
    void StopVoice(int voice) override;
    void ApplyListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) override;
    void ApplyMasterVolume(float volume) override;

    std::vector<Cursor> _cursors;
};

}  // namespace engine
