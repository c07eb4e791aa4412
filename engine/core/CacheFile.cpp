/*
 * Reads and writes whole cache files and checks them by a trailing hash. AppendChecksum has to be
 * the last change to a buffer before it is written, since bytes added later would fail the check.
 * ChecksummedBody returns a view into the bytes it was given, so the buffer filled by
 * ReadWholeFile must outlive it.
 */
#include "engine/core/CacheFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>
#include <thread>

#include <unistd.h>

namespace engine::cachefile {

void AppendChecksum(std::vector<std::uint8_t>& out) {
    // Hashed before Put grows the buffer, so the sum covers only the bytes ahead of it.
    Hash sum;
    sum.Bytes(out.data(), out.size());
    Put(out, sum.h);
}

std::optional<std::span<const std::uint8_t>> ChecksummedBody(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < sizeof(std::uint64_t)) return std::nullopt;
    // A 20-byte file splits into a 12-byte body and the sum in bytes 12 to 19; the size test above
    // keeps the subtraction from wrapping.
    const std::span<const std::uint8_t> body = bytes.first(bytes.size() - sizeof(std::uint64_t));
    Hash sum;
    sum.Bytes(body.data(), body.size());
    std::uint64_t stored = 0;
    std::memcpy(&stored, body.data() + body.size(), sizeof stored);
    if (stored != sum.h) return std::nullopt;
    return body;
}

// One read of the whole file: a byte-at-a-time stream copy of a large baked atlas took
// longer than the rest of the intro's start.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(static_cast<std::size_t>(size));
        // A file that shrank since it was measured gives a short count and fails; an empty one
        // reads 0 of 0 and passes.
        ok = std::fread(out.data(), 1, out.size(), f) == out.size();
    }
    std::fclose(f);
    return ok;
}

bool WriteAside(const std::string& file, std::initializer_list<std::span<const std::uint8_t>> parts) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    // Kept in the target's own folder, since a rename cannot cross file systems.
    const std::string part = file + "." + std::to_string(::getpid()) + "-" +
                             std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) + ".part";
    {
        std::ofstream o(part, std::ios::binary | std::ios::trunc);
        if (!o) return false;
        for (const auto& p : parts) o.write(reinterpret_cast<const char*>(p.data()), static_cast<std::streamsize>(p.size()));
        if (!o) {
            o.close();
            std::filesystem::remove(part, ec);
            return false;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
    return !ec;
}

}  // namespace engine::cachefile
