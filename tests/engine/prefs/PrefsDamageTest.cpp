/*
 * Puts broken or foreign files where PrefsStore expects its database and checks how Open copes. A
 * damaged file is set aside byte for byte, one error line names both paths, and a fresh persistent
 * store starts at the old path. A path that cannot hold a database leads to a store in memory
 * instead. Several kinds of damage are made from a healthy database that the store itself wrote,
 * so the page layout is real.
 */
#include "engine/prefs/PrefsStore.h"

#include "tests/engine/prefs/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::FilesStartingWith;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

constexpr std::size_t PageSize = 4096;   // SQLite's default, which the store keeps

// A real store with enough values to fill several pages, closed cleanly so it has no WAL.
std::string HealthyStoreBytes() {
    TempDir dir;
    const std::string path = dir.File("healthy.db");
    std::ostringstream errors;
    {
        auto store = PrefsStore::Open(path, errors);
        // 200 values of 200 characters come to 40,000 bytes, close to ten pages of text alone.
        for (int i = 0; i < 200; ++i)
            store->SetString("Key" + std::to_string(i), std::string(200, char('a' + i % 26)));
    }
    return ReadBytes(path);
}

std::string Garbage(std::size_t size) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    return bytes;
}

// Works on its own copy, so the caller's healthy bytes stay intact. The range offset + count must
// lie within the string, as fill_n does not check it.
std::string WithBytes(std::string bytes, std::size_t offset, std::size_t count, char fill) {
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), count, fill);
    return bytes;
}

std::size_t LineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

struct Damage {
    const char* name;
    // Returns the bytes to plant. It may ignore the healthy ones, as RandomBytes and TextFile do.
    std::function<std::string(const std::string& healthy)> make;
};

class PrefsDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(PrefsDamage, FileIsSetAsideUntouchedAndAFreshStoreStarts) {
    const std::string healthy = HealthyStoreBytes();
    // ScribbledPage overwrites bytes 8192 to 12287, the third page, so the file has to reach past
    // them.
    ASSERT_GT(healthy.size(), 4 * PageSize);
    const std::string damaged = GetParam().make(healthy);
    TempDir dir;
    const std::string path = dir.File("progress.db");
    WriteBytes(path, damaged);
    // Files already holding the names it would pick first must not be replaced.
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> decoys;
    // Covers the current second and the next, in case the clock ticks before Open picks a name.
    for (std::time_t t = now; t <= now + 1; ++t) {
        decoys.push_back(path + ".damaged-" + std::to_string(t));
        WriteBytes(decoys.back(), "decoy");
    }

    std::ostringstream errors;
    auto store = PrefsStore::Open(path, errors);
    ASSERT_TRUE(store->IsPersistent()) << errors.str();
    EXPECT_EQ(store->Path(), path);
    // The healthy store held Key0, so a fresh store must not have it.
    EXPECT_FALSE(store->HasKey("Key0"));

    std::vector<std::string> aside;
    // The decoys share this prefix, so the file set aside is recognised by its contents.
    for (const std::string& file : FilesStartingWith(dir.Path(), "progress.db.damaged-"))
        if (ReadBytes(file) == damaged) aside.push_back(file);
    ASSERT_EQ(aside.size(), 1u) << errors.str();
    EXPECT_EQ(LineCount(errors.str()), 1u) << errors.str();
    EXPECT_NE(errors.str().find("'" + path + "'"), std::string::npos) << errors.str();
    EXPECT_NE(errors.str().find("'" + aside[0] + "'"), std::string::npos) << errors.str();
    for (const std::string& decoy : decoys) EXPECT_EQ(ReadBytes(decoy), "decoy");

    store->SetInt("LevelValue", 2);
    // Closes the store first, so the value read next comes from the file and not from this object.
    store.reset();
    std::ostringstream reopenErrors;
    EXPECT_EQ(PrefsStore::Open(path, reopenErrors)->GetInt("LevelValue"), 2);
    EXPECT_EQ(reopenErrors.str(), "");
    // Compared again now that the fresh store has been written, closed and reopened, none of which
    // may touch the old file.
    EXPECT_EQ(ReadBytes(aside[0]), damaged);
}

// Some cases break the contents, others only change header fields. Offset 63 is the low byte of
// the user version, and filling offsets 68 to 71 makes the application id 0x11111111. Truncated
// keeps the header but loses the later pages.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefsDamage,
    ::testing::Values(
        Damage{"RandomBytes", [](const std::string&) { return Garbage(3 * PageSize + 17); }},
        Damage{"TextFile", [](const std::string&) { return std::string("volume=0.5\nlevel=3\n"); }},
        Damage{"ZeroedHeader", [](const std::string& s) { return WithBytes(s, 0, 100, '\0'); }},
        Damage{"ScribbledPage",
               [](const std::string& s) { return WithBytes(s, 2 * PageSize, PageSize, '\xa5'); }},
        Damage{"Truncated", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
        // SQLite header: user version at offset 60, application id at 68, both big-endian.
        Damage{"NewerFormat", [](const std::string& s) { return WithBytes(s, 63, 1, '\x02'); }},
        // File format versions at offsets 18 and 19: SQLite refuses it as "unsupported".
        Damage{"UnknownFileFormat", [](const std::string& s) { return WithBytes(s, 18, 1, '\x03'); }},
        Damage{"OtherProgramsDatabase",
               [](const std::string& s) { return WithBytes(s, 68, 4, '\x11'); }}),
    [](const ::testing::TestParamInfo<Damage>& c) { return std::string(c.param.name); });

// A leftover WAL belongs to the damaged file: replayed into the fresh store it would corrupt it.
TEST(PrefsStore, DamagedFileTakesItsWalAlong) {
    TempDir dir;
    const std::string path = dir.File("progress.db");
    const std::string wal = Garbage(5000);
    WriteBytes(path, Garbage(PageSize));
    WriteBytes(path + "-wal", wal);
    std::ostringstream errors;
    auto store = PrefsStore::Open(path, errors);
    ASSERT_TRUE(store->IsPersistent()) << errors.str();
    const auto aside = FilesStartingWith(dir.Path(), "progress.db.damaged-");
    const auto movedWal = std::find_if(aside.begin(), aside.end(), [](const std::string& f) {
        // The length test comes first because size() - 4 would wrap around on a shorter name.
        return f.size() > 4 && f.compare(f.size() - 4, 4, "-wal") == 0;
    });
    ASSERT_NE(movedWal, aside.end()) << errors.str();
    EXPECT_EQ(ReadBytes(*movedWal), wal);
    // The fresh store may have a WAL of its own under this name, so the contents are compared
    // instead of asking for the file to be absent.
    EXPECT_NE(ReadBytes(path + "-wal"), wal);
}

TEST(PrefsStore, UnusablePathFallsBackToMemory) {
    TempDir dir;
    WriteBytes(dir.File("plainfile"), "not a folder");
    fs::create_directory(dir.File("folder"));
    // The first path has a plain file where its parent folder should be; the second is itself a
    // folder.
    for (const std::string& path : {dir.File("plainfile") + "/progress.db", dir.File("folder")}) {
        SCOPED_TRACE(path);
        std::ostringstream errors;
        auto store = PrefsStore::Open(path, errors);
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_EQ(store->Path(), "");
        EXPECT_EQ(LineCount(errors.str()), 1u) << errors.str();
        EXPECT_NE(errors.str().find(path), std::string::npos) << errors.str();
        // The fallback store must still take writes and read them back, though it has no file.
        store->SetInt("LevelValue", 3);
        EXPECT_EQ(store->GetInt("LevelValue"), 3);
    }
    // The failed opens must leave what was there alone: the plain file keeps its text, and the
    // folder is neither moved aside nor filled.
    EXPECT_EQ(ReadBytes(dir.File("plainfile")), "not a folder");
    EXPECT_TRUE(fs::is_directory(dir.File("folder")));
    EXPECT_TRUE(fs::is_empty(dir.File("folder")));
}

}  // namespace
}  // namespace engine
