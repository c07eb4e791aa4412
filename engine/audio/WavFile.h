#pragma once

#include "engine/audio/AudioClip.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct WavLoadResult {
    AudioClipPtr clip;   // null on failure
    std::string error;   // names the file and what is wrong with it
    explicit operator bool() const { return clip != nullptr; }
};

// RIFF/WAVE readers for mono or stereo 16-bit PCM and 32-bit float (also inside
// WAVE_FORMAT_EXTENSIBLE). Float input is clipped to [-1, 1] and kept as 16-bit.
WavLoadResult LoadWavFile(const std::filesystem::path& path);
// `name` becomes the clip's name and is used in error messages.
WavLoadResult DecodeWav(std::span<const std::byte> bytes, const std::string& name);

// Writes 16-bit PCM.
std::vector<std::byte> EncodeWav(const AudioClip& clip);
// Returns false and fills `error` (when given) if the file cannot be written.
bool SaveWavFile(const AudioClip& clip, const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace engine
