/*
 * Turns filter designs into coefficients and finishes whole sample buffers in place before they
 * become clips. The three Biquad factories work alike: cutoff to angle, Q to alpha, then Make
 * divides everything by a0. The buffer helpers depend on order: removing DC and fading both change
 * the peak, so normalising belongs after them.
 */
#include "engine/audio/SynthDsp.h"

#include <algorithm>

namespace engine::synth::dsp {

// Dividing by a0 here lets Process leave that term out for each sample.
Biquad Biquad::Make(float b0, float b1, float b2, float a0, float a1, float a2) {
    Biquad f;
    f._b0 = b0 / a0;
    f._b1 = b1 / a0;
    f._b2 = b2 / a0;
    f._a1 = a1 / a0;
    f._a2 = a2 / a0;
    return f;
}

Biquad Biquad::LowPass(float hz, float q, float rate) {
    // The cutoff is capped at 0.45 of the rate, below Nyquist: at 8000 Hz a request for 9000 Hz
    // becomes 3600 Hz.
    const float w = TwoPi * std::min(hz, rate * 0.45f) / rate;
    const float alpha = std::sin(w) / (2.0f * q);
    const float c = std::cos(w);
    return Make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::HighPass(float hz, float q, float rate) {
    const float w = TwoPi * std::min(hz, rate * 0.45f) / rate;
    const float alpha = std::sin(w) / (2.0f * q);
    const float c = std::cos(w);
    return Make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::BandPass(float hz, float q, float rate) {
    const float w = TwoPi * std::min(hz, rate * 0.45f) / rate;
    const float alpha = std::sin(w) / (2.0f * q);
    const float c = std::cos(w);
    return Make(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void NormalisePeak(std::vector<float>& samples, float peakDb) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    // An empty or silent buffer has no peak to divide by.
    if (peak <= 0.0f) return;
    const float scale = DbToGain(peakDb) / peak;
    for (float& s : samples) s *= scale;
}

void FadeEdges(std::vector<float>& samples, float rate, float fadeInSeconds, float fadeOutSeconds) {
    const std::size_t n = samples.size();
    // The cap at n keeps short buffers in range; where the two fades overlap, a sample gets both
    // gains.
    const std::size_t in = std::min(n, static_cast<std::size_t>(fadeInSeconds * rate));
    const std::size_t out = std::min(n, static_cast<std::size_t>(fadeOutSeconds * rate));
    for (std::size_t i = 0; i < in; ++i) samples[i] *= SmoothRamp(static_cast<float>(i), static_cast<float>(in));
    for (std::size_t i = 0; i < out; ++i) {
        // Counting back from the end makes the very last sample exactly 0.
        samples[n - 1 - i] *= SmoothRamp(static_cast<float>(i), static_cast<float>(out));
    }
}

namespace {

// First-order high-pass at 20 Hz.
class DcBlocker {
public:
    // The pole sits just below 1, about 0.997 at 44100 Hz.
    explicit DcBlocker(float rate) : _r(std::exp(-TwoPi * 20.0f / rate)) {}
    float Process(float x) {
        const float y = x - _x1 + _r * _y1;
        _x1 = x;
        _y1 = y;
        return y;
    }

private:
    float _r;
    float _x1 = 0.0f, _y1 = 0.0f;
};

}  // namespace

void RemoveDc(std::vector<float>& samples, float rate, bool periodic) {
    DcBlocker blocker(rate);
    if (periodic) {
        FilterLoop(samples, blocker);
    } else {
        for (float& s : samples) s = blocker.Process(s);
    }
}

AudioClipPtr MonoClip(std::string name, int rate, const std::vector<float>& samples) {
    return AudioClip::FromFloat(std::move(name), rate, 1, samples);
}

}  // namespace engine::synth::dsp
