#pragma once

// Private to engine/prefs: the SQLite file behind PrefsStore.

#include "engine/prefs/PrefsStore.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsDatabase {
    struct PassKey {};

public:
    using Row = std::pair<std::string, PrefsStore::Value>;
    using RowView = std::pair<std::string_view, const PrefsStore::Value*>;

    enum class Status {
        Ok,
        Damaged,       // the file is there but is not a readable store of ours: set it aside
        Unavailable,   // nothing at the path can be opened (missing folder, locked, ...)
        ReadOnly,      // a sound store that cannot be written: rows read, no database kept
    };
    struct OpenResult {
        Status status = Status::Unavailable;
        std::unique_ptr<PrefsDatabase> db;
        std::vector<Row> rows;   // the stored values, when Ok or ReadOnly
        std::string reason;      // why not Ok, for the player-facing message
    };

    // Opens or creates the store at `path`. Never writes to a file it then calls damaged, nor
    // to one it cannot write: that one is read through a private copy.
    static OpenResult Open(const std::string& path, PrefsDurability durability);

    struct DbClose {
        void operator()(sqlite3* db) const;
    };
    using DbHandle = std::unique_ptr<sqlite3, DbClose>;
    PrefsDatabase(PassKey, DbHandle db);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Each is one committed transaction; false on failure, with LastError() saying why.
    bool Put(std::string_view key, const PrefsStore::Value& value);
    bool Erase(std::string_view key);
    bool EraseAll();
    bool ReplaceAll(const std::vector<RowView>& rows);
    // A transaction around several of the writes above, which then commit with it.
    bool Begin();
    bool CommitTransaction();
    void Rollback();   // nothing when no transaction is open
    // Copies the WAL into the main file and empties it.
    bool Checkpoint();

    // True when the file at the path is no longer the one open (deleted or replaced), so
    // writes would go nowhere.
    bool FileMoved() const;
    const std::string& LastError() const { return _lastError; }

private:
    struct StmtFinalize {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

    bool Prepare();
    bool Run(sqlite3_stmt* stmt);   // steps a bound statement to completion and resets it
    bool Exec(const char* sql);
    bool Fail();

    // Declared first so it is closed after the statements are finalized.
    DbHandle _db;
    StmtHandle _put;
    StmtHandle _erase;
    StmtHandle _eraseAll;
    std::string _lastError;
};

}  // namespace engine
