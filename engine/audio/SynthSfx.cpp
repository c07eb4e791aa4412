// Interface, weapon and creature sounds.
#include "engine/audio/Synth.h"
#include "engine/audio/SynthDsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine::synth {

using namespace dsp;

namespace {

// An out-of-range rate is clamped, not rejected, and the clip is labelled with the clamped value,
// so its pitch and length stay right.
int RateOf(const SynthOptions& o) { return std::clamp(o.sampleRate, 8000, 96000); }

// The length is rounded down to whole frames.
std::vector<float> Silence(float seconds, int rate) {
    return std::vector<float>(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 0.0f);
}

// A soft bell: a few harmonics that die away faster the higher they are.
void AddChime(std::vector<float>& out, float rate, float startSeconds, float hz, float decay, float gain) {
    // Each pair is a multiple of the base frequency and its level.
    constexpr float harmonics[][2] = {{1.0f, 1.0f}, {2.0f, 0.3f}, {3.0f, 0.1f}, {4.0f, 0.04f}};
    const auto start = static_cast<std::size_t>(startSeconds * rate);
    // Adds into what is already there and rings to the end of the buffer, so chimes can overlap; a
    // start past the end adds nothing.
    for (std::size_t n = start; n < out.size(); ++n) {
        const float t = static_cast<float>(n - start) / rate;
        float y = 0.0f;
        for (const auto& h : harmonics) {
            // Partials too near Nyquist would alias, so they are dropped: at 8000 Hz the limit is
            // 3600 Hz, and C6 (about 1047 Hz) loses its fourth harmonic at 4186 Hz.
            if (hz * h[0] > 0.45f * rate) continue;
            y += h[1] * std::sin(TwoPi * hz * h[0] * t) * Strike(t, 0.003f, decay / h[0]);
        }
        out[n] += gain * y;
    }
}

}  // namespace

AudioClipPtr Click(const SynthOptions& o) {
    const int rate = RateOf(o);
    const float r = static_cast<float>(rate);
    // Mixing a different constant into the seed for each sound keeps clips made with the same seed
    // from sharing one noise sequence.
    Rng rng(o.seed ^ 0x11u);
    std::vector<float> out = Silence(0.05f, rate);
    Biquad tick = Biquad::BandPass(4000.0f, 1.0f, r);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const float t = static_cast<float>(n) / r;
        const float tone = std::sin(TwoPi * 1800.0f * t) * Strike(t, 0.0005f, 0.008f);
        // The envelope comes after the filter, so it also cuts off the filter's ringing.
        out[n] = tone + 0.5f * tick.Process(rng.Bipolar()) * Strike(t, 0.0003f, 0.003f);
    }
    FadeEdges(out, r, 0.0003f, 0.01f);
    NormalisePeak(out, -6.0f);
    // This name repeats the one in Recipes, so the two must change together.
    return MonoClip("click", rate, out);
}

// Uses no noise, so the seed has no effect on this clip.
AudioClipPtr Success(const SynthOptions& o) {
    const int rate = RateOf(o);
    const float r = static_cast<float>(rate);
    std::vector<float> out = Silence(0.7f, rate);
    AddChime(out, r, 0.0f, NoteToHz(84.0f), 0.30f, 0.8f);   // C6
    AddChime(out, r, 0.13f, NoteToHz(91.0f), 0.45f, 1.0f);  // G6, a fifth up
    // The second chime has decayed for only 0.57 s when the buffer ends, leaving its fundamental
    // at about 28%, so the fade-out is needed to avoid a click.
    FadeEdges(out, r, 0.001f, 0.08f);
    NormalisePeak(out, -4.0f);
    return MonoClip("success", rate, out);
}

AudioClipPtr Refusal(const SynthOptions& o) {
    const int rate = RateOf(o);
    const float r = static_cast<float>(rate);
    std::vector<float> out = Silence(0.42f, rate);
    // Two low sawtooths a little out of tune beat against each other: a sour "nope".
    const float hz[2] = {110.0f, 116.5f};
    // Phases are in cycles and wrap within [0, 1), the range PolyBlep expects.
    float phase[2] = {0.0f, 0.0f};
    Biquad soften = Biquad::LowPass(900.0f, 0.7f, r);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const float t = static_cast<float>(n) / r;
        float y = 0.0f;
        for (int v = 0; v < 2; ++v) {
            const float inc = hz[v] / r;
            // The saw climbs from -1 to 1 and drops by 2 at the wrap; subtracting PolyBlep rounds
            // that drop to reduce aliasing. The 6.5 Hz difference between the two fundamentals
            // sets their beat.
            y += (2.0f * phase[v] - 1.0f) - PolyBlep(phase[v], inc);
            phase[v] += inc;
            phase[v] -= std::floor(phase[v]);
        }
        // Two buzzes of 0.16 s with a short gap.
        auto gate = [](float x) {
            // Takes the time since a buzz began and returns 0 outside it, with a quick rise and a
            // slower fall inside.
            return x < 0.0f || x > 0.16f ? 0.0f : SmoothRamp(x, 0.008f) * SmoothRamp(0.16f - x, 0.02f);
        };
        // The filter keeps running through the gap, so its state is continuous when the second
        // buzz opens at 0.22 s. That buzz ends at 0.38 s, inside the 0.42 s buffer.
        out[n] = soften.Process(y) * (gate(t) + gate(t - 0.22f));
    }
    FadeEdges(out, r, 0.001f, 0.02f);
    NormalisePeak(out, -5.0f);
    return MonoClip("refusal", rate, out);
}

AudioClipPtr Pickup(const SynthOptions& o) {
    const int rate = RateOf(o);
    const float r = static_cast<float>(rate);
    std::vector<float> out = Silence(0.28f, rate);
    // B5 then E6: the quick upward fourth of a collected coin, on a soft square.
    struct Note {
        float at, hz, decay;
    };
    // The decay also picks the envelope below: 0.05 is under the 0.06 threshold and fades at once,
    // while 0.09 is over it and holds for 0.04 s first.
    const Note notes[] = {{0.0f, NoteToHz(83.0f), 0.05f}, {0.065f, NoteToHz(88.0f), 0.09f}};
    Biquad soften = Biquad::LowPass(5000.0f, 0.7f, r);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const float t = static_cast<float>(n) / r;
        float y = 0.0f;
        for (const Note& note : notes) {
            const float tn = t - note.at;
            // Before its start a note is silent; once started it rings on, so the first is still
            // fading under the second.
            if (tn < 0.0f) continue;
            // The second note holds a moment before it fades.
            const float env = note.decay > 0.06f ? SmoothRamp(tn, 0.003f) * std::exp(-std::max(tn - 0.04f, 0.0f) / note.decay)
                                                 : Strike(tn, 0.003f, note.decay);
            // Each note has a fixed pitch, so its phase can come straight from time with no
            // running state.
            float phase = note.hz * tn;
            phase -= std::floor(phase);
            // The sine sits an octave above the square.
            y += env * (0.6f * Pulse(phase, note.hz / r, 0.5f) + 0.4f * std::sin(TwoPi * 2.0f * note.hz * tn));
        }
        out[n] = soften.Process(y);
    }
    FadeEdges(out, r, 0.001f, 0.03f);
    NormalisePeak(out, -5.0f);
    return MonoClip("pickup", rate, out);
}

AudioClipPtr GunShot(const SynthOptions& o) {
    const int rate = RateOf(o);
    const float r = static_cast<float>(rate);
    Rng rng(o.seed ^ 0x65u);
    std::vector<float> out = Silence(0.35f, rate);
    Biquad crack = Biquad::LowPass(9000.0f, 0.7f, r);
    Biquad body = Biquad::LowPass(500.0f, 0.8f, r);
    double thumpPhase = 0.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const float t = static_cast<float>(n) / r;
        // The cutoff falls from 9000 Hz towards 1200 Hz, passing about 4070 Hz at 15 ms. Updating
        // every 16 samples saves trigonometry, and Retune keeps the filter state so the sweep does
        // not restart it.
        if (n % 16 == 0) crack.Retune(Biquad::LowPass(1200.0f + 7800.0f * std::exp(-t / 0.015f), 0.7f, r));
        // One noise sample feeds both filters, so the crack and the body come from the same burst.
        const float noise = rng.Bipolar();
        const float c = crack.Process(noise) * Strike(t, 0.0004f, 0.03f);
        const float b = body.Process(noise) * Strike(t, 0.001f, 0.08f);
        // The pitch slides from 120 Hz towards 50 Hz, so phase is summed step by step; multiplying
        // the current pitch by t would give the wrong frequency.
        thumpPhase += (50.0 + 70.0 * std::exp(-t / 0.015)) / r;
        const float thump = static_cast<float>(std::sin(2.0 * std::numbers::pi * thumpPhase)) * Strike(t, 0.001f, 0.04f);
        out[n] = 0.9f * c + 1.2f * b + 0.8f * thump;
    }
    // Bringing the peak to 1 first fixes how hard the next step saturates, whatever the mix level:
    // the peak becomes tanh(1.8), about 0.95.
    NormalisePeak(out, 0.0f);
    for (float& s : out) s = SoftClip(1.8f * s);  // the punch of a saturated report
    // Saturating an uneven waveform can shift its average, so DC goes after clipping; the fades
    // then force the ends back to zero before the final level is set.
    RemoveDc(out, r, false);
    FadeEdges(out, r, 0.0005f, 0.05f);
    NormalisePeak(out, -2.0f);
    return MonoClip("gun_shot", rate, out);
}

AudioClipPtr Explosion(const SynthOptions& o) {
    const int rate = RateOf(o);
    const float r = static_cast<float>(rate);
    Rng rng(o.seed ^ 0xE8u);
    std::vector<float> out = Silence(1.6f, rate);
    Biquad blast = Biquad::LowPass(1500.0f, 0.7f, r);
    Biquad rumble = Biquad::LowPass(180.0f, 0.8f, r);
    Biquad crackle = Biquad::BandPass(2500.0f, 1.0f, r);
    double boomPhase = 0.0;
    // Holds the level of the latest pop. The chance of a new one is scaled by 44100 / r, so the
    // start has about 66 pops a second at any sample rate.
    float crackleEnv = 0.0f;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const float t = static_cast<float>(n) / r;
        // The blast darkens from 1500 Hz towards 150 Hz as it fades.
        if (n % 32 == 0) blast.Retune(Biquad::LowPass(150.0f + 1350.0f * std::exp(-t / 0.25f), 0.7f, r));
        const float noise = rng.Bipolar();
        const float b = blast.Process(noise) * Strike(t, 0.006f, 0.4f);
        const float rb = rumble.Process(noise) * Strike(t, 0.03f, 0.7f);
        boomPhase += (28.0 + 40.0 * std::exp(-t / 0.12)) / r;
        const float boom = static_cast<float>(std::sin(2.0 * std::numbers::pi * boomPhase)) * Strike(t, 0.004f, 0.3f);
        // Burning debris: sparse pops that thin out.
        if (rng.Uniform() < 0.0015f * std::exp(-t / 0.5f) * 44100.0f / r) crackleEnv = 0.4f + 0.6f * rng.Uniform();
        // Gives a 4 ms decay at any rate; a new pop replaces the level instead of adding to it.
        crackleEnv *= std::exp(-1.0f / (0.004f * r));
        // Here the envelope comes before the filter, so each pop excites the band and rings
        // briefly.
        const float cr = crackle.Process(noise * crackleEnv);
        out[n] = 1.0f * b + 2.2f * rb + 0.9f * boom + 0.35f * cr;
    }
    NormalisePeak(out, 0.0f);
    for (float& s : out) s = SoftClip(1.5f * s);
    RemoveDc(out, r, false);
    FadeEdges(out, r, 0.001f, 0.3f);
    NormalisePeak(out, -1.5f);
    return MonoClip("explosion", rate, out);
}

AudioClipPtr ZombieGroan(const SynthOptions& o) {
    const int rate = RateOf(o);
    const float r = static_cast<float>(rate);
    Rng rng(o.seed ^ 0x2Bu);
    std::vector<float> out = Silence(1.3f, rate);
    // Measured from the real frame count, so u below runs from 0 to just under 1 over the clip.
    const float length = static_cast<float>(out.size()) / r;
    // A hoarse voice: a sawtooth "throat" sagging in pitch, with a slow wobble and a
    // growl (subharmonic pulsing), through the formants of an opening "uh-aw".
    Biquad f1 = Biquad::BandPass(500.0f, 5.0f, r);
    Biquad f2 = Biquad::BandPass(1000.0f, 7.0f, r);
    Biquad f3 = Biquad::BandPass(2400.0f, 9.0f, r);
    Biquad breathBand = Biquad::BandPass(1300.0f, 1.2f, r);
    float phase = 0.0f;
    float drift = 0.0f;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const float t = static_cast<float>(n) / r;
        const float u = t / length;
        // Heavily smoothed noise: the weights add up to 1, so drift stays within -1 to 1 and
        // wanders slowly instead of jittering.
        drift = 0.999f * drift + 0.001f * rng.Bipolar();
        // The pitch sags from 96 Hz to 70 Hz, with vibrato and drift scaling it.
        const float hz = (96.0f - 26.0f * u) * (1.0f + 0.025f * std::sin(TwoPi * 5.5f * t) + 0.6f * drift);
        const float inc = hz / r;
        const float throat = (2.0f * phase - 1.0f) - PolyBlep(phase, inc);
        phase += inc;
        phase -= std::floor(phase);
        // Swings the level between 1 and 0.65, 23 times a second.
        const float growl = 1.0f - 0.35f * (0.5f + 0.5f * std::sin(TwoPi * 23.0f * t));
        // Only the two lower formants move, to 720 Hz and 1100 Hz by the end; the third keeps its
        // tuning.
        if (n % 32 == 0) {
            f1.Retune(Biquad::BandPass(480.0f + 240.0f * u, 5.0f, r));
            f2.Retune(Biquad::BandPass(950.0f + 150.0f * u, 7.0f, r));
        }
        const float voiced = 1.0f * f1.Process(throat) + 0.6f * f2.Process(throat) + 0.2f * f3.Process(throat);
        const float breath = breathBand.Process(rng.Bipolar());
        // Swells over the first 0.25 s and dies away over the last 0.4 s.
        const float env = SmoothRamp(t, 0.25f) * SmoothRamp(length - t, 0.4f);
        out[n] = env * (growl * voiced + 0.25f * breath);
    }
    NormalisePeak(out, 0.0f);
    for (float& s : out) s = SoftClip(1.6f * s);
    RemoveDc(out, r, false);
    FadeEdges(out, r, 0.01f, 0.05f);
    NormalisePeak(out, -4.0f);
    return MonoClip("zombie_groan", rate, out);
}

AudioClipPtr RobotLaser(const SynthOptions& o) {
    const int rate = RateOf(o);
    const float r = static_cast<float>(rate);
    std::vector<float> out = Silence(0.35f, rate);
    // "Pew": a square-ish tone diving fast from a high pitch, with a buzzy wobble and
    // a ring-modulated edge that makes it sound electronic.
    Biquad soften = Biquad::LowPass(7000.0f, 0.7f, r);
    double phase = 0.0;
    double ringPhase = 0.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const float t = static_cast<float>(n) / r;
        // The dive starts at 2200 Hz and settles towards 300 Hz, reaching about 1000 Hz after 60
        // ms, before the 3% wobble.
        const float hz = (300.0f + 1900.0f * std::exp(-t / 0.06f)) * (1.0f + 0.03f * std::sin(TwoPi * 40.0f * t));
        const float inc = hz / r;
        phase += inc;
        phase -= std::floor(phase);
        // Needs its own accumulator: 1.5 times the wrapped main phase would jump by half a cycle
        // at each wrap. Multiplying by this sine turns the tone's fundamental into parts at 0.5
        // and 2.5 times its pitch.
        ringPhase += 1.5 * inc;
        ringPhase -= std::floor(ringPhase);
        const float p = static_cast<float>(phase);
        const float tone = 0.6f * Pulse(p, inc, 0.5f) + 0.4f * std::sin(TwoPi * p);
        const float ring = tone * std::sin(TwoPi * static_cast<float>(ringPhase));
        // Unlike the gun shot's layers, the tone is shaped before filtering, so the low-pass also
        // smooths the attack.
        out[n] = soften.Process((tone + 0.3f * ring) * Strike(t, 0.002f, 0.11f));
    }
    FadeEdges(out, r, 0.0005f, 0.04f);
    NormalisePeak(out, -4.0f);
    return MonoClip("robot_laser", rate, out);
}

}  // namespace engine::synth
