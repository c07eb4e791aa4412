// Chiptune loops: a pulse-wave lead, a triangle bass, a quiet arpeggio and noise
// drums, mixed into a ring buffer so tails wrap into the start and the loop is exact.
#include "engine/audio/Synth.h"
#include "engine/audio/SynthDsp.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::synth {

using namespace dsp;

namespace {

constexpr int Bars = 4;
constexpr int EighthsPerBar = 8;

struct Chord {
    int root;  // pitch class, C = 0
    bool minor;
};

struct TuneScore {
    const char* name;
    float bpm;
    Chord chords[Bars];
    // Lead line: "NOTE:EIGHTHS" tokens (F#5:2), "r:EIGHTHS" rests; 32 eighths in all.
    const char* melody;
    // Bass: semitones above the chord root, one per eighth of each bar.
    int bass[EighthsPerBar];
    // Drums per sixteenth of a bar: k kick, s snare, h hat, '.' nothing. The last bar
    // uses `fill`, which leads back into the top of the loop.
    const char* drums;
    const char* fill;
    float leadDuty;  // pulse width of the lead, (0, 0.5]: 0.5 round, 0.25 nasal
    float arpGain;   // 0 for no arpeggio
};

constexpr TuneScore Scores[] = {
    {"music_menu", 104.0f, {{0, false}, {9, true}, {5, false}, {7, false}},
     "E5:2 G5:2 C6:3 B5:1 A5:2 E5:2 C5:2 E5:2 F5:2 A5:2 C6:2 A5:2 G5:3 F5:1 E5:2 D5:2",
     {0, 7, 12, 7, 0, 7, 12, 7}, "k.h.s.h.k.h.s.h.", "k.h.s.h.k.h.s.ss", 0.5f, 0.0f},
    {"music_level1", 140.0f, {{7, false}, {2, false}, {4, true}, {0, false}},
     "G5:1 B5:1 D6:2 B5:1 G5:1 A5:2 F#5:1 A5:1 D6:2 A5:1 F#5:1 E5:2 "
     "G5:1 B5:1 E6:2 D6:1 B5:1 G5:2 E5:1 G5:1 C6:2 B5:1 A5:1 D5:2",
     {0, 12, 0, 12, 7, 12, 0, 12}, "k.h.s.hkk.h.s.h.", "k.h.s.hkk.s.ssss", 0.25f, 0.08f},
    {"music_level2", 150.0f, {{9, true}, {5, false}, {0, false}, {7, false}},
     "A4:2 C5:1 E5:1 A5:2 G5:1 E5:1 F5:2 E5:1 C5:1 A4:2 C5:2 "
     "E5:2 G5:1 E5:1 C6:2 B5:1 G5:1 D5:2 B4:1 D5:1 G5:2 B4:2",
     {0, 0, 12, 0, 7, 0, 12, 10}, "k.hhs.hhk.hhs.hh", "k.hhs.hhk.s.s.ss", 0.375f, 0.07f},
    {"music_level3", 126.0f, {{2, true}, {7, false}, {9, true}, {0, false}},
     "D5:1 F5:1 A5:2 G5:1 F5:1 E5:1 D5:1 B4:2 D5:1 G5:1 B5:2 A5:2 "
     "C6:2 A5:1 E5:1 A5:2 G5:1 E5:1 G5:2 E5:1 C5:1 E5:1 F5:1 E5:2",
     {0, 7, 12, 7, 3, 7, 12, 7}, "k..hs.h.k.khs.h.", "k..hs.h.k.khs.ss", 0.5f, 0.09f},
    {"music_level4", 160.0f, {{4, true}, {0, false}, {2, false}, {11, false}},
     "E5:1 E5:1 G5:1 B5:1 E6:2 D6:1 B5:1 C6:2 G5:1 E5:1 C6:1 D6:1 E6:2 "
     "D6:1 A5:1 F#5:1 A5:1 D6:2 C6:1 A5:1 B5:1 A5:1 G5:1 F#5:1 D#5:2 F#5:2",
     {0, 12, 0, 12, 0, 12, 7, 12}, "k.hsk.hsk.hsk.hs", "k.hsk.hsksssssss", 0.25f, 0.08f},
};

struct Note {
    int midi;  // -1 for a rest
    int eighths;
};

// Scores are fixed in code, so a malformed one is a programming error caught by the tests.
std::vector<Note> ParseMelody(std::string_view text, const char* tune) {
    std::vector<Note> notes;
    int total = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        if (pos >= text.size()) break;
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        const std::string_view token = text.substr(pos, end - pos);
        pos = end;
        const std::size_t colon = token.find(':');
        if (colon == std::string_view::npos || colon + 1 >= token.size()) {
            throw std::logic_error(std::string(tune) + ": bad melody token '" + std::string(token) + "'");
        }
        const int eighths = std::stoi(std::string(token.substr(colon + 1)));
        int midi = -1;
        if (token[0] != 'r') {
            constexpr int pitchClass[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
            const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(token[0])));
            if (letter < 'A' || letter > 'G') {
                throw std::logic_error(std::string(tune) + ": bad note '" + std::string(token) + "'");
            }
            int pc = pitchClass[letter - 'A'];
            std::size_t i = 1;
            if (token[i] == '#') { ++pc; ++i; }
            else if (token[i] == 'b') { --pc; ++i; }
            const int octave = std::stoi(std::string(token.substr(i, colon - i)));
            midi = 12 * (octave + 1) + pc;
        }
        notes.push_back({midi, eighths});
        total += eighths;
    }
    if (total != Bars * EighthsPerBar) {
        throw std::logic_error(std::string(tune) + ": melody lasts " + std::to_string(total) + " eighths, not " +
                               std::to_string(Bars * EighthsPerBar));
    }
    return notes;
}

class Ring {
public:
    explicit Ring(std::size_t frames) : _samples(frames, 0.0f) {}
    void Add(std::size_t frame, float value) { _samples[frame % _samples.size()] += value; }
    std::vector<float>& Samples() { return _samples; }

private:
    std::vector<float> _samples;
};

// A pitched note with an attack, a decay to a sustain level, a gentle late vibrato,
// and a release that rings past `seconds` (wrapping round the ring if need be).
enum class Wave { Pulse, Triangle };
void AddNote(Ring& ring, float rate, std::size_t start, float seconds, int midi, Wave wave, float duty, float gain,
             bool vibrato) {
    constexpr float attack = 0.005f, decay = 0.09f, sustain = 0.65f, release = 0.06f;
    const float hz = NoteToHz(static_cast<float>(midi));
    const std::size_t frames = static_cast<std::size_t>((seconds + release) * rate);
    float phase = 0.0f;
    for (std::size_t j = 0; j < frames; ++j) {
        const float t = static_cast<float>(j) / rate;
        float env = SmoothRamp(t, attack) * (sustain + (1.0f - sustain) * std::exp(-t / decay));
        if (t > seconds) env *= 1.0f - SmoothRamp(t - seconds, release);
        const float wobble = vibrato ? 1.0f + 0.004f * SmoothRamp(t - 0.15f, 0.1f) * std::sin(TwoPi * 5.5f * t) : 1.0f;
        const float inc = hz * wobble / rate;
        const float y = wave == Wave::Pulse ? Pulse(phase, inc, duty) : Triangle(phase);
        phase += inc;
        phase -= std::floor(phase);
        ring.Add(start + j, gain * env * y);
    }
}

void AddDrum(Ring& ring, float rate, std::size_t start, char kind, Rng& rng) {
    switch (kind) {
        case 'k': {  // kick: a sine thump sliding down
            double phase = 0.0;
            const std::size_t frames = static_cast<std::size_t>(0.25f * rate);
            for (std::size_t j = 0; j < frames; ++j) {
                const float t = static_cast<float>(j) / rate;
                phase += (50.0 + 110.0 * std::exp(-t / 0.03)) / rate;
                ring.Add(start + j, 0.55f * static_cast<float>(std::sin(2.0 * std::numbers::pi * phase)) *
                                        Strike(t, 0.001f, 0.09f));
            }
            break;
        }
        case 's': {  // snare: a band of noise over a short tone
            Biquad band = Biquad::BandPass(2000.0f, 0.8f, rate);
            const std::size_t frames = static_cast<std::size_t>(0.2f * rate);
            for (std::size_t j = 0; j < frames; ++j) {
                const float t = static_cast<float>(j) / rate;
                const float noise = band.Process(rng.Bipolar()) * Strike(t, 0.001f, 0.06f);
                const float tone = std::sin(TwoPi * 190.0f * t) * Strike(t, 0.001f, 0.04f);
                ring.Add(start + j, 0.22f * (noise + 0.4f * tone));
            }
            break;
        }
        case 'h': {  // closed hat: a tick of high noise
            Biquad high = Biquad::HighPass(7000.0f, 0.7f, rate);
            const std::size_t frames = static_cast<std::size_t>(0.05f * rate);
            for (std::size_t j = 0; j < frames; ++j) {
                const float t = static_cast<float>(j) / rate;
                ring.Add(start + j, 0.07f * high.Process(rng.Bipolar()) * Strike(t, 0.0005f, 0.015f));
            }
            break;
        }
        default: break;
    }
}

int BassNote(int pitchClass, int semitones) {
    // E2..D#3, where a triangle bass sits under the lead without mud.
    return 40 + (pitchClass - 4 + 12) % 12 + semitones;
}

}  // namespace

AudioClipPtr Music(Tune tune, const SynthOptions& o) {
    const TuneScore& score = Scores[static_cast<int>(tune)];
    const int rate = std::clamp(o.sampleRate, 8000, 96000);
    const float r = static_cast<float>(rate);
    Rng rng(o.seed ^ (0x4D00u + static_cast<unsigned>(tune)));

    const double eighth = 30.0 / score.bpm;  // seconds
    const std::size_t frames = static_cast<std::size_t>(std::llround(eighth * Bars * EighthsPerBar * r));
    auto frameAt = [&](double eighths) { return static_cast<std::size_t>(std::llround(eighths * eighth * r)); };
    Ring ring(frames);

    // Lead.
    int at = 0;
    for (const Note& note : ParseMelody(score.melody, score.name)) {
        if (note.midi >= 0) {
            const float held = static_cast<float>(note.eighths * eighth) * 0.92f;  // a little detached
            AddNote(ring, r, frameAt(at), held, note.midi, Wave::Pulse, score.leadDuty, 0.30f, true);
        }
        at += note.eighths;
    }

    for (int bar = 0; bar < Bars; ++bar) {
        const Chord& chord = score.chords[bar];
        // Bass, staccato eighths.
        for (int e = 0; e < EighthsPerBar; ++e) {
            const int midi = BassNote(chord.root, score.bass[e]);
            AddNote(ring, r, frameAt(bar * EighthsPerBar + e), static_cast<float>(eighth) * 0.7f, midi,
                    Wave::Triangle, 0.5f, 0.42f, false);
        }
        // Arpeggio in sixteenths over the chord, an octave above the lead's floor.
        if (score.arpGain > 0.0f) {
            const int third = chord.minor ? 3 : 4;
            const int tones[4] = {0, third, 7, 12};
            for (int s = 0; s < 16; ++s) {
                const int midi = 72 + chord.root + tones[s % 4];
                AddNote(ring, r, frameAt(bar * EighthsPerBar + s * 0.5), static_cast<float>(eighth) * 0.4f, midi,
                        Wave::Pulse, 0.125f, score.arpGain, false);
            }
        }
        // Drums.
        const char* pattern = bar == Bars - 1 ? score.fill : score.drums;
        for (int s = 0; s < 16 && pattern[s] != '\0'; ++s) {
            AddDrum(ring, r, frameAt(bar * EighthsPerBar + s * 0.5), pattern[s], rng);
        }
    }

    std::vector<float>& out = ring.Samples();
    // A soft echo, three sixteenths behind, run round the loop until it settles.
    const std::size_t delay = frameAt(1.5);
    const std::vector<float> dry = out;
    for (int pass = 0; pass < 4; ++pass) {
        for (std::size_t n = 0; n < frames; ++n) out[n] = dry[n] + 0.22f * out[(n + frames - delay) % frames];
    }
    // Take the fizz off the pulse waves.
    OnePole soften(6500.0f, r);
    FilterLoop(out, soften);
    RemoveDc(out, r, true);
    NormalisePeak(out, -3.0f);
    return MonoClip(score.name, rate, out);
}

}  // namespace engine::synth
