#pragma once

// Building blocks of the clip synthesiser; private to engine/audio.

#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace engine::synth::dsp {

inline constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

inline float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

// Small, fast and the same on every platform, unlike the standard distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float Uniform() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }  // [0, 1)
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }                                            // [-1, 1)

private:
    std::uint64_t _state;
};

// Second-order section, RBJ cookbook forms.
class Biquad {
public:
    static Biquad LowPass(float hz, float q, float rate);
    static Biquad HighPass(float hz, float q, float rate);
    static Biquad BandPass(float hz, float q, float rate);  // 0 dB at the centre
    void Retune(const Biquad& shape) {  // new coefficients, state kept: for sweeps
        _b0 = shape._b0; _b1 = shape._b1; _b2 = shape._b2; _a1 = shape._a1; _a2 = shape._a2;
    }
    float Process(float x) {
        const float y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
        _x2 = _x1; _x1 = x; _y2 = _y1; _y1 = y;
        return y;
    }

private:
    static Biquad Make(float b0, float b1, float b2, float a0, float a1, float a2);
    float _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    float _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// One-pole low-pass; `hz` is the -3 dB corner.
class OnePole {
public:
    OnePole(float hz, float rate) { SetCorner(hz, rate); }
    void SetCorner(float hz, float rate) { _a = 1.0f - std::exp(-TwoPi * hz / rate); }
    float Process(float x) { return _y += _a * (x - _y); }

private:
    float _a = 1.0f;
    float _y = 0.0f;
};

// Correction for a step at phase 0 of a band-limited oscillator (PolyBLEP).
inline float PolyBlep(float phase, float increment) {
    if (phase < increment) {
        const float t = phase / increment;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - increment) {
        const float t = (phase - 1.0f) / increment;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Band-limited pulse; `phase` and `increment` in cycles.
inline float Pulse(float phase, float increment, float duty) {
    float shifted = phase + (1.0f - duty);
    shifted -= std::floor(shifted);
    float y = phase < duty ? 1.0f : -1.0f;
    y += PolyBlep(phase, increment);
    y -= PolyBlep(shifted, increment);
    return y;
}

inline float Triangle(float phase) { return 4.0f * std::fabs(phase - 0.5f) - 1.0f; }

// Raised-cosine ramp from 0 at t <= 0 to 1 at t >= length.
inline float SmoothRamp(float t, float length) {
    if (t <= 0.0f) return 0.0f;
    if (t >= length) return 1.0f;
    return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t / length);
}

// Attack, then exponential decay with time constant `tau`; all in seconds.
inline float Strike(float t, float attack, float tau) {
    if (t < 0.0f) return 0.0f;
    return SmoothRamp(t, attack) * std::exp(-t / tau);
}

inline float NoteToHz(float midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f); }

// Gentle saturation that keeps small signals linear.
inline float SoftClip(float x) { return std::tanh(x); }

// Scales to the given peak (dBFS). Silence stays silence.
void NormalisePeak(std::vector<float>& samples, float peakDb);
// Raised-cosine fades at both ends, so one-shots start and end without a click.
void FadeEdges(std::vector<float>& samples, float rate, float fadeInSeconds, float fadeOutSeconds);
// Removes DC, which wastes headroom and thumps when a sound starts. `periodic` treats
// the buffer as a loop, so the filtered loop still runs seamlessly into itself.
void RemoveDc(std::vector<float>& samples, float rate, bool periodic);
// Runs `filter` over a loop: a first pass settles its state, the second is kept, so
// the output wraps around without a seam.
template <typename Filter>
void FilterLoop(std::vector<float>& samples, Filter& filter) {
    for (float s : samples) filter.Process(s);
    for (float& s : samples) s = filter.Process(s);
}

AudioClipPtr MonoClip(std::string name, int rate, const std::vector<float>& samples);

}  // namespace engine::synth::dsp
