#pragma once
// Byte helpers for the files kept in the user's cache folder (baked fonts, navigation meshes):
// values into and out of a byte buffer, whole-file reads, and writes no reader sees half of.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace engine::cachefile {

template <class T>
void Put(std::vector<std::uint8_t>& out, const T& v) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof(T));
}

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

// The whole file in one read; false (and `out` unspecified) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out);

// Writes `parts` one after another to a file under the writer's own name (process and
// thread) and renames it over `file`, creating the folder if needed: test runs and game
// windows may write the same file at the same moment. False if anything failed.
bool WriteAside(const std::string& file, std::initializer_list<std::span<const std::uint8_t>> parts);

}  // namespace engine::cachefile
