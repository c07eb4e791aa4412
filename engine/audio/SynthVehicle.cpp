// Engine, crash and boost sounds.
#include "engine/audio/Synth.h"
#include "engine/audio/SynthDsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine::synth {

using namespace dsp;

namespace {

int RateOf(const SynthOptions& o) { return std::clamp(o.sampleRate, 8000, 96000); }

// Cylinder firings per second at pitch 1: 1260 rpm on four cylinders. Source pitch 1..2
// then covers idle to about 2500 rpm.
constexpr int FiringHz = 42;

struct Firing {
    double time;  // seconds
    float strength;
};

// An engine is a train of combustion pulses ringing the exhaust's resonances. Each
// pulse is a soft thump plus a burst of noise (the rasp); the resonances give the
// tone, and saturation the grit. `loopFrames` > 0 renders a seamless loop of that
// length (pulses wrap around and the filters settle on a first pass).
std::vector<float> RenderEngine(const std::vector<Firing>& firings, std::size_t frames, float rate,
                                Rng& rng, bool loop) {
    std::vector<float> thump(frames, 0.0f);
    std::vector<float> rasp(frames, 0.0f);
    const std::size_t pulseFrames = static_cast<std::size_t>(0.03f * rate);
    for (const Firing& f : firings) {
        const auto start = static_cast<std::size_t>(std::llround(f.time * rate));
        for (std::size_t j = 0; j < pulseFrames; ++j) {
            std::size_t n = start + j;
            if (loop) {
                n %= frames;
            } else if (n >= frames) {
                break;
            }
            const float t = static_cast<float>(j) / rate;
            thump[n] += f.strength * (std::exp(-t / 0.0035f) - std::exp(-t / 0.0007f));
            rasp[n] += f.strength * rng.Bipolar() * std::exp(-t / 0.005f);
        }
    }

    struct Band {
        Biquad filter;
        float gain;
        bool onRasp;
    };
    Band bands[] = {
        {Biquad::LowPass(170.0f, 0.9f, rate), 1.0f, false},   // the body of each firing
        {Biquad::BandPass(105.0f, 2.5f, rate), 1.3f, false},  // exhaust pipe resonance
        {Biquad::BandPass(230.0f, 3.0f, rate), 0.7f, false},
        {Biquad::BandPass(480.0f, 4.0f, rate), 0.3f, false},
        {Biquad::BandPass(1100.0f, 1.2f, rate), 0.35f, true}, // valve and intake rasp
        {Biquad::BandPass(350.0f, 1.0f, rate), 0.45f, true},
    };
    std::vector<float> out(frames, 0.0f);
    std::vector<float> work;
    for (Band& band : bands) {
        work = band.onRasp ? rasp : thump;
        if (loop) {
            FilterLoop(work, band.filter);
        } else {
            for (float& s : work) s = band.filter.Process(s);
        }
        for (std::size_t n = 0; n < frames; ++n) out[n] += band.gain * work[n];
    }
    NormalisePeak(out, 0.0f);
    for (float& s : out) s = SoftClip(1.7f * s);
    // Round off the edge of each pulse: an engine heard through its body, not a clicker.
    Biquad muffle = Biquad::LowPass(4500.0f, 0.7f, rate);
    if (loop) {
        FilterLoop(out, muffle);
    } else {
        for (float& s : out) s = muffle.Process(s);
    }
    RemoveDc(out, rate, loop);
    return out;
}

}  // namespace

AudioClipPtr EngineLoop(const SynthOptions& o) {
    const int rate = RateOf(o);
    Rng rng(o.seed ^ 0xE1u);
    // One second holds a whole number of firings, so the loop closes on a firing.
    const std::size_t frames = static_cast<std::size_t>(rate);
    std::vector<Firing> firings;
    for (int k = 0; k < FiringHz; ++k) {
        // Uneven cylinders: alternate firings a little stronger, and a little scatter
        // in strength and timing, so it burbles instead of buzzing.
        const float strength = 1.0f + (k % 2 == 0 ? 0.08f : -0.08f) + 0.1f * rng.Bipolar();
        const double jitter = k == 0 ? 0.0 : 0.0012 * rng.Bipolar();
        firings.push_back({static_cast<double>(k) / FiringHz + jitter, strength});
    }
    std::vector<float> out = RenderEngine(firings, frames, static_cast<float>(rate), rng, true);
    NormalisePeak(out, -3.0f);
    return MonoClip("engine_loop", rate, out);
}

AudioClipPtr EngineStop(const SynthOptions& o) {
    const int rate = RateOf(o);
    Rng rng(o.seed ^ 0xE2u);
    constexpr double length = 1.5;
    constexpr double lastFiring = 1.3;
    const std::size_t frames = static_cast<std::size_t>(length * rate);
    // The firing rate falls from running speed to a last few chugs while each firing
    // weakens: integrate the falling rate and fire at every whole cycle.
    std::vector<Firing> firings;
    double phase = 0.0;
    const double dt = 1.0 / rate;
    for (double t = 0.0; t < lastFiring; t += dt) {
        const double left = 1.0 - t / lastFiring;
        const double hz = FiringHz * std::pow(left, 1.2) + 4.0;
        const double before = phase;
        phase += hz * dt;
        if (t == 0.0 || std::floor(phase) != std::floor(before)) {
            const float strength = static_cast<float>(std::pow(left, 0.8)) * (1.0f + 0.15f * rng.Bipolar());
            firings.push_back({t, strength});
        }
    }
    std::vector<float> out = RenderEngine(firings, frames, static_cast<float>(rate), rng, false);
    FadeEdges(out, static_cast<float>(rate), 0.002f, 0.12f);
    NormalisePeak(out, -3.0f);
    return MonoClip("engine_stop", rate, out);
}

AudioClipPtr Crash(const SynthOptions& o) {
    const int rate = RateOf(o);
    const float r = static_cast<float>(rate);
    Rng rng(o.seed ^ 0xC7u);
    const std::size_t frames = static_cast<std::size_t>(0.8f * r);
    std::vector<float> out(frames, 0.0f);

    // Crunch: noise whose brightness falls as the impact spends itself.
    Biquad crunchFilter = Biquad::LowPass(6000.0f, 0.7f, r);
    // Thud: the body panel's low boom, dropping in pitch.
    double thudPhase = 0.0;
    // Clank: a struck plate's inharmonic modes, twice (the hit and a bounce of debris).
    struct Mode {
        float ratio, decay, gain;
    };
    constexpr Mode plate[] = {{1.0f, 0.32f, 0.5f}, {2.76f, 0.24f, 0.4f}, {5.40f, 0.16f, 0.28f},
                              {8.93f, 0.11f, 0.18f}, {13.34f, 0.07f, 0.1f}};
    const float clankHz[2] = {310.0f * (1.0f + 0.04f * rng.Bipolar()), 455.0f * (1.0f + 0.04f * rng.Bipolar())};
    const float clankAt[2] = {0.0f, 0.11f};
    const float clankGain[2] = {1.0f, 0.45f};
    // Rattle: small pieces settling.
    float rattleAt[6];
    for (float& t : rattleAt) t = 0.15f + 0.45f * rng.Uniform();
    Biquad rattleFilter = Biquad::BandPass(3000.0f, 1.5f, r);

    for (std::size_t n = 0; n < frames; ++n) {
        const float t = static_cast<float>(n) / r;
        if (n % 32 == 0) crunchFilter.Retune(Biquad::LowPass(400.0f + 5600.0f * std::exp(-t / 0.08f), 0.7f, r));
        const float crunch = crunchFilter.Process(rng.Bipolar()) * Strike(t, 0.001f, 0.09f);

        const double thudHz = 50.0 + 70.0 * std::exp(-t / 0.04);
        thudPhase += thudHz / r;
        const float thud = static_cast<float>(std::sin(2.0 * std::numbers::pi * thudPhase)) * Strike(t, 0.002f, 0.13f);

        float clank = 0.0f;
        for (int c = 0; c < 2; ++c) {
            const float tc = t - clankAt[c];
            if (tc < 0.0f) continue;
            for (const Mode& m : plate) {
                clank += clankGain[c] * m.gain * std::sin(TwoPi * clankHz[c] * m.ratio * tc) * Strike(tc, 0.0008f, m.decay);
            }
        }

        float rattle = 0.0f;
        for (float at : rattleAt) rattle += Strike(t - at, 0.0005f, 0.008f);
        rattle = rattleFilter.Process(rattle * rng.Bipolar());

        out[n] = 0.8f * crunch + 1.0f * thud + 0.55f * clank + 0.3f * rattle;
    }
    NormalisePeak(out, 0.0f);
    for (float& s : out) s = SoftClip(1.4f * s);
    RemoveDc(out, r, false);
    FadeEdges(out, r, 0.001f, 0.06f);
    NormalisePeak(out, -2.0f);
    return MonoClip("crash", rate, out);
}

AudioClipPtr Boost(const SynthOptions& o) {
    const int rate = RateOf(o);
    const float r = static_cast<float>(rate);
    Rng rng(o.seed ^ 0xB0u);
    const std::size_t frames = static_cast<std::size_t>(rate);  // one second
    const double loopSeconds = static_cast<double>(frames) / rate;

    // Each layer is periodic in the loop length, so the clip repeats without a seam.
    std::vector<float> noiseA(frames), noiseB(frames), roar(frames);
    for (std::size_t n = 0; n < frames; ++n) {
        noiseA[n] = rng.Bipolar();
        noiseB[n] = rng.Bipolar();
        roar[n] = rng.Bipolar();
    }

    // Hiss: two noise bands, each gliding up an octave per loop and faded out where it
    // jumps back down, half a loop apart: a hiss that rises for ever.
    auto sweep = [&](std::vector<float>& noise, double offset) {
        Biquad band = Biquad::BandPass(1500.0f, 1.6f, r);
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t n = 0; n < frames; ++n) {
                double phase = static_cast<double>(n) / frames + offset;
                phase -= std::floor(phase);
                if (n % 16 == 0) band.Retune(Biquad::BandPass(static_cast<float>(1400.0 * std::exp2(phase)), 1.6f, r));
                const float y = band.Process(noise[n]);
                const float window = static_cast<float>(std::sin(std::numbers::pi * phase));
                if (pass == 1) noise[n] = y * window * window;
            }
        }
    };
    sweep(noiseA, 0.0);
    sweep(noiseB, 0.5);

    // Roar: the low rush of the jet, breathing twice a loop.
    Biquad roarFilter = Biquad::LowPass(420.0f, 0.7f, r);
    FilterLoop(roar, roarFilter);

    // Whine: the turbo's spinning whistle as a Shepard glide. Partials an octave apart
    // all rise an octave per loop under a fixed bell over pitch; at the loop end each
    // partial sits exactly where the next one up began (its phase is set to match).
    constexpr int partials = 7;           // lowest starts at 300 Hz
    constexpr double lowestHz = 300.0;
    constexpr double centreOctave = 3.0;  // the bell peaks at 2400 Hz
    double startPhase[partials];
    startPhase[0] = 0.0;
    for (int i = 1; i < partials; ++i) {
        // Cycles partial i-1 completes over the loop: integral of f0 2^(i-1) 2^(t/T).
        const double cycles = lowestHz * std::exp2(i - 1) * loopSeconds / std::numbers::ln2;
        startPhase[i] = startPhase[i - 1] + cycles - std::floor(cycles);
    }

    std::vector<float> out(frames);
    for (std::size_t n = 0; n < frames; ++n) {
        const double u = static_cast<double>(n) / frames;  // loop position, 0..1
        const double t = u * loopSeconds;
        double whine = 0.0;
        for (int i = 0; i < partials; ++i) {
            const double octave = i + u;  // above lowestHz
            const double hz = lowestHz * std::exp2(octave);
            // Faded out towards Nyquist by pitch alone, which keeps the loop exact.
            const double belowNyquist = std::clamp((0.45 * rate - hz) / (0.1 * rate), 0.0, 1.0);
            if (belowNyquist <= 0.0) continue;
            const double bell = belowNyquist * std::exp(-0.5 * (octave - centreOctave) * (octave - centreOctave) / 0.8);
            const double cycles = lowestHz * std::exp2(i) * loopSeconds / std::numbers::ln2 * (std::exp2(t / loopSeconds) - 1.0);
            whine += bell * std::sin(2.0 * std::numbers::pi * (startPhase[i] + cycles));
        }
        const float breathe = 1.0f + 0.25f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 2.0 * u));
        out[n] = 1.0f * (noiseA[n] + noiseB[n]) * breathe + 0.9f * roar[n] * breathe + 0.08f * static_cast<float>(whine);
    }
    NormalisePeak(out, -4.0f);
    return MonoClip("boost", rate, out);
}

}  // namespace engine::synth
