// Writes every synthesised clip as a WAV file, for listening to them.
//   synth_clips [output-folder] [--rate HZ] [--seed N]
#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Options are parsed in full before a clip is made, so --rate and --seed apply to the whole
// catalogue wherever they stand on the command line. Clips are made and saved one at a time, and
// the first failure ends the run with exit code 1, leaving the files already written in place.
int main(int argc, char** argv) {
    std::filesystem::path folder = "synth_clips";
    engine::synth::SynthOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--rate" || arg == "--seed") && i + 1 < argc) {
            const long value = std::strtol(argv[++i], nullptr, 10);
            if (arg == "--rate") options.sampleRate = static_cast<int>(value);
            else options.seed = static_cast<std::uint32_t>(value);
        } else if (arg == "--help" || arg == "-h") {
            std::printf("usage: synth_clips [output-folder] [--rate HZ] [--seed N]\n");
            return 0;
        } else {
            folder = arg;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that already exists is not an error here, so a rerun overwrites its clips.
    if (ec) {
        std::fprintf(stderr, "synth_clips: cannot create '%s': %s\n", folder.string().c_str(), ec.message().c_str());
        return 1;
    }
    for (const engine::synth::ClipRecipe& recipe : engine::synth::Catalogue()) {
        const engine::AudioClipPtr clip = recipe.make(options);
        const std::filesystem::path path = folder / (std::string(recipe.name) + ".wav");
        std::string error;
        if (!engine::SaveWavFile(*clip, path, &error)) {
            std::fprintf(stderr, "synth_clips: %s\n", error.c_str());
            return 1;
        }
        // The peak is measured in 16-bit steps against 32768, so 16384 prints as -6.0 dBFS. The
        // floor of 1 keeps log10 away from zero: a silent clip prints as -90.3.
        int peak = 0;
        for (std::int16_t s : clip->Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        std::printf("%-14s %5.2f s  peak %6.1f dBFS%s  %s\n", std::string(recipe.name).c_str(), clip->LengthSeconds(),
                    20.0 * std::log10(std::max(peak, 1) / 32768.0), recipe.loops ? "  loop" : "      ",
                    path.string().c_str());
    }
    return 0;
}
