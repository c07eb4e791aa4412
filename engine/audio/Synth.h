#pragma once

// The game's sounds and music, made in code: no recorded assets to ship or license.
// Every clip is mono 16-bit, peaks at or below PeakLimitDbfs, and is the same for the
// same options on every machine.

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace engine::synth {

inline constexpr float PeakLimitDbfs = -1.0f;

struct SynthOptions {
    int sampleRate = 44100;  // Hz, [8000, 96000]
    std::uint32_t seed = 1;  // varies the noise and the roughness; same seed, same samples
};

// Vehicle. EngineLoop and Boost loop seamlessly (play them looping, or restart them).
AudioClipPtr EngineLoop(const SynthOptions& options = {});  // ~1 s running engine, for pitch 1..2
AudioClipPtr EngineStop(const SynthOptions& options = {});  // ~1.5 s engine winding down
AudioClipPtr Crash(const SynthOptions& options = {});       // ~0.8 s impact: crunch, clank, thud
AudioClipPtr Boost(const SynthOptions& options = {});       // ~1 s turbo hiss and ever-rising whine

// Interface.
AudioClipPtr Click(const SynthOptions& options = {});
AudioClipPtr Success(const SynthOptions& options = {});  // rising two-tone chime
AudioClipPtr Refusal(const SynthOptions& options = {});  // low double buzz
AudioClipPtr Pickup(const SynthOptions& options = {});   // bright two-note blip

// Combat and creatures.
AudioClipPtr GunShot(const SynthOptions& options = {});
AudioClipPtr Explosion(const SynthOptions& options = {});
AudioClipPtr ZombieGroan(const SynthOptions& options = {});
AudioClipPtr RobotLaser(const SynthOptions& options = {});

// Short seamless music loops, four bars each.
enum class Tune { Menu, Level1, Level2, Level3, Level4 };
AudioClipPtr Music(Tune tune, const SynthOptions& options = {});

// Every clip above by name, for tools, tests and scene data.
struct ClipRecipe {
    std::string_view name;  // also the clip's name
    bool loops;             // made to repeat without a seam
    AudioClipPtr (*make)(const SynthOptions&);
};
std::span<const ClipRecipe> Catalogue();
// Null for an unknown name.
AudioClipPtr Make(std::string_view name, const SynthOptions& options = {});
bool InCatalogue(std::string_view name);

}  // namespace engine::synth
