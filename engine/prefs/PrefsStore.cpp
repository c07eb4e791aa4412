#include "engine/prefs/PrefsStore.h"

#include "engine/prefs/DamagedFile.h"
#include "engine/prefs/PrefsDatabase.h"

#include <bit>
#include <cstdint>
#include <iostream>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr const char* MemoryOnly = "; running in memory only, progress will not be saved";

// Opens the store at `path`, setting a damaged file aside first. Null when nothing usable could
// be opened; every problem has been reported on `errors` by then.
PrefsDatabase::OpenResult OpenOrSetAside(const std::string& path, PrefsDurability durability,
                                         std::ostream& errors) {
    PrefsDatabase::OpenResult result = PrefsDatabase::Open(path, durability);
    if (result.status == PrefsDatabase::Status::Damaged) {
        const SetAsideResult aside = SetDamagedFileAside(path);
        if (!aside.ok) {
            errors << "prefs: store '" << path << "' is damaged (" << result.reason
                   << ") and could not be moved to '" << aside.asidePath << "': " << aside.error
                   << "; left it as it is" << MemoryOnly << '\n';
            result.status = PrefsDatabase::Status::Unavailable;
            return result;
        }
        errors << "prefs: store '" << path << "' is damaged (" << result.reason
               << "); moved it to '" << aside.asidePath << "' and started a fresh store\n";
        result = PrefsDatabase::Open(path, durability);
    }
    if (result.status == PrefsDatabase::Status::ReadOnly)
        errors << "prefs: store '" << path << "' cannot be written (" << result.reason
               << "); showing its progress, changes are kept only while the game runs\n";
    else if (result.status != PrefsDatabase::Status::Ok)
        errors << "prefs: cannot open store '" << path << "' (" << result.reason << ")"
               << MemoryOnly << '\n';
    return result;
}

// A value of another kind never counts as the same: setting int 1 over a stored float 1.0 is a
// change and gets written.
bool SameValue(const PrefsStore::Value& stored, int value) {
    const int* i = std::get_if<int>(&stored);
    return i && *i == value;
}
bool SameValue(const PrefsStore::Value& stored, float value) {
    // Bitwise, so 0.0 replaces -0.0 and a NaN payload is kept as given.
    const float* f = std::get_if<float>(&stored);
    return f && std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(value);
}
bool SameValue(const PrefsStore::Value& stored, std::string_view value) {
    const std::string* s = std::get_if<std::string>(&stored);
    return s && *s == value;
}

}  // namespace

PrefsStore::PrefsStore(PassKey, std::ostream& errors) : _errors(&errors) {}
PrefsStore::~PrefsStore() {
    // A batch still open when the store goes keeps its writes, as memory does.
    if (_batchDepth > 0) {
        _batchDepth = 1;
        EndBatch();
    }
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& path, std::ostream& errors) {
    return Open(path, errors, PrefsOptions{});
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& path, std::ostream& errors,
                                             const PrefsOptions& options) {
    auto store = std::make_unique<PrefsStore>(PassKey{}, errors);
    store->_durability = options.durability;
    PrefsDatabase::OpenResult opened = OpenOrSetAside(path, options.durability, errors);
    if (opened.status == PrefsDatabase::Status::ReadOnly) store->_readOnly = true;
    else if (opened.status != PrefsDatabase::Status::Ok) return store;
    store->_db = std::move(opened.db);
    store->_path = path;
    store->_values.reserve(opened.rows.size());
    for (auto& [key, value] : opened.rows) store->_values.emplace(std::move(key), std::move(value));
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
    // The stream is only a placeholder: Commit returns on a null _db before it could report
    // anything.
    return std::make_unique<PrefsStore>(PassKey{}, std::cerr);
}

const PrefsStore::Value* PrefsStore::Find(std::string_view key) const {
    const auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

// Ignores the kind, so this can be true for a key whose GetInt still returns the default.
bool PrefsStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* value = Find(key);
    const int* i = value ? std::get_if<int>(value) : nullptr;
    return i ? *i : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    const float* f = value ? std::get_if<float>(value) : nullptr;
    return f ? *f : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    const std::string* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : std::string(defaultValue);
}

// T names the stored kind explicitly, since Arg may differ from it: SetString passes a string_view
// that is stored as std::string.
template <typename T, typename Arg>
void PrefsStore::Set(std::string_view key, Arg&& value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        it = _values.emplace(std::string(key), Value(std::in_place_type<T>, value)).first;
    } else {
        // Sliders and toggles may set the same value every frame: that costs no disk write.
        if (SameValue(it->second, value)) return;
        it->second.template emplace<T>(std::forward<Arg>(value));
    }
    // The map must hold the change before Commit runs: when Commit rewrites the whole file it
    // skips this lambda and takes the value from the map.
    const Value& stored = it->second;
    Commit([&](PrefsDatabase& db) { return db.Put(key, stored); });
}

void PrefsStore::SetInt(std::string_view key, int value) { Set<int>(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) { Set<float>(key, value); }
void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Set<std::string>(key, value);
}

void PrefsStore::DeleteKey(std::string_view key) {
    const auto it = _values.find(key);
    // An absent key returns before Commit, so it does not retry an earlier failed write either.
    if (it == _values.end()) return;
    _values.erase(it);
    Commit([&](PrefsDatabase& db) { return db.Erase(key); });
}

void PrefsStore::DeleteAll() {
    _values.clear();
    Commit([](PrefsDatabase& db) { return db.EraseAll(); });
}

void PrefsStore::Checkpoint() {
    // A file that lags behind memory is brought up to date by the next write instead.
    if (_db && !_fileBehind && _batchDepth == 0 && _db->Checkpoint() && _onCommitted) _onCommitted();
}

void PrefsStore::BeginBatch() {
    if (_batchDepth++ > 0 || !_db) return;
    _batchFailure.clear();
    // A file that lags behind or was moved is rewritten whole when the batch ends instead.
    if (_fileBehind || _db->FileMoved()) return;
    _batchOpen = _db->Begin();
    if (!_batchOpen) _batchFailure = _db->LastError();
}

void PrefsStore::EndBatch() {
    if (_batchDepth == 0 || --_batchDepth > 0 || !_db) return;
    const bool wasOpen = std::exchange(_batchOpen, false);
    if (wasOpen && _batchFailure.empty()) {
        if (_db->CommitTransaction()) {
            if (_onCommitted) _onCommitted();
            return;
        }
        _batchFailure = _db->LastError();
    }
    if (wasOpen) _db->Rollback();
    if (!_batchFailure.empty()) ReportFailure(_batchFailure);
    // Memory holds every write of the batch: bring the file in line with it in one transaction.
    Commit([](PrefsDatabase&) { return true; });
}

const std::string& PrefsStore::Path() const { return _path; }
// Stays true while writes are failing, because _db is kept for the retry.
bool PrefsStore::IsPersistent() const { return _db != nullptr; }

void PrefsStore::ReportFailure(const std::string& failure) {
    if (!_fileBehind)
        *_errors << "prefs: cannot save to '" << _path << "' (" << failure
                 << "); keeping changes in memory and retrying on the next change\n";
    _fileBehind = true;
}

template <typename Write>
void PrefsStore::Commit(Write&& write) {
    if (!_db) return;
    if (_batchDepth > 0) {
        // Joins the batch's transaction; a batch that is catching up writes all at its end.
        if (_batchOpen && _batchFailure.empty() && !write(*_db)) _batchFailure = _db->LastError();
        return;
    }
    std::string failure;
    bool recreated = false;
    if (_db->FileMoved()) {
        // Writes would go to a file no one can find again: start a new one at the path.
        failure = RecoverFile();
        recreated = failure.empty();
    } else if (_fileBehind) {
        // An earlier write failed, so this one alone would leave the file inconsistent.
        if (!_db->ReplaceAll(Snapshot())) failure = _db->LastError();
    } else if (!write(*_db)) {
        failure = _db->LastError();
    }
    if (!failure.empty()) {
        ReportFailure(failure);
        return;
    }
    if (_fileBehind)
        *_errors << "prefs: saving to '" << _path << "' works again; every value is saved\n";
    else if (recreated)
        *_errors << "prefs: store '" << _path
                 << "' was removed while running; wrote every value to a new file there\n";
    _fileBehind = false;
    if (_onCommitted) _onCommitted();
}

// The rows borrow keys and values from _values, so they must be used before the map changes again.
std::vector<PrefsDatabase::RowView> PrefsStore::Snapshot() const {
    std::vector<PrefsDatabase::RowView> rows;
    rows.reserve(_values.size());
    for (const auto& [key, value] : _values) rows.emplace_back(key, &value);
    return rows;
}

std::string PrefsStore::RecoverFile() {
    PrefsDatabase::OpenResult opened = PrefsDatabase::Open(_path, _durability);
    // A damaged file that took the store's place is left as it is: it is never overwritten.
    if (opened.status == PrefsDatabase::Status::Damaged)
        return "another file took its place: " + opened.reason;
    if (opened.status != PrefsDatabase::Status::Ok) return opened.reason;
    // This run's values win over whatever the new file holds.
    if (!opened.db->ReplaceAll(Snapshot())) return opened.db->LastError();
    // Replaced only after the full write succeeded. Until then the old handle stays, so the next
    // change sees the moved file again and retries.
    _db = std::move(opened.db);
    return {};
}

}  // namespace engine
