/*
 * Keeps synthesised clips on disk so that later runs can read them instead of making them again.
 * MakeCached derives a key from the name, the options and a build hash, and uses it both in the
 * file name and inside the file. Parse accepts only a file that is whole and carries that key;
 * otherwise the clip is made and written out. Header and Parse must agree on field order and
 * widths.
 */
#include "engine/audio/SynthCache.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <span>
#include <vector>

#include "engine/core/CacheFile.h"

#ifndef SCRAPRUN_SYNTH_HASH
#define SCRAPRUN_SYNTH_HASH 0ull  // built outside CMake: the key still changes with the layout
#endif

namespace engine::synth {

namespace {

using cachefile::Hash;
using cachefile::Put;
using cachefile::Reader;

constexpr char kMagic[8] = {'S', 'R', 'C', 'L', 'I', 'P', '0', '1'};
constexpr std::uint32_t kFormat = 1;  // raise when the file layout changes

// The clip in `bytes`, or null when they are not a whole, current file for `key`.
AudioClipPtr Parse(std::span<const std::uint8_t> bytes, std::uint64_t key, std::string_view name) {
    // The least a file can hold is 24 bytes: the magic, the key and the checksum.
    if (bytes.size() < sizeof kMagic + 2 * sizeof(std::uint64_t)) return nullptr;
    const auto body = cachefile::ChecksummedBody(bytes);
    if (!body) return nullptr;
    Reader r{*body};
    char magic[8];
    std::uint64_t storedKey = 0, count = 0;
    std::int32_t rate = 0, channels = 0;
    if (!r.Get(magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 || !r.Get(storedKey) || storedKey != key ||
        !r.Get(rate) || !r.Get(channels) || !r.Get(count))
        return nullptr;
    // Checked before allocating, so a wrong count cannot ask for a huge vector. With 11 bytes
    // left, a count of 5 passes the division but fails the remainder.
    if (count != (r.bytes.size() - r.pos) / sizeof(std::int16_t) || (r.bytes.size() - r.pos) % sizeof(std::int16_t))
        return nullptr;
    std::vector<std::int16_t> samples(count);
    std::memcpy(samples.data(), r.bytes.data() + r.pos, count * sizeof(std::int16_t));
    try {
        return AudioClip::FromPcm16(std::string(name), rate, channels, std::move(samples));
    } catch (const std::invalid_argument&) {
        return nullptr;  // a rate or channel count no clip has: not ours
    }
}

std::vector<std::uint8_t> Header(const AudioClip& clip, std::uint64_t key) {
    std::vector<std::uint8_t> b(sizeof kMagic);
    std::memcpy(b.data(), kMagic, sizeof kMagic);
    Put(b, key);
    Put(b, static_cast<std::int32_t>(clip.SampleRate()));
    Put(b, static_cast<std::int32_t>(clip.Channels()));
    Put(b, static_cast<std::uint64_t>(clip.Samples().size()));
    return b;
}

}  // namespace

// Whatever changes the samples or the layout must go in here, or an old file would be taken for a
// current one.
std::uint64_t CacheKey(std::string_view name, const SynthOptions& options) {
    Hash h;
    h.Value(kFormat);
    h.Value(static_cast<std::uint64_t>(SCRAPRUN_SYNTH_HASH));
    h.Value(name.size());
    h.Bytes(name.data(), name.size());
    h.Value(options.sampleRate);
    h.Value(options.seed);
    return h.h;
}

std::string CachePath(const std::string& cacheDir, std::string_view name, const SynthOptions& options) {
    // Needs 22 characters: a dash, 16 hex digits, the extension and the terminating null.
    char key[24];
    std::snprintf(key, sizeof key, "-%016llx.pcm", static_cast<unsigned long long>(CacheKey(name, options)));
    return cacheDir + "/sound-" + std::string(name) + key;
}

AudioClipPtr MakeCached(std::string_view name, const SynthOptions& options, const std::string& cacheDir,
                        bool* fromCache) {
    if (fromCache) *fromCache = false;
    // Only catalogue names become file names: nothing else reaches the folder.
    if (cacheDir.empty() || !InCatalogue(name)) return Make(name, options);
    const std::uint64_t key = CacheKey(name, options);
    const std::string file = CachePath(cacheDir, name, options);
    std::vector<std::uint8_t> bytes;
    // An unreadable file becomes an empty one, which Parse turns down by its size, so a missing
    // file and a damaged one both lead to making the clip.
    if (!cachefile::ReadWholeFile(file, bytes)) bytes.clear();
    if (AudioClipPtr read = Parse(bytes, key, name)) {
        if (fromCache) *fromCache = true;
        return read;
    }
    AudioClipPtr made = Make(name, options);
    if (!made) return nullptr;
    std::vector<std::uint8_t> b = Header(*made, key);
    const auto pcm = std::as_bytes(made->Samples());
    const auto* p = reinterpret_cast<const std::uint8_t*>(pcm.data());
    b.insert(b.end(), p, p + pcm.size());
    cachefile::AppendChecksum(b);
    (void)cachefile::WriteAside(file, {b});
    // A failed write is ignored: the clip is good either way, and the next run makes it again.
    return made;
}

}  // namespace engine::synth
