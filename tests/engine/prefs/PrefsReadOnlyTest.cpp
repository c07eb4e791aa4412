// A store the game may read but not write is shown, not reset: the file stays as it is and
// changes live in memory. Only a file that is really damaged is ever moved aside.
//
// Permissions do not bind root, so each case runs in a child that drops to an ordinary user
// when the tests run as root.

#include "engine/prefs/PrefsStore.h"

#include "tests/engine/prefs/TempDir.h"
#include "tests/support/KilledChild.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::FilesStartingWith;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// The numeric user and group id that the child process switches to, and that the temp directory is
// handed to, when the tests run as root.
constexpr uid_t Nobody = 65534;

// Counts newline characters, so a last line without one is not counted. The tests use it to check
// that opening a store reports exactly one line.
std::size_t LineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Runs `body` in a child process without root's rights; the child's failures fail the test.
void RunUnprivileged(const fs::path& dir, const std::function<void()>& body) {
    // The child can only create files below a directory it owns, so the hand-over has to come
    // before the fork, while this process still has root's rights.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(dir.c_str(), Nobody, Nobody), 0);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // its group. Code 5 tells a failed drop apart from code 1, a failed check.
        if (::geteuid() == 0 && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) _exit(5);
        body();
        // A failure recorded in the child stays in the child's memory, so the exit code carries it
        // to the parent. `_exit` ends the child here, without running the parent's remaining tests
        // or the destructors of objects copied by the fork. A failed ASSERT inside `body` only
        // returns from `body`, so this line is still reached.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this has to hold before WEXITSTATUS is read.
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged part failed (see above)";
}

struct Snapshot {
    std::string main, wal;
};
// Reads the store's two files as raw bytes. A missing WAL and an empty one both give an empty
// string.
Snapshot Take(const std::string& path) {
    return {ReadBytes(path), fs::exists(path + "-wal") ? ReadBytes(path + "-wal") : std::string()};
}

struct ReadOnlyCase {
    const char* name;
    bool walLeftBehind;      // the last run was killed: some values are only in the WAL
    bool fileReadOnly;
    bool folderReadOnly;
};

class PrefsReadOnly : public ::testing::TestWithParam<ReadOnlyCase> {};

// Builds a store with full rights, takes the rights away, and opens it again: values must read
// back and changes must hold only until that store closes. The rights then return and a third open
// shows what is really on disk.
TEST_P(PrefsReadOnly, ProgressShowsChangesStayInMemoryAndTheFileIsUntouched) {
    const ReadOnlyCase c = GetParam();
    TempDir dir;
    RunUnprivileged(dir.Path(), [&] {
        const fs::path folder = dir.Path() / "saves";
        fs::create_directory(folder);
        const std::string path = (folder / "progress.db").string();
        {
            std::ostringstream errors;
            auto store = PrefsStore::Open(path, errors);
            store->SetInt("LevelValue", 3);
            store->SetFloat("MusicSound", 0.5f);
        }
        // SIGKILL ends the writer before the store's destructor can run, so "Sedan" remains in the
        // WAL. The check on the "-wal" file confirms this setup, as the case would otherwise test
        // nothing new.
        if (c.walLeftBehind) {
            ::test::KilledChild writer([&](int) {
                std::ostringstream errors;
                auto store = PrefsStore::Open(path, errors);
                store->SetInt("Sedan", 1);
                ::raise(SIGKILL);
            });
            writer.Wait();
            ASSERT_TRUE(fs::exists(path + "-wal"));
        }
        if (c.fileReadOnly) {
            fs::permissions(path, fs::perms::owner_read);
            if (c.walLeftBehind) fs::permissions(path + "-wal", fs::perms::owner_read);
        }
        // The execute bit lets the process reach files in the folder and the read bit lets it list
        // them. Without the write bit no file can be created, renamed or removed there.
        if (c.folderReadOnly)
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        // Taken after the permissions change and before the open, so any difference found later
        // comes from the read-only run alone.
        const Snapshot before = Take(path);

        std::ostringstream errors;
        {
            auto store = PrefsStore::Open(path, errors);
            EXPECT_TRUE(store->IsReadOnly());
            EXPECT_FALSE(store->IsPersistent());
            EXPECT_EQ(store->GetInt("LevelValue"), 3);
            EXPECT_EQ(store->GetFloat("MusicSound"), 0.5f);
            // With a WAL the value must be found there although the store cannot be written.
            // Without one the key was never set and reads as 0.
            EXPECT_EQ(store->GetInt("Sedan"), c.walLeftBehind ? 1 : 0);
            store->SetInt("LevelValue", 4);   // kept while the game runs
            {
                // The batch ends with this scope, before Checkpoint, so a plain set, a batched set
                // and a checkpoint are all tried on a store that cannot write.
                PrefsStore::Batch batch(store.get());
                store->SetInt("Motor", 9);
            }
            store->Checkpoint();
            EXPECT_EQ(store->GetInt("LevelValue"), 4);
            EXPECT_EQ(store->GetInt("Motor"), 9);
        }
        // Checked after the store is gone, so a message printed while closing would be counted
        // too.
        EXPECT_EQ(LineCount(errors.str()), 1u) << errors.str();
        EXPECT_NE(errors.str().find("'" + path + "'"), std::string::npos) << errors.str();
        EXPECT_NE(errors.str().find("cannot be written"), std::string::npos) << errors.str();
        EXPECT_EQ(errors.str().find("damaged"), std::string::npos) << errors.str();
        const Snapshot after = Take(path);
        EXPECT_EQ(after.main, before.main);
        EXPECT_EQ(after.wal, before.wal);
        EXPECT_TRUE(FilesStartingWith(folder, "progress.db.damaged").empty());

        // The store needs its write permissions back before it can open as persistent again.
        fs::permissions(folder, fs::perms::owner_all);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        if (c.walLeftBehind) fs::permissions(path + "-wal", fs::perms::owner_read | fs::perms::owner_write);
        std::ostringstream reopenErrors;
        auto store = PrefsStore::Open(path, reopenErrors);
        EXPECT_TRUE(store->IsPersistent()) << reopenErrors.str();
        EXPECT_EQ(store->GetInt("LevelValue"), 3);   // the read-only run changed nothing
    });
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PrefsReadOnly,
    ::testing::Values(ReadOnlyCase{"ReadOnlyFile", false, true, false},
                      ReadOnlyCase{"ReadOnlyFolder", false, false, true},
                      ReadOnlyCase{"ReadOnlyFileAndFolder", false, true, true},
                      ReadOnlyCase{"ReadOnlyFileWithAWal", true, true, false},
                      ReadOnlyCase{"ReadOnlyFolderWithAWal", true, false, true}),
    [](const ::testing::TestParamInfo<ReadOnlyCase>& c) { return std::string(c.param.name); });

// One damaged or unreadable file, the permissions around it, and whether the store is expected to
// move it away.
struct DamageCase {
    const char* name;
    std::string bytes;
    fs::perms filePerms;
    bool folderReadOnly;
    bool setAside;   // moved aside and replaced by a fresh store, else left as it is
};

class PrefsReadOnlyDamage : public ::testing::TestWithParam<DamageCase> {};

// Renaming needs write permission on the folder, not on the file. A damaged read-only file in a
// writable folder can therefore be moved, while a writable one in a read-only folder cannot. A
// file that cannot be read is left in place even though its folder would allow the move.
TEST_P(PrefsReadOnlyDamage, OnlyAMovableDamagedFileIsSetAside) {
    const DamageCase c = GetParam();
    TempDir dir;
    RunUnprivileged(dir.Path(), [&] {
        const fs::path folder = dir.Path() / "saves";
        fs::create_directory(folder);
        const std::string path = (folder / "progress.db").string();
        WriteBytes(path, c.bytes);
        fs::permissions(path, c.filePerms);
        if (c.folderReadOnly)
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);

        std::ostringstream errors;
        auto store = PrefsStore::Open(path, errors);
        // The store is persistent exactly when a fresh file could take the damaged one's place.
        // None of these cases counts as read-only, which is kept for a good store that cannot be
        // written.
        EXPECT_EQ(store->IsPersistent(), c.setAside) << errors.str();
        EXPECT_FALSE(store->IsReadOnly());
        EXPECT_EQ(LineCount(errors.str()), 1u) << errors.str();
        EXPECT_NE(errors.str().find("'" + path + "'"), std::string::npos) << errors.str();
        const auto aside = FilesStartingWith(folder, "progress.db.damaged-");
        if (c.setAside) {
            ASSERT_EQ(aside.size(), 1u) << errors.str();
            fs::permissions(aside[0], fs::perms::owner_read);
            EXPECT_EQ(ReadBytes(aside[0]), c.bytes);
        } else {
            EXPECT_TRUE(aside.empty());
            // The unreadable case has no permissions at all, so the test grants itself read access
            // before comparing the bytes.
            fs::permissions(path, fs::perms::owner_read);
            EXPECT_EQ(ReadBytes(path), c.bytes);
        }
        fs::permissions(folder, fs::perms::owner_all);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsReadOnlyDamage,
    ::testing::Values(
        DamageCase{"DamagedReadOnlyFileInAWritableFolder", std::string(5000, '\x5a'),
                   fs::perms::owner_read, false, true},
        DamageCase{"DamagedFileInAReadOnlyFolder", std::string(5000, '\x5a'),
                   fs::perms::owner_read | fs::perms::owner_write, true, false},
        DamageCase{"UnreadableFile", std::string(5000, '\x5a'), fs::perms::none, false, false}),
    [](const ::testing::TestParamInfo<DamageCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace engine
