/*
 * Turns RIFF/WAVE bytes into 16-bit audio clips and back. LoadWavFile and DecodeWav both end in
 * Decode, which walks the chunk list, checks the format and only then sizes and converts the
 * samples; rejected input comes back as a null clip with an error text. EncodeWav goes the other
 * way through the Put helpers, which append to one byte vector, so the order of its calls is the
 * file layout. Values are built from single bytes with shifts, so neither direction depends on the
 * host's byte order.
 */
#include "engine/audio/WavFile.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

namespace engine {

namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;

// All RIFF fields are little-endian whatever the host is.
std::uint16_t ReadU16(const std::byte* p) {
    // Widening to unsigned before the shift keeps the high byte: 0x44 0xAC gives 0x44 + 0xAC00 =
    // 0xAC44, which is 44100.
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(p[0]) |
                                      (std::to_integer<unsigned>(p[1]) << 8));
}

std::uint32_t ReadU32(const std::byte* p) {
    return static_cast<std::uint32_t>(ReadU16(p)) | (static_cast<std::uint32_t>(ReadU16(p + 2)) << 16);
}

bool TagIs(const std::byte* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

void PutU16(std::vector<std::byte>& out, std::uint16_t v) {
    out.push_back(static_cast<std::byte>(v & 0xFF));
    out.push_back(static_cast<std::byte>(v >> 8));
}

void PutU32(std::vector<std::byte>& out, std::uint32_t v) {
    PutU16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    PutU16(out, static_cast<std::uint16_t>(v >> 16));
}

void PutTag(std::vector<std::byte>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::byte>(tag[i]));
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
};

WavLoadResult Fail(const std::string& name, const std::string& what) {
    return {nullptr, "WAV '" + name + "': " + what};
}

}  // namespace

namespace {

// `name` labels errors; the clip is called `clipName`.
WavLoadResult Decode(std::span<const std::byte> bytes, const std::string& name, const std::string& clipName) {
    // The size test comes first so that both tag reads stay inside the buffer. The RIFF size at
    // offset 4 is not consulted; the span's own length bounds the walk.
    if (bytes.size() < 12 || !TagIs(bytes.data(), "RIFF") || !TagIs(bytes.data() + 8, "WAVE")) {
        return Fail(name, "not a RIFF/WAVE file");
    }
    std::optional<Format> format;
    std::span<const std::byte> data;
    bool haveData = false;

    std::size_t pos = 12;
    // Requiring a full 8-byte chunk header here means bodyStart cannot pass the end of the buffer,
    // so the subtraction in `fits` cannot wrap.
    while (pos + 8 <= bytes.size()) {
        const std::byte* chunk = bytes.data() + pos;
        const std::uint32_t size = ReadU32(chunk + 4);
        const std::size_t bodyStart = pos + 8;
        const bool fits = size <= bytes.size() - bodyStart;
        if (TagIs(chunk, "fmt ")) {
            if (!fits || size < 16) return Fail(name, "fmt chunk is truncated");
            const std::byte* f = chunk + 8;
            Format fmt;
            fmt.tag = ReadU16(f);
            fmt.channels = ReadU16(f + 2);
            fmt.sampleRate = static_cast<int>(ReadU32(f + 4));
            fmt.blockAlign = ReadU16(f + 12);
            fmt.bitsPerSample = ReadU16(f + 14);
            if (fmt.tag == FormatExtensible) {
                // The minimum of 16 checked above does not reach the sub-format at offset 24; this
                // larger one does.
                if (size < 40) return Fail(name, "extensible fmt chunk is truncated");
                // The sub-format GUID starts with the plain format tag.
                fmt.tag = ReadU16(f + 24);
            }
            format = fmt;
        } else if (TagIs(chunk, "data")) {
            if (!fits) return Fail(name, "data chunk is truncated (file cut short?)");
            data = bytes.subspan(bodyStart, size);
            haveData = true;
            // Stopping at the first data chunk means a fmt chunk placed after it is not seen,
            // which is the case the first error below reports.
            break;
        } else if (!fits) {
            break;  // a cut-off trailing chunk we would skip anyway
        }
        // A 5-byte body takes up 6 bytes, so a chunk at 12 has its body at 20 and the next header
        // at 26. Without the pad byte the following tags would be read one byte off.
        pos = bodyStart + size + (size & 1u);  // chunks are padded to even sizes
    }

    if (!format) return Fail(name, "no fmt chunk before the data");
    if (!haveData) return Fail(name, "no data chunk");
    const Format& fmt = *format;
    // Together with the format check below, this keeps frameBytes at 2, 4 or 8, so the division
    // that counts frames cannot be by zero.
    if (fmt.channels != 1 && fmt.channels != 2) {
        return Fail(name, std::to_string(fmt.channels) + " channels; only mono and stereo are supported");
    }
    const bool pcm16 = fmt.tag == FormatPcm && fmt.bitsPerSample == 16;
    const bool float32 = fmt.tag == FormatFloat && fmt.bitsPerSample == 32;
    if (!pcm16 && !float32) {
        return Fail(name, "format " + std::to_string(fmt.tag) + " with " + std::to_string(fmt.bitsPerSample) +
                              " bits per sample; only 16-bit PCM and 32-bit float are supported");
    }
    if (fmt.sampleRate < AudioClip::MinSampleRate || fmt.sampleRate > AudioClip::MaxSampleRate) {
        return Fail(name, "sample rate " + std::to_string(fmt.sampleRate) + " Hz is out of range");
    }
    const std::size_t bytesPerSample = static_cast<std::size_t>(fmt.bitsPerSample / 8);
    const std::size_t frameBytes = bytesPerSample * static_cast<std::size_t>(fmt.channels);
    // Ten bytes of 16-bit stereo give 10 / 4 = 2 frames, thus 4 samples.
    const std::size_t frames = data.size() / frameBytes;  // a partial last frame is dropped
    std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(fmt.channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::byte* s = data.data() + i * bytesPerSample;
        if (pcm16) {
            samples[i] = static_cast<std::int16_t>(ReadU16(s));
        } else {
            samples[i] = FloatToPcm16(std::bit_cast<float>(ReadU32(s)));
        }
    }
    return {AudioClip::FromPcm16(clipName, fmt.sampleRate, fmt.channels, std::move(samples)), {}};
}

}  // namespace

WavLoadResult DecodeWav(std::span<const std::byte> bytes, const std::string& name) {
    return Decode(bytes, name, name);
}

WavLoadResult LoadWavFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path.string(), "cannot open the file");
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Fail(path.string(), "read error");
    // Errors name the full path; the clip is named after the file, as scene data refers to it.
    return Decode(std::as_bytes(std::span<const char>(raw)), path.string(), path.stem().string());
}

std::vector<std::byte> EncodeWav(const AudioClip& clip) {
    const auto samples = clip.Samples();
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const std::uint16_t channels = static_cast<std::uint16_t>(clip.Channels());
    const std::uint32_t rate = static_cast<std::uint32_t>(clip.SampleRate());
    std::vector<std::byte> out;
    // The header is 12 bytes of RIFF, 24 of fmt and 8 of data header, 44 in all. The RIFF size
    // leaves out its own tag and size field, hence 36 below: 100 samples give 200 data bytes and a
    // RIFF size of 236.
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, FormatPcm);
    PutU16(out, channels);
    PutU32(out, rate);
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    PutU32(out, rate * channels * 2);
    PutU16(out, static_cast<std::uint16_t>(channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (std::int16_t s : samples) PutU16(out, static_cast<std::uint16_t>(s));
    return out;
}

bool SaveWavFile(const AudioClip& clip, const std::filesystem::path& path, std::string* error) {
    const std::vector<std::byte> bytes = EncodeWav(clip);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open skips the write and lands here too, since the stream's state covers both.
    if (!out) {
        if (error) *error = "WAV '" + path.string() + "': cannot write the file";
        return false;
    }
    return true;
}

}  // namespace engine
