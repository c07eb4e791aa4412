// Several writes committed as one: a process killed inside a batch leaves none of them, one
// killed after it ends leaves all of them.

#include "engine/prefs/PrefsStore.h"

#include "tests/engine/prefs/TempDir.h"
#include "tests/support/KilledChild.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

namespace engine {
namespace {

using test::TempDir;

// Runs `body` on the store at `path` in a child that then dies by SIGKILL, as a killed game
// would: no destructor runs, nothing is closed.
void RunAndKill(const std::string& path, const std::function<void(PrefsStore&)>& body) {
    ::test::KilledChild child([&](int) {
        std::ostringstream errors;
        auto store = PrefsStore::Open(path, errors);
        // _exit skips destructors and exit handlers. Code 3 means the store was not on disk, 4
        // that the raise below returned.
        if (!store->IsPersistent()) _exit(3);
        // A body may raise SIGKILL itself while its batch is open. One that returns has ended its
        // batches by leaving their scope, and dies at the raise below.
        body(*store);
        ::raise(SIGKILL);
        _exit(4);
    });
    // The ASSERT macros return from the enclosing function, so this helper has to be void.
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.Wait());
}

struct KillCase {
    const char* name;
    std::function<void(PrefsStore&)> body;   // runs after Motor = 1 and Sedan = 0 are saved
    int motor, sedan;                         // what a reopen must find
    // LevelValue is absent from the saved start state, so finding it shows that the batch's writes
    // landed.
    bool hasLevel;
};

class PrefsBatchKill : public ::testing::TestWithParam<KillCase> {};

TEST_P(PrefsBatchKill, ReopenFindsAllOfABatchOrNone) {
    TempDir dir;
    const std::string path = dir.File("progress.db");
    {
        // This scope closes the first store before the child opens the same file.
        std::ostringstream errors;
        auto store = PrefsStore::Open(path, errors);
        store->SetInt("Motor", 1);
        store->SetInt("Sedan", 0);
    }
    RunAndKill(path, GetParam().body);
    std::ostringstream errors;
    auto store = PrefsStore::Open(path, errors);
    ASSERT_TRUE(store->IsPersistent()) << errors.str();
    // A batch cut short is no damage, so the reopen must not report anything.
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(store->GetInt("Motor"), GetParam().motor);
    EXPECT_EQ(store->GetInt("Sedan"), GetParam().sedan);
    EXPECT_EQ(store->HasKey("LevelValue"), GetParam().hasLevel);
}

// Changes both saved keys and adds a third, so a batch that landed in part would show as a mix,
// such as Motor 2 with Sedan 0.
void ThreeWrites(PrefsStore& s) {
    s.SetInt("Motor", 2);
    s.SetInt("Sedan", 1);
    s.SetInt("LevelValue", 2);
}

INSTANTIATE_TEST_SUITE_P(
    Batches, PrefsBatchKill,
    ::testing::Values(
        KillCase{"KilledInside",
                 [](PrefsStore& s) {
                     PrefsStore::Batch batch(&s);
                     ThreeWrites(s);
                     ::raise(SIGKILL);
                 },
                 1, 0, false},
        KillCase{"KilledAfterTheInnerOfTwoEnded",
                 [](PrefsStore& s) {
                     PrefsStore::Batch outer(&s);
                     {
                         // Ending the inner batch must not commit while the outer one is open, so
                         // the kill still drops all three writes.
                         PrefsStore::Batch inner(&s);
                         ThreeWrites(s);
                     }
                     ::raise(SIGKILL);
                 },
                 1, 0, false},
        KillCase{"KilledInsideAfterEraseAll",
                 [](PrefsStore& s) {
                     // The erase belongs to the batch as well: Motor and Sedan must come back as 1
                     // and 0.
                     PrefsStore::Batch batch(&s);
                     s.DeleteAll();
                     s.SetInt("LevelValue", 4);
                     ::raise(SIGKILL);
                 },
                 1, 0, false},
        KillCase{"KilledAfterItEnded",
                 [](PrefsStore& s) {
                     // Both batches end when the body returns, inner first, and only then does
                     // RunAndKill raise the signal.
                     PrefsStore::Batch outer(&s);
                     PrefsStore::Batch inner(&s);
                     ThreeWrites(s);
                 },
                 2, 1, true},
        KillCase{"KilledAfterASecondBatchUndidTheFirst",
                 [](PrefsStore& s) {
                     { PrefsStore::Batch batch(&s); ThreeWrites(s); }
                     // The first batch left Motor 2, Sedan 1 and a LevelValue. This one sets Motor
                     // to 9 and deletes LevelValue, so Sedan 1 is what remains of the first.
                     PrefsStore::Batch batch(&s);
                     s.DeleteKey("LevelValue");
                     s.SetInt("Motor", 9);
                 },
                 9, 1, false}),
    [](const ::testing::TestParamInfo<KillCase>& c) { return std::string(c.param.name); });

TEST(PrefsBatch, WritesReadBackAtOnceAndANullStoreIsFine) {
    auto store = PrefsStore::InMemory();
    {
        PrefsStore::Batch batch(store.get());
        store->SetInt("Motor", 5);
        EXPECT_EQ(store->GetInt("Motor"), 5);
    }
    EXPECT_EQ(store->GetInt("Motor"), 5);
    // Both the constructor and the destructor have to cope with the null pointer.
    PrefsStore::Batch nothing(nullptr);
}

// The file vanishing mid-batch: the batch's end writes every value to a new file in one go.
TEST(PrefsBatch, FileRemovedBeforeTheBatchIsRecreatedWithEverything) {
    TempDir dir;
    const std::string path = dir.File("progress.db");
    std::ostringstream errors;
    {
        auto store = PrefsStore::Open(path, errors);
        store->SetInt("LevelValue", 3);
        // The store is still open here. On Linux, removing an open file only takes away its name,
        // so later writes could succeed and still be lost with it.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
        {
            PrefsStore::Batch batch(store.get());
            store->SetInt("Motor", 7);
            store->SetInt("Sedan", 1);
        }
        // Checked before the store closes, so it is the end of the batch that must have made the
        // file.
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    auto store = PrefsStore::Open(path, errors);
    // LevelValue was written before the removal and not in the batch, so the new file must also
    // get values that were saved earlier.
    EXPECT_EQ(store->GetInt("LevelValue"), 3);
    EXPECT_EQ(store->GetInt("Motor"), 7);
    EXPECT_EQ(store->GetInt("Sedan"), 1);
}

}  // namespace
}  // namespace engine
