#pragma once

#include "engine/audio/AudioClip.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>

namespace engine {

// A sound source by handle. A destroyed source's handle stays stale for good: its slot
// is reused under a new generation, so an old handle is refused rather than aliasing.
struct SourceId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never issued: a default SourceId is no source

    constexpr bool IsNull() const { return generation == 0; }
    friend constexpr bool operator==(SourceId, SourceId) = default;
};

enum class AudioStatus {
    Ok,
    InvalidSource,  // null, destroyed or from another device
    NoClip,         // nothing to play: no clip set or a null clip given
    InvalidValue,   // NaN, or a hearing range with maxDistance <= minDistance or minDistance < 0
    NoFreeVoice,    // every voice holds a playing Play() sound; raise maxVoices
    BackendError,   // the sound library refused; the backend says why on stderr
};

std::string_view ToString(AudioStatus status);

struct SourceSettings {
    AudioClipPtr clip;
    float volume = 1.0f;           // gain, [0, 1]; clamped
    float pitch = 1.0f;            // playback rate factor, [MinPitch, MaxPitch]; clamped
    bool loop = false;             // Play() repeats until Stop(); one-shots never loop
    bool spatial = false;          // false: heard at full volume wherever the listener is
    glm::vec3 position{0.0f};      // world metres, used when spatial
    float minDistance = 1.0f;      // metres, [0, maxDistance): full volume up to here
    float maxDistance = 500.0f;    // metres, > minDistance: silent from here; linear in between

    static constexpr float MinPitch = 0.5f;
    static constexpr float MaxPitch = 3.0f;
};

struct AudioDeviceSettings {
    // Sounds heard at once across all sources, Play() and one-shots alike, [1, 256].
    // When full, a new sound takes the voice of the oldest one-shot.
    int maxVoices = 32;
};

}  // namespace engine
