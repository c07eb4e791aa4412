#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

NullAudioDevice::NullAudioDevice(const AudioDeviceSettings& settings)
    : AudioDevice(std::clamp(settings.maxVoices, 1, 256)),
      _cursors(static_cast<std::size_t>(VoiceCapacity())) {}

bool NullAudioDevice::StartVoice(int voice, const AudioClipPtr& clip, const VoiceParams&) {
    Cursor& c = _cursors[static_cast<std::size_t>(voice)];
    c.frame = 0.0;
    c.frameCount = static_cast<double>(clip->FrameCount());
    c.sampleRate = static_cast<double>(clip->SampleRate());
    return true;
}

void NullAudioDevice::ApplyVoice(int, const VoiceParams&) {}

bool NullAudioDevice::AdvanceVoice(int voice, float gameDeltaSeconds, const VoiceParams& params) {
    Cursor& c = _cursors[static_cast<std::size_t>(voice)];
    // The pitch in force during the frame scales that frame's progress, so a pitch
    // that changes while playing shortens or stretches the rest, as a real voice does.
    c.frame += static_cast<double>(gameDeltaSeconds) * params.pitch * c.sampleRate;
    if (params.loop) {
        c.frame = std::fmod(c.frame, c.frameCount);
        return true;
    }
    // Done once less than half a sample is left, so float frame times that add up to
    // the clip's length end it on that frame and not one later.
    return c.frame + 0.5 < c.frameCount;
}

void NullAudioDevice::StopVoice(int voice) { _cursors[static_cast<std::size_t>(voice)] = Cursor{}; }

void NullAudioDevice::ApplyListener(const glm::vec3&, const glm::vec3&, const glm::vec3&) {}

void NullAudioDevice::ApplyMasterVolume(float) {}

}  // namespace engine
