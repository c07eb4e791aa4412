/*
 * Tells whether a file can be used as a save while working only on a copy. CheckSaveFile first
 * turns away what the file type or header bytes rule out, then copies the file beside itself and
 * lets PrefsDatabase open the copy; the status and reason from that become the answer.
 */
#include "engine/prefs/SaveExchange.h"

#include <array>
#include <filesystem>
#include <fstream>

#include "engine/prefs/PrefsDatabase.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// An SQLite file starts with this and keeps its application id at byte 68, big-endian.
constexpr char Magic[] = "SQLite format 3";
constexpr std::array<unsigned char, 4> OurApplicationId{'S', 'C', 'R', 'P'};

bool HasOurHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<char, 72> head{};
    // The id ends at byte 68 + 4 = 72, so an empty or shorter file fails here.
    if (!in.read(head.data(), head.size())) return false;
    // sizeof counts the terminating zero, which is the sixteenth byte of SQLite's header.
    for (size_t i = 0; i < sizeof Magic; ++i)
        if (head[i] != Magic[i]) return false;
    for (size_t i = 0; i < OurApplicationId.size(); ++i)
        if (static_cast<unsigned char>(head[68 + i]) != OurApplicationId[i]) return false;
    return true;
}

void RemoveWithCompanions(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix, ec);
}

}  // namespace

SaveCheck CheckSaveFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return {false, "there is no file to read"};
    if (!HasOurHeader(path)) return {false, "it is not a Scrap Run save"};
    // Opening makes changes (journal mode, a lock): make them to a copy.
    const std::string copy = path + ".checking";
    // A log left by an interrupted check could otherwise be replayed into the new copy.
    RemoveWithCompanions(copy);
    if (!fs::copy_file(path, copy, fs::copy_options::overwrite_existing, ec))
        return {false, "cannot copy it to check it: " + ec.message()};
    SaveCheck result;
    {
        PrefsDatabase::OpenResult opened = PrefsDatabase::Open(copy, PrefsDurability::ProcessCrash);
        result.ok = opened.status == PrefsDatabase::Status::Ok;
        if (!result.ok) result.reason = opened.reason.empty() ? "it cannot be opened" : opened.reason;
    }
    // The block above has already closed the database, so its files are no longer held open.
    RemoveWithCompanions(copy);
    return result;
}

}  // namespace engine
