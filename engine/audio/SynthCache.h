#pragma once
// Synthesised clips kept between runs in the user's cache folder: made once per machine and
// build, read back after that. A file is named by the clip, its options and a hash of the
// synthesiser's code; it is trusted only when its header, its size and a checksum over all of
// it agree, and is made again and replaced otherwise.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/Synth.h"

namespace engine::synth {

// What the kept file of `name` is named by.
std::uint64_t CacheKey(std::string_view name, const SynthOptions& options);
// The kept file of `name` in `cacheDir`.
std::string CachePath(const std::string& cacheDir, std::string_view name, const SynthOptions& options);

// As Make, but read back from `cacheDir` when a whole, current copy is there, and saved there
// when made. Empty `cacheDir`: Make. Null for a name that is not in the catalogue.
// `fromCache`, when given, says whether the clip was read back.
AudioClipPtr MakeCached(std::string_view name, const SynthOptions& options, const std::string& cacheDir,
                        bool* fromCache = nullptr);

}  // namespace engine::synth
