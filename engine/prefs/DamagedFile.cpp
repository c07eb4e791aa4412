#include "engine/prefs/DamagedFile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#if defined(__linux__)
#include <fcntl.h>
#endif

namespace engine {
namespace {

// 0 on success, else an errno value; EEXIST when `to` is taken.
int RenameNoReplace(const std::string& from, const std::string& to) {
#if defined(__linux__)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // The file system cannot rename without replacing: check first instead.
#endif
    std::error_code ec;
    if (std::filesystem::exists(to, ec) || ec) return ec ? ec.value() : EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

SetAsideResult SetDamagedFileAside(const std::string& path) {
    using namespace std::chrono;
    const auto now = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    const std::string base = path + ".damaged-" + std::to_string(now);
    // A few tries cover several damaged files within one second.
    constexpr int MaxTries = 100;
    SetAsideResult result;
    for (int attempt = 1; attempt <= MaxTries; ++attempt) {
        result.asidePath = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        std::error_code ec;
        // The companions must not take a name that is already in use either.
        bool taken = false;
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            taken = taken || std::filesystem::exists(result.asidePath + suffix, ec);
        if (taken) continue;
        const int err = RenameNoReplace(path, result.asidePath);
        if (err == EEXIST) continue;
        if (err != 0) {
            result.error = std::generic_category().message(err);
            return result;
        }
        // A companion left behind would be taken up by the fresh store: give up on the file
        // then, rather than start a store that replays a stale WAL.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            const std::string from = path + suffix;
            if (!std::filesystem::exists(from, ec)) continue;
            if (const int moveErr = RenameNoReplace(from, result.asidePath + suffix)) {
                result.error = "moved the file but not '" + from +
                               "': " + std::generic_category().message(moveErr);
                return result;
            }
        }
        result.ok = true;
        return result;
    }
    result.error = "no free name found";
    return result;
}

}  // namespace engine
