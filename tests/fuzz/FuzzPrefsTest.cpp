// Mutated save files (and their write-ahead logs) through the store's open path. Whatever the
// bytes, opening never crashes; a file called damaged is set aside byte for byte, never
// overwritten; and a store that opens writable saves and reads back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "tests/engine/prefs/TempDir.h"
#include "tests/fuzz/Mutator.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;
using engine::PrefsStore;
using engine::test::FilesStartingWith;
using engine::test::ReadBytes;
using engine::test::TempDir;
using engine::test::WriteBytes;

struct SaveFiles {
    std::string main, wal;   // wal empty: none
};

void Fill(PrefsStore& store) {
    for (int i = 0; i < 60; ++i) {
        store.SetInt("Count" + std::to_string(i), i * 7);
        store.SetFloat("Volume" + std::to_string(i), 0.01f * static_cast<float>(i));
        store.SetString("Name" + std::to_string(i), std::string(static_cast<std::size_t>(i * 40), 'a'));
    }
}

// A store closed cleanly, and one caught with its last writes still in the log.
std::vector<SaveFiles> Seeds() {
    std::vector<SaveFiles> seeds;
    TempDir dir;
    std::ostringstream errors;
    const std::string clean = dir.File("clean.db");
    { auto store = PrefsStore::Open(clean, errors); Fill(*store); }
    seeds.push_back({ReadBytes(clean), {}});
    const std::string live = dir.File("live.db");
    auto store = PrefsStore::Open(live, errors);
    Fill(*store);
    store->Checkpoint();
    store->SetInt("LevelValue", 3);
    store->SetString("CameraType", "Right");
    seeds.push_back({ReadBytes(live), ReadBytes(live + "-wal")});
    seeds.push_back({std::string(), {}});
    return seeds;
}

const std::vector<std::string> ByteTokens = {
    std::string(4, '\0'), std::string(4, '\xff'), std::string("SQLite format 3\0", 16),
    std::string(100, '\0'), std::string("\x0d\x00\x00\x00", 4), std::string("\x05", 1),
    std::string("\x7f\xff\xff\xff", 4), std::string("\x37\x7f\x06\x82", 4)};

TEST(Fuzz, SaveFiles) {
    const std::uint32_t seed = RunSeed();
    SCOPED_TRACE("SCRAPRUN_FUZZ_SEED=" + std::to_string(seed));
    const std::vector<SaveFiles> seeds = Seeds();
    Mutator mutator(seed, ByteTokens);
    const int cases = CaseCount(800);
    int setAside = 0, opened = 0;
    for (int i = 0; i < cases; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const SaveFiles& base = seeds[static_cast<std::size_t>(i) % seeds.size()];
        SaveFiles input = base;
        if (i >= static_cast<int>(seeds.size())) {
            // Mostly the main file; sometimes the log, or both.
            const std::size_t which = mutator.Below(4);
            if (which != 1 || input.wal.empty()) input.main = mutator.Mutate(input.main);
            if (which >= 1 && !input.wal.empty()) input.wal = mutator.Mutate(input.wal);
        }
        TempDir dir;
        const std::string path = dir.File("progress.db");
        WriteBytes(path, input.main);
        if (!input.wal.empty()) WriteBytes(path + "-wal", input.wal);

        std::ostringstream errors;
        {
            auto store = PrefsStore::Open(path, errors);
            const auto aside = FilesStartingWith(dir.Path(), "progress.db.damaged-");
            std::string asideMain;
            for (const std::string& file : aside) {
                // Only the file's own name: the temporary folder's random name may hold "-wal" too.
                const std::string name = fs::path(file).filename().string();
                if (name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos &&
                    name.find("-journal") == std::string::npos)
                    asideMain = file;
            }
            if (!aside.empty()) {
                ++setAside;
                ASSERT_FALSE(asideMain.empty()) << errors.str();
                EXPECT_EQ(ReadBytes(asideMain), input.main) << "a damaged file was changed";
                if (!input.wal.empty() && fs::exists(asideMain + "-wal")) {
                    EXPECT_EQ(ReadBytes(asideMain + "-wal"), input.wal) << "a damaged log was changed";
                }
            }
            ASSERT_TRUE(store->IsPersistent()) << errors.str();   // a fresh store when set aside
            ++opened;
            store->SetInt("Fuzz", i);
        }
        std::ostringstream reopenErrors;
        auto store = PrefsStore::Open(path, reopenErrors);
        EXPECT_EQ(store->GetInt("Fuzz", -1), i) << reopenErrors.str();
        EXPECT_EQ(reopenErrors.str(), "");
    }
    std::cout << "FuzzSaveFiles: " << cases << " cases, " << setAside << " set aside as damaged, " << opened
              << " opened\n";
}

}  // namespace
}  // namespace fuzz
