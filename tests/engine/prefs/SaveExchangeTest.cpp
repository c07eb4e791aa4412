/*
 * Checks which files CheckSaveFile accepts as a save to import. Good input comes from a real store
 * that is checkpointed and copied while open; bad input is plain bytes, databases made directly
 * through SQLite, or a good save that was cut or overwritten. An accepted file must also open in
 * PrefsStore with its values, and a refused one must give a reason and keep its bytes. Each case
 * works in its own temp directory.
 */
#include "engine/prefs/SaveExchange.h"

#include "engine/prefs/PrefsStore.h"
#include "tests/engine/prefs/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <sqlite3.h>
#include <sstream>
#include <string>

namespace engine {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// A save as the browser exports it: written through the store, its log folded into the file,
// and copied while the store is still open (the game keeps running during an export).
std::string ExportedSaveBytes(const TempDir& dir) {
    const std::string path = dir.File("live.db");
    std::ostringstream errors;
    auto store = PrefsStore::Open(path, errors);
    store->SetInt("Motor", 3);
    store->SetString("SteeringType", "Wheel");
    store->Checkpoint();
    // The bytes are read before `store` is destroyed, so Checkpoint alone must have brought both
    // values into the main file. Only this file is copied, so anything left in the log would be
    // lost.
    return ReadBytes(path);
}

// Runs `sql` on a database that SQLite creates at `path`. The ASSERTs return from this helper
// only, not from the test that called it.
void MakeSqliteFile(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST(SaveExchange, AnExportedSaveOpensOnTheDesktopWithItsValues) {
    TempDir dir;
    const std::string file = dir.File("scraprun-save.db");
    WriteBytes(file, ExportedSaveBytes(dir));

    const SaveCheck check = CheckSaveFile(file);
    EXPECT_TRUE(check.ok) << check.reason;
    std::ostringstream errors;
    auto store = PrefsStore::Open(file, errors);
    EXPECT_TRUE(store->IsPersistent()) << errors.str();
    EXPECT_EQ(store->GetInt("Motor"), 3);
    EXPECT_EQ(store->GetString("SteeringType"), "Wheel");
    EXPECT_EQ(errors.str(), "");
}

// Each case writes its own kind of bad file to the same name in a fresh directory, and one loop
// then applies the same checks to all of them.
TEST(SaveExchange, FilesThatAreNotSavesAreRefusedAndLeftAsTheyWere) {
    struct Case {
        const char* name;
        std::function<void(const TempDir&, const std::string&)> make;
    };
    const Case cases[] = {
        {"empty file", [](const TempDir&, const std::string& p) { WriteBytes(p, ""); }},
        {"text", [](const TempDir&, const std::string& p) { WriteBytes(p, std::string(5000, 'x')); }},
        // The game would take an empty database for a new store: as an import it loses everything.
        {"empty database", [](const TempDir&, const std::string& p) { MakeSqliteFile(p, "CREATE TABLE t (x); DROP TABLE t"); }},
        {"another program's database",
         [](const TempDir&, const std::string& p) { MakeSqliteFile(p, "CREATE TABLE prefs (key TEXT, value TEXT)"); }},
        {"a save cut short", [](const TempDir& d, const std::string& p) {
             const std::string bytes = ExportedSaveBytes(d);
             // The first half keeps the start of the file, so the file still begins like a proper
             // database but lacks its later pages.
             WriteBytes(p, bytes.substr(0, bytes.size() / 2));
         }},
        {"a save with a wrong page", [](const TempDir& d, const std::string& p) {
             std::string bytes = ExportedSaveBytes(d);
             // Overwrites 512 bytes from offset 4096, which leaves the file header and the length
             // as they were. With 4096-byte pages this is the start of the second page.
             for (size_t i = 4096; i < 4096 + 512 && i < bytes.size(); ++i) bytes[i] = '\x5a';
             WriteBytes(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.File("import.db");
        c.make(dir, file);
        const std::string before = ReadBytes(file);

        const SaveCheck check = CheckSaveFile(file);
        EXPECT_FALSE(check.ok);
        EXPECT_FALSE(check.reason.empty());
        EXPECT_EQ(ReadBytes(file), before);
        // SQLite names its side files after the database, as in "import.db-wal", so a count of one
        // shows that the check left none behind. The "live.db" that some cases create does not
        // match the prefix.
        EXPECT_EQ(test::FilesStartingWith(dir.Path(), "import.db").size(), 1u);
    }
}

TEST(SaveExchange, AMissingFileIsRefused) {
    TempDir dir;
    EXPECT_FALSE(CheckSaveFile(dir.File("none.db")).ok);
}

}  // namespace
}  // namespace engine
