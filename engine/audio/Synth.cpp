/*
 * Finds a sound maker by name in one fixed table and calls it. Make and InCatalogue scan that
 * table and Catalogue exposes it, so an entry added there reaches all three; names must be unique,
 * as the first match wins.
 */
#include "engine/audio/Synth.h"

namespace engine::synth {

namespace {

// Gives each tune a function of its own with the signature a ClipRecipe's pointer needs, since
// Music takes the tune as an extra argument.
template <Tune T>
AudioClipPtr MakeTune(const SynthOptions& o) {
    return Music(T, o);
}

constexpr ClipRecipe Recipes[] = {
    {"engine_loop", true, EngineLoop},
    {"engine_stop", false, EngineStop},
    {"crash", false, Crash},
    {"boost", true, Boost},
    {"click", false, Click},
    {"success", false, Success},
    {"refusal", false, Refusal},
    {"pickup", false, Pickup},
    {"gun_shot", false, GunShot},
    {"explosion", false, Explosion},
    {"zombie_groan", false, ZombieGroan},
    {"robot_laser", false, RobotLaser},
    {"music_menu", true, MakeTune<Tune::Menu>},
    {"music_level1", true, MakeTune<Tune::Level1>},
    {"music_level2", true, MakeTune<Tune::Level2>},
    {"music_level3", true, MakeTune<Tune::Level3>},
    {"music_level4", true, MakeTune<Tune::Level4>},
};

}  // namespace

std::span<const ClipRecipe> Catalogue() { return Recipes; }

bool InCatalogue(std::string_view name) {
    for (const ClipRecipe& recipe : Recipes)
        if (recipe.name == name) return true;
    return false;
}

AudioClipPtr Make(std::string_view name, const SynthOptions& options) {
    for (const ClipRecipe& recipe : Recipes) {
        if (recipe.name == name) return recipe.make(options);
    }
    return nullptr;
}

}  // namespace engine::synth
