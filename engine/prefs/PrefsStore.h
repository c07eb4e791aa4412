#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class PrefsDatabase;

// How hard a write is pushed to disk before SetX returns.
enum class PrefsDurability {
    // synchronous=NORMAL in WAL mode: the commit is in the OS before returning, so a killed or
    // crashed game loses nothing; a power cut may lose the last writes (never corrupts).
    ProcessCrash,
    // synchronous=FULL: every commit is fsync'ed, so it also survives power loss. Costs an
    // fsync per write.
    PowerLoss,
};

struct PrefsOptions {
    PrefsDurability durability = PrefsDurability::ProcessCrash;
};

// The player's saved progress and settings: int, float and string values under string keys.
// Reads answer from memory; every write is committed to the file before it returns, except
// inside a Batch, whose writes are committed together when it ends. Main thread only: nothing
// is locked.
class PrefsStore {
    struct PassKey {};

public:
    // Opens (creating if needed) the store at `path`. A damaged file is renamed aside (e.g.
    // "<path>.damaged-<unix time>", never overwritten), one line naming both paths goes to
    // `errors`, and a fresh store is started at `path`. A file that is sound but cannot be
    // written (read-only file, folder or disk) is read and left alone: its values show, changes
    // stay in memory, and one line says so. If nothing usable can be opened the store runs in
    // memory only (one more line on `errors`) -- it never throws.
    // The open store holds the file locked: a second copy of the game opening it waits up to a
    // second, then runs in memory with a line on `errors`.
    // `errors` must outlive the store: write failures while running are reported there too.
    static std::unique_ptr<PrefsStore> Open(const std::string& path, std::ostream& errors);
    static std::unique_ptr<PrefsStore> Open(const std::string& path, std::ostream& errors,
                                            const PrefsOptions& options);
    static std::unique_ptr<PrefsStore> InMemory();   // no file; for tests

    PrefsStore(PassKey, std::ostream& errors);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    bool HasKey(std::string_view key) const;
    // Typed like a player-preferences store: a key holds one kind of value; reading it as
    // another kind gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);      // committed before returning
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Folds the write-ahead log into the main file (a few fsyncs, milliseconds). Writes do this
    // by themselves every ~1000 pages of log, which shows as a hitch mid-level; calling it at
    // scene loads keeps that from happening during play.
    void Checkpoint();
    const std::string& Path() const;                  // empty when in memory
    bool IsPersistent() const;   // writes reach a file
    bool IsReadOnly() const { return _readOnly; }     // values came from a file it cannot write
    // Called after each write, batch or checkpoint reaches the file: the browser build copies
    // the file to the browser's storage then.
    void OnCommitted(std::function<void()> listener) { _onCommitted = std::move(listener); }

    // Writes made while a Batch lives are committed to the file as one transaction when the
    // outermost Batch ends: a crash or kill keeps either all of them or none. Reads see them at
    // once. Batches nest; a null store makes a Batch do nothing.
    class Batch {
    public:
        explicit Batch(PrefsStore* store) : _store(store) {
            if (_store) _store->BeginBatch();
        }
        ~Batch() {
            if (_store) _store->EndBatch();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PrefsStore* _store;
    };
    // What Batch calls; every BeginBatch needs its EndBatch.
    void BeginBatch();
    void EndBatch();

    // One stored value; exposed for the file backend.
    using Value = std::variant<int, float, std::string>;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    template <typename T, typename Arg>
    void Set(std::string_view key, Arg&& value);
    const Value* Find(std::string_view key) const;
    // Runs a write against the file; on failure keeps going in memory and tries to bring the
    // file back in line with memory on the next write.
    template <typename Write>
    void Commit(Write&& write);
    // Opens a new file at the path with every value in memory; empty on success, else why not.
    std::string RecoverFile();
    void ReportFailure(const std::string& failure);
    std::vector<std::pair<std::string_view, const Value*>> Snapshot() const;

    ValueMap _values;
    std::unique_ptr<PrefsDatabase> _db;   // null when in memory only
    std::string _path;                    // empty when in memory only
    std::ostream* _errors;
    PrefsDurability _durability = PrefsDurability::ProcessCrash;
    bool _fileBehind = false;   // a write failed: the file lacks changes that memory has
    bool _readOnly = false;
    int _batchDepth = 0;
    bool _batchOpen = false;     // the outermost batch's transaction is open on the file
    std::string _batchFailure;   // why a write of the open batch failed
    std::function<void()> _onCommitted;
};

// The default file: SDL_GetPrefPath("ScrapRun", "ScrapRun") + "progress.db", unless the
// environment variable SCRAPRUN_PREFS names another file. (The --prefs flag is handled by the app.)
std::string DefaultPrefsPath();

}  // namespace engine
