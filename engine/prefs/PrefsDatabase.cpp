#include "engine/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

// Marks the file as ours, so another program's database at the path is not taken for a store.
constexpr std::int64_t ApplicationId = 0x53435250;   // "SCRP"
constexpr std::int64_t FormatVersion = 1;
// How long a write waits for another process holding the file (a second game instance).
// Unit: ms, range: >= 0.
constexpr int BusyTimeoutMs = 1000;

enum Kind : int { KindInt = 0, KindFloat = 1, KindString = 2 };

// Floats are kept as their IEEE-754 bits so every value, 0.0, -0.0 and NaN included, reads back
// bit-exactly (a REAL column would turn NaN into NULL).
constexpr const char* CreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"   // int, float bits, string
    "  value NOT NULL"
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1396920912;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(ApplicationId == 1396920912);

using Status = PrefsDatabase::Status;

std::string Message(sqlite3* db) { return sqlite3_errmsg(db); }

// Errors that mean the bytes at the path are not a usable store, as opposed to the store being
// out of reach for now (locked, out of memory, disk full).
bool MeansDamaged(int rc) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
        return true;
    case SQLITE_IOERR:
        return rc == SQLITE_IOERR_SHORT_READ;
    default:
        return false;
    }
}

// Runs a query expected to return one row and reads its first column.
int QueryInt(sqlite3* db, const char* sql, std::int64_t& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    out = sqlite3_column_int64(raw, 0);
    return SQLITE_OK;
}

int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    const auto* text = sqlite3_column_text(raw, 0);
    out.assign(text ? reinterpret_cast<const char*>(text) : "",
               static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
    return SQLITE_OK;
}

// Columns of the prefs table as (name, declared type, not null, primary key).
bool HasExpectedColumns(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')",
                           -1, &raw, nullptr) != SQLITE_OK)
        return false;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    struct Column {
        std::string_view name, type;
        int notNull, pk;
    };
    constexpr Column expected[] = {
        {"key", "TEXT", 1, 1}, {"kind", "INTEGER", 1, 0}, {"value", "", 1, 0}};
    std::size_t count = 0;
    while (sqlite3_step(raw) == SQLITE_ROW) {
        if (count == std::size(expected)) return false;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
        const Column& want = expected[count++];
        if (!name || want.name != name || want.type != (type ? type : "") ||
            sqlite3_column_int(raw, 2) != want.notNull || sqlite3_column_int(raw, 3) != want.pk)
            return false;
    }
    return count == std::size(expected);
}

// Reads every row; a row that our writes could not have produced marks the file as damaged.
int LoadRows(sqlite3* db, std::vector<PrefsDatabase::Row>& rows, std::string& badKey) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (sqlite3_column_type(raw, 0) != SQLITE_TEXT) {
            badKey = "(not text)";
            return SQLITE_CORRUPT;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
        const int valueType = sqlite3_column_type(raw, 2);
        const std::int64_t number = sqlite3_column_int64(raw, 2);
        bool valid = sqlite3_column_type(raw, 1) == SQLITE_INTEGER;
        PrefsStore::Value value;
        switch (valid ? sqlite3_column_int(raw, 1) : -1) {
        case KindInt:
            valid = valueType == SQLITE_INTEGER && number >= INT_MIN && number <= INT_MAX;
            value.emplace<int>(static_cast<int>(number));
            break;
        case KindFloat:
            valid = valueType == SQLITE_INTEGER && number >= 0 && number <= UINT32_MAX;
            value.emplace<float>(std::bit_cast<float>(static_cast<std::uint32_t>(number)));
            break;
        case KindString: {
            valid = valueType == SQLITE_TEXT;
            const auto* text = sqlite3_column_text(raw, 2);
            value.emplace<std::string>(text ? reinterpret_cast<const char*>(text) : "",
                                       static_cast<std::size_t>(sqlite3_column_bytes(raw, 2)));
            break;
        }
        default:
            valid = false;
        }
        if (!valid) {
            badKey = std::move(key);
            return SQLITE_CORRUPT;
        }
        rows.emplace_back(std::move(key), std::move(value));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Why the game could not write the store at `file` (and the files SQLite keeps beside it), or
// empty when it can.
std::string WhyNotWritable(const std::filesystem::path& file) {
    if (::access(file.c_str(), W_OK) != 0) return "the file is read-only: " + std::string(std::strerror(errno));
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "its folder is read-only: " + std::string(std::strerror(errno));
    return {};
}

// An SQLite header whose file format versions (bytes 18 and 19) are neither 1 (rollback
// journal) nor 2 (WAL): no SQLite we link can read it, and we never write it.
bool HasUnknownFileFormat(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char header[20] = {};
    if (!in.read(header, sizeof header)) return false;
    if (std::memcmp(header, "SQLite format 3", 16) != 0) return false;
    auto known = [](char v) { return v == 1 || v == 2; };
    return !known(header[18]) || !known(header[19]);
}

// A folder of its own in the temporary directory, removed with its contents.
class PrivateFolder {
public:
    PrivateFolder() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "scraprun-prefs-XXXXXX").string();
        if (!ec && ::mkdtemp(pattern.data())) _path = pattern;
    }
    ~PrivateFolder() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// An empty text must still bind as text: a null pointer would bind SQL NULL.
const char* TextPointer(std::string_view text) { return text.data() ? text.data() : ""; }

}  // namespace

void PrefsDatabase::DbClose::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void PrefsDatabase::StmtFinalize::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

PrefsDatabase::PrefsDatabase(PassKey, DbHandle db) : _db(std::move(db)) {}
PrefsDatabase::~PrefsDatabase() = default;

namespace {

// Reads a store the game cannot write from a private copy, so neither the file nor its WAL is
// touched; a WAL's committed writes are replayed into the copy only.
PrefsDatabase::OpenResult OpenCopy(const std::string& path, const std::string& whyReadOnly,
                                   PrefsDurability durability) {
    namespace fs = std::filesystem;
    PrefsDatabase::OpenResult result;
    PrivateFolder folder;
    if (folder.Path().empty()) {
        result.reason = whyReadOnly + "; and no private copy can be made to read it";
        return result;
    }
    const fs::path copy = folder.Path() / "progress.db";
    for (const char* suffix : {"", "-wal", "-journal"}) {
        const fs::path from = path + suffix;
        const fs::path to = copy.string() + suffix;
        std::error_code ec;
        if (*suffix && !fs::exists(from, ec)) continue;
        fs::copy_file(from, to, ec);
        if (!ec) fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, ec);
        if (ec) {
            result.reason = whyReadOnly + "; and it cannot be copied to read it: " + ec.message();
            return result;
        }
    }
    if (std::string why = WhyNotWritable(copy); !why.empty()) {
        result.reason = whyReadOnly + "; and its private copy cannot be written either: " + why;
        return result;
    }
    result = PrefsDatabase::Open(copy.string(), durability);
    result.db.reset();   // closed before the copy goes
    if (result.status == PrefsDatabase::Status::Ok) {
        result.status = PrefsDatabase::Status::ReadOnly;
        result.reason = whyReadOnly;
    } else if (result.status == PrefsDatabase::Status::Unavailable) {
        result.reason = whyReadOnly + "; and its copy cannot be read: " + result.reason;
    }
    return result;
}

}  // namespace

PrefsDatabase::OpenResult PrefsDatabase::Open(const std::string& path,
                                              PrefsDurability durability) {
    namespace fs = std::filesystem;
    OpenResult result;
    if (path.empty()) {
        result.reason = "no file name given";
        return result;
    }
    std::error_code ec;
    const fs::path file(path);
    const fs::file_status fileStatus = fs::status(file, ec);
    const bool existed = fs::exists(fileStatus);
    if (existed && !fs::is_regular_file(fileStatus)) {
        result.reason = "it is not a regular file";
        return result;
    }
    if (existed && ::access(path.c_str(), R_OK) != 0) {
        result.reason = "it cannot be read: " + std::string(std::strerror(errno));
        return result;
    }
    if (existed && HasUnknownFileFormat(path)) {
        // SQLite only calls this "unsupported", an error like running out of memory.
        result.status = Status::Damaged;
        result.reason = "unknown SQLite file format version";
        return result;
    }
    if (existed) {
        if (std::string why = WhyNotWritable(file); !why.empty()) return OpenCopy(path, why, durability);
    }
    if (!existed && file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            result.reason = "cannot create its folder: " + ec.message();
            return result;
        }
    }

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    DbHandle db(raw);   // set even when the open fails, and must be closed then too
    auto fail = [&](int code, std::string reason) {
        result.status = MeansDamaged(code) && existed ? Status::Damaged : Status::Unavailable;
        result.reason = std::move(reason);
        if (db && (sqlite3_extended_errcode(db.get()) & 0xff) == SQLITE_BUSY)
            result.reason = "another running copy of the game has it open";
        return std::move(result);
    };
    if (rc != SQLITE_OK) return fail(rc, db ? Message(db.get()) : "out of memory");
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, BusyTimeoutMs);
    // The game is the file's only user while it runs: holding the lock saves the lock calls of
    // every write, keeps the WAL index in memory, and keeps a second instance from writing over
    // this one's progress (it gets a store in memory instead). Set before the first read, so
    // the WAL index never goes to a shared-memory file.
    if (sqlite3_exec(raw, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        return fail(SQLITE_OK, Message(raw));
    // Until the file passes the checks, closing must not checkpoint a leftover WAL into it: a
    // damaged file is set aside exactly as found.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(raw, "main") == 1) {
        db.reset();
        if (existed) return OpenCopy(path, "it cannot be written", durability);
        result.reason = "it cannot be written";
        return result;
    }

    std::string check;
    if ((rc = QueryText(raw, "PRAGMA quick_check(1)", check)) != SQLITE_OK)
        return fail(rc, Message(raw));
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');   // the message stays one line
        return fail(SQLITE_CORRUPT, "integrity check failed: " + check);
    }

    std::int64_t appId = 0, version = 0, tables = 0;
    if ((rc = QueryInt(raw, "PRAGMA application_id", appId)) != SQLITE_OK ||
        (rc = QueryInt(raw, "PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = QueryInt(raw, "SELECT count(*) FROM sqlite_schema", tables)) != SQLITE_OK)
        return fail(rc, Message(raw));
    const bool fresh = appId == 0 && version == 0 && tables == 0;
    if (!fresh) {
        if (appId != ApplicationId) return fail(SQLITE_NOTADB, "it is not a Scrap Run store");
        if (version != FormatVersion)
            return fail(SQLITE_NOTADB, "unknown store format version " + std::to_string(version));
        if (!HasExpectedColumns(raw)) return fail(SQLITE_CORRUPT, "its table is not as expected");
        std::string badKey;
        if ((rc = LoadRows(raw, result.rows, badKey)) != SQLITE_OK)
            return fail(rc, badKey.empty() ? Message(raw)
                                           : "malformed value under key '" + badKey + "'");
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // One transaction per write, appended to the WAL. NORMAL leaves the fsync to checkpoints:
    // a commit is in the OS before returning, which no process crash can undo.
    std::string mode;
    if ((rc = QueryText(raw, "PRAGMA journal_mode = WAL", mode)) != SQLITE_OK)
        return fail(SQLITE_OK, Message(raw));
    const char* sync = durability == PrefsDurability::PowerLoss ? "PRAGMA synchronous = FULL"
                                                                : "PRAGMA synchronous = NORMAL";
    if (sqlite3_exec(raw, sync, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(SQLITE_OK, Message(raw));
    if (fresh && sqlite3_exec(raw, CreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::string reason = "cannot create the store: " + Message(raw);
        sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
        return fail(SQLITE_OK, std::move(reason));
    }

    // Take the write lock now rather than at the first write, so a second instance fails at
    // its open instead of stalling on every write.
    if (sqlite3_exec(raw, "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(SQLITE_OK, Message(raw));

    auto database = std::make_unique<PrefsDatabase>(PassKey{}, std::move(db));
    if (!database->Prepare()) return fail(SQLITE_OK, database->LastError());
    result.status = Status::Ok;
    result.db = std::move(database);
    return result;
}

bool PrefsDatabase::Prepare() {
    auto prepare = [this](const char* sql, StmtHandle& out) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw,
                                          nullptr);
        out.reset(raw);
        return rc == SQLITE_OK;
    };
    if (prepare("INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                _put) &&
        prepare("DELETE FROM prefs WHERE key = ?1", _erase) &&
        prepare("DELETE FROM prefs", _eraseAll))
        return true;
    return Fail();
}

bool PrefsDatabase::Fail() {
    _lastError = Message(_db.get());
    return false;
}

bool PrefsDatabase::Run(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) Fail();
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
}

bool PrefsDatabase::Exec(const char* sql) {
    return sqlite3_exec(_db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK || Fail();
}

bool PrefsDatabase::Put(std::string_view key, const PrefsStore::Value& value) {
    const auto* s = std::get_if<std::string>(&value);
    if (key.size() > INT_MAX || (s && s->size() > INT_MAX)) {
        _lastError = "key or value too long";
        return false;
    }
    sqlite3_stmt* stmt = _put.get();
    // Bound as static: the views outlive the step, and nothing is copied.
    sqlite3_bind_text(stmt, 1, TextPointer(key), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(stmt, 2, KindInt);
        sqlite3_bind_int64(stmt, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(stmt, 2, KindFloat);
        sqlite3_bind_int64(stmt, 3, std::bit_cast<std::uint32_t>(*f));
    } else {
        sqlite3_bind_int(stmt, 2, KindString);
        sqlite3_bind_text(stmt, 3, s->c_str(), static_cast<int>(s->size()), SQLITE_STATIC);
    }
    return Run(stmt);
}

bool PrefsDatabase::Erase(std::string_view key) {
    if (key.size() > INT_MAX) return true;   // could never have been stored
    sqlite3_stmt* stmt = _erase.get();
    sqlite3_bind_text(stmt, 1, TextPointer(key), static_cast<int>(key.size()), SQLITE_STATIC);
    return Run(stmt);
}

bool PrefsDatabase::EraseAll() { return Run(_eraseAll.get()); }

bool PrefsDatabase::ReplaceAll(const std::vector<RowView>& rows) {
    if (!Exec("BEGIN IMMEDIATE")) return false;
    bool ok = Run(_eraseAll.get());
    for (std::size_t i = 0; ok && i < rows.size(); ++i) ok = Put(rows[i].first, *rows[i].second);
    if (ok && Exec("COMMIT")) return true;
    const std::string reason = _lastError;
    if (!sqlite3_get_autocommit(_db.get())) Exec("ROLLBACK");
    _lastError = reason;
    return false;
}

bool PrefsDatabase::Begin() { return Exec("BEGIN IMMEDIATE"); }

bool PrefsDatabase::CommitTransaction() { return Exec("COMMIT"); }

void PrefsDatabase::Rollback() {
    if (!sqlite3_get_autocommit(_db.get())) sqlite3_exec(_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

bool PrefsDatabase::Checkpoint() {
    return sqlite3_wal_checkpoint_v2(_db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                     nullptr) == SQLITE_OK ||
           Fail();
}

bool PrefsDatabase::FileMoved() const {
    int moved = 0;
    if (sqlite3_file_control(_db.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
        return false;
    return moved != 0;
}

}  // namespace engine
