#pragma once
// Byte helpers for the files kept in the user's cache folder (baked fonts, navigation meshes,
// synthesised sounds): values into and out of a byte buffer, a hash for keys and checksums,
// whole-file reads, and writes no reader sees half of.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::cachefile {

template <class T>
void Put(std::vector<std::uint8_t>& out, const T& v) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof(T));
}

// A 64-bit hash taking eight bytes a round, for cache keys and checksums over megabytes read
// on every load; not for anything an attacker chooses.
struct Hash {
    std::uint64_t h = 0x84222325cbf29ce4ull;
    void Word(std::uint64_t w) {
        h = (h ^ w) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
    }
    void Bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; n >= 8; p += 8, n -= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            Word(w);
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, p, n);
        Word(tail ^ (static_cast<std::uint64_t>(n) << 56));
    }
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
};

// Reads values from a byte span; once a read runs past the end every later one fails too.
struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
    bool ok = true;
    template <class T>
    bool Get(T& v) {
        if (!ok || bytes.size() - pos < sizeof(T)) return ok = false;
        std::memcpy(&v, bytes.data() + pos, sizeof(T));
        pos += sizeof(T);
        return true;
    }
};

// A file's own checksum, the Hash of everything before it, as its last eight bytes: appended
// to a finished buffer, and checked and cut off the bytes read back (no value when the file
// is too short or the checksum does not match, as with a file cut short or damaged).
void AppendChecksum(std::vector<std::uint8_t>& out);
std::optional<std::span<const std::uint8_t>> ChecksummedBody(std::span<const std::uint8_t> bytes);

// The whole file in one read; false (and `out` unspecified) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out);

// Writes `parts` one after another to a file under the writer's own name (process and
// thread) and renames it over `file`, creating the folder if needed: test runs and game
// windows may write the same file at the same moment. False if anything failed.
bool WriteAside(const std::string& file, std::initializer_list<std::span<const std::uint8_t>> parts);

}  // namespace engine::cachefile
