#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
// Clips are immutable once made, so any number of sources and voices share one.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Interleaved 16-bit PCM, mono or stereo. Spatial sources need mono clips: a stereo
// clip is heard unpanned wherever its source stands.
class AudioClip {
public:
    static constexpr int MinSampleRate = 1000;    // Hz
    static constexpr int MaxSampleRate = 192000;  // Hz

    // Throws std::invalid_argument (naming the clip) when channels is not 1 or 2, the
    // sample rate is outside [MinSampleRate, MaxSampleRate], or the sample count is not
    // a whole number of frames. Clips are made while loading, never per frame.
    static AudioClipPtr FromPcm16(std::string name, int sampleRate, int channels,
                                  std::vector<std::int16_t> samples);
    // Samples in [-1, 1]; values outside are clipped.
    static AudioClipPtr FromFloat(std::string name, int sampleRate, int channels,
                                  std::span<const float> samples);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    std::size_t FrameCount() const { return _frames; }
    double LengthSeconds() const { return static_cast<double>(FrameCount()) / _sampleRate; }
    // Empty once a device that holds a copy of its own has dropped ours (below).
    std::span<const std::int16_t> Samples() const { return _samples; }

    // For clips nothing reads back (the clip assets): a device that copies the samples into
    // buffers of its own (OpenAL) may then drop ours, so they are held once. Set before the
    // clip is shared; dropping is the device's, on the main thread.
    void AllowDropOnceUploaded() const { _droppable = true; }
    bool DropAllowed() const { return _droppable; }
    void DropSamples() const;

    // Only the factories can make a Private, so only they construct (via make_shared).
    class Private {
        explicit Private() = default;
        friend class AudioClip;
    };
    AudioClip(Private, std::string name, int sampleRate, int channels,
              std::vector<std::int16_t> samples);

private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::size_t _frames;
    mutable std::vector<std::int16_t> _samples;
    mutable bool _droppable = false;
};

// Full-scale conversion shared by the loaders and the synthesiser.
std::int16_t FloatToPcm16(float value);

}  // namespace engine
