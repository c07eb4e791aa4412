/*
 * Builds immutable 16-bit clips from PCM or float samples. Both factories check the arguments
 * first and then hand the samples to the constructor, which does no checks of its own and divides
 * by the channel count. Float input is converted to PCM on the way, so a clip holds one sample
 * format only. A clip marked droppable can later give up its samples, while its name, rate and
 * length stay readable.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

void Validate(const std::string& name, int sampleRate, int channels, std::size_t sampleCount) {
    if (channels != 1 && channels != 2) {
        throw std::invalid_argument("audio clip '" + name + "': " + std::to_string(channels) +
                                    " channels, only mono and stereo are supported");
    }
    if (sampleRate < AudioClip::MinSampleRate || sampleRate > AudioClip::MaxSampleRate) {
        throw std::invalid_argument("audio clip '" + name + "': sample rate " +
                                    std::to_string(sampleRate) + " Hz is outside [" +
                                    std::to_string(AudioClip::MinSampleRate) + ", " +
                                    std::to_string(AudioClip::MaxSampleRate) + "]");
    }
    if (sampleCount % static_cast<std::size_t>(channels) != 0) {
        throw std::invalid_argument("audio clip '" + name + "': " + std::to_string(sampleCount) +
                                    " samples is not a whole number of stereo frames");
    }
}

}  // namespace

std::int16_t FloatToPcm16(float value) {
    if (!(value == value)) return 0;  // NaN
    const float clipped = std::clamp(value, -1.0f, 1.0f);
    // Scaling by 32767 on both sides keeps the range symmetric: 1.0 gives 32767, -1.0 gives
    // -32767, and 0.5 gives 16383.5, which rounds to 16384.
    return static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
}

// The header declares _frames before _samples, and members initialise in that order, so the size
// is read before the vector is moved from.
AudioClip::AudioClip(Private, std::string name, int sampleRate, int channels,
                     std::vector<std::int16_t> samples)
    : _name(std::move(name)),
      _sampleRate(sampleRate),
      _channels(channels),
      _frames(samples.size() / static_cast<std::size_t>(channels)),
      _samples(std::move(samples)) {}

void AudioClip::DropSamples() const {
    // Swapping with an empty temporary gives the memory back, where clear() would keep the
    // capacity.
    if (_droppable) std::vector<std::int16_t>().swap(_samples);
}

AudioClipPtr AudioClip::FromPcm16(std::string name, int sampleRate, int channels,
                                  std::vector<std::int16_t> samples) {
    Validate(name, sampleRate, channels, samples.size());
    return std::make_shared<const AudioClip>(Private{}, std::move(name), sampleRate, channels,
                                             std::move(samples));
}

AudioClipPtr AudioClip::FromFloat(std::string name, int sampleRate, int channels,
                                  std::span<const float> samples) {
    Validate(name, sampleRate, channels, samples.size());
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), FloatToPcm16);
    return std::make_shared<const AudioClip>(Private{}, std::move(name), sampleRate, channels,
                                             std::move(pcm));
}

}  // namespace engine
