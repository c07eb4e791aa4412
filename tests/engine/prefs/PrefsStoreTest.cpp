/*
 * Exercises a typed key-value store of preferences, first in memory and then backed by a file,
 * through overwriting, deleting, reopening, checkpointing, failed writes and a second open. Edge
 * values go in through Store and are checked by ExpectHolds, which asks for each one as all three
 * kinds. The file tests share a fixture that gives each test a folder, path and error stream of
 * its own. They close a store by ending its scope or statement before opening the path again,
 * because an open while another store holds the file falls back to memory. Two scoped guards
 * change process-wide state and put it back.
 */
#include "engine/prefs/PrefsStore.h"

#include "tests/engine/prefs/TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace engine {
namespace {

using test::TempDir;

struct Case {
    std::string key;
    std::variant<int, float, std::string> value;
};

// Plain float comparison is wrong at both ends here: -0.0f == 0.0f would hide a lost sign, and a
// NaN never equals itself, so a correct round trip would fail.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Values at the edges of what each kind holds; floats compared by bits.
std::vector<Case> EdgeValues() {
    // The keys are all different, so the whole list can live in one store at once. Strings with an
    // embedded NUL pass their length, since construction from a bare literal would stop at the NUL
    // and turn "a\0b" into "a".
    return {
        {"IntZero", 0},
        {"IntMax", INT_MAX},
        {"IntMin", INT_MIN},
        {"FloatZero", 0.0f},
        {"FloatNegZero", -0.0f},
        {"FloatQuarter", 0.25f},
        {"FloatDenormal", std::numeric_limits<float>::denorm_min()},
        {"FloatInf", -std::numeric_limits<float>::infinity()},
        {"FloatNaN", std::bit_cast<float>(std::uint32_t{0x7fc01234})},
        {"StringEmpty", std::string()},
        {"StringName", std::string("KnightRider")},
        {"StringNul", std::string("a\0b", 3)},
        {"StringNotUtf8", std::string("\xff\xfe\x80", 3)},
        {"StringLong", std::string(100000, 'x')},
        {"", 7},                         // the empty key is a key like any other
        {std::string("k\0ey", 4), 8},
    };
}

// get_if yields null unless the variant holds that type, so exactly one setter runs. A type added
// to Case needs its own branch here, or std::get throws bad_variant_access.
void Store(PrefsStore& store, const Case& c) {
    if (const int* i = std::get_if<int>(&c.value)) store.SetInt(c.key, *i);
    else if (const float* f = std::get_if<float>(&c.value)) store.SetFloat(c.key, *f);
    else store.SetString(c.key, std::get<std::string>(c.value));
}

// The stored kind reads back exactly; the other kinds read as the caller's default.
void ExpectHolds(const PrefsStore& store, const Case& c) {
    // Failures in a helper are reported at the helper's own lines, so the trace says which case
    // was being checked.
    SCOPED_TRACE("key '" + c.key + "'");
    EXPECT_TRUE(store.HasKey(c.key));
    const bool isInt = std::holds_alternative<int>(c.value);
    const bool isFloat = std::holds_alternative<float>(c.value);
    // The defaults -99, -9.5f and "dflt" must stay out of the test values, or a default could pass
    // for a stored value. For {"IntZero", 0} the three getters give 0, -9.5f and "dflt".
    EXPECT_EQ(store.GetInt(c.key, -99), isInt ? std::get<int>(c.value) : -99);
    EXPECT_EQ(Bits(store.GetFloat(c.key, -9.5f)), Bits(isFloat ? std::get<float>(c.value) : -9.5f));
    EXPECT_EQ(store.GetString(c.key, "dflt"),
              isInt || isFloat ? std::string("dflt") : std::get<std::string>(c.value));
}

// Members are built in declaration order, so _dir must come before _path, which is made from it.
// _errors must outlive every store opened on it, because stores also report failures of later
// writes there.
class PrefsFileTest : public ::testing::Test {
protected:
    // A silent fallback to memory would make the persistence tests meaningless, so it counts as a
    // failure here, with the store's own message attached.
    std::unique_ptr<PrefsStore> OpenStore() {
        auto store = PrefsStore::Open(_path, _errors);
        EXPECT_TRUE(store->IsPersistent()) << _errors.str();
        return store;
    }

    TempDir _dir;
    std::string _path = _dir.File("progress.db");
    std::ostringstream _errors;
};

TEST(PrefsStore, MissingKeysReadAsDefaults) {
    auto store = PrefsStore::InMemory();
    EXPECT_FALSE(store->HasKey("MusicSound"));
    // Without a second argument the getters fall back to 0, 0.0f and the empty string.
    EXPECT_EQ(store->GetInt("LevelValue"), 0);
    EXPECT_EQ(store->GetInt("LevelValue", 1), 1);
    EXPECT_EQ(store->GetFloat("MusicSound"), 0.0f);
    EXPECT_EQ(store->GetFloat("MusicSound", 0.25f), 0.25f);
    EXPECT_EQ(store->GetString("CameraType"), "");
    EXPECT_EQ(store->GetString("CameraType", "Tps"), "Tps");
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->Path(), "");
}

TEST(PrefsStore, InMemoryHoldsEveryKindExactly) {
    auto store = PrefsStore::InMemory();
    // Everything is written before anything is read, so a key that overwrote another one would
    // show.
    for (const Case& c : EdgeValues()) Store(*store, c);
    for (const Case& c : EdgeValues()) ExpectHolds(*store, c);
}

TEST_F(PrefsFileTest, EveryKindSurvivesReopenExactly) {
    {
        auto store = OpenStore();
        EXPECT_EQ(store->Path(), _path);
        for (const Case& c : EdgeValues()) Store(*store, c);
    }
    // The first store was destroyed at the end of its block, so these values can only come from
    // the file.
    auto reopened = OpenStore();
    for (const Case& c : EdgeValues()) ExpectHolds(*reopened, c);
    EXPECT_EQ(_errors.str(), "");
}

// A volume slider at 0 is silence: it must not read back as the 0.25 fallback.
TEST_F(PrefsFileTest, ZeroFloatIsStoredNotAbsent) {
    // The temporary store dies at the end of this statement, which closes the file before the next
    // open.
    OpenStore()->SetFloat("MusicSound", 0.0f);
    auto store = OpenStore();
    EXPECT_TRUE(store->HasKey("MusicSound"));
    EXPECT_EQ(store->GetFloat("MusicSound", 0.25f), 0.0f);
    EXPECT_FALSE(store->HasKey("SFXSound"));
    EXPECT_EQ(store->GetFloat("SFXSound", 0.25f), 0.25f);
}

TEST_F(PrefsFileTest, OverwriteWithAnotherKindReplacesTheValue) {
    {
        auto store = OpenStore();
        store->SetInt("Setting", 5);
        store->SetString("Setting", "Left");
        // A key holds one value of one kind: once "Left" is stored, the 5 is gone and an int read
        // gives the default.
        EXPECT_EQ(store->GetInt("Setting", -1), -1);
        store->SetFloat("Other", 1.5f);
        store->SetInt("Other", 3);
        store->SetInt("Same", 4);
        store->SetInt("Same", 4);   // repeating a value changes nothing
    }
    auto store = OpenStore();
    // ExpectHolds also asks for the other kinds, so an old value left in the file beside the new
    // one would be caught.
    ExpectHolds(*store, {"Setting", std::string("Left")});
    ExpectHolds(*store, {"Other", 3});
    ExpectHolds(*store, {"Same", 4});
}

TEST_F(PrefsFileTest, DeletesPersist) {
    {
        auto store = OpenStore();
        for (const char* key : {"Brake", "Motor", "Sedan", "LevelValue"}) store->SetInt(key, 2);
        store->DeleteKey("Motor");
        // Deleting a key that was never set is allowed and reports nothing, as the empty error
        // stream at the end confirms.
        store->DeleteKey("NeverSet");
        EXPECT_FALSE(store->HasKey("Motor"));
    }
    {
        auto store = OpenStore();
        EXPECT_FALSE(store->HasKey("Motor"));
        EXPECT_EQ(store->GetInt("Brake"), 2);
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("Brake"));
    }
    {
        auto store = OpenStore();
        // Only a fresh open can show that DeleteAll reached the file and not just the copy in
        // memory.
        for (const char* key : {"Brake", "Motor", "Sedan", "LevelValue"})
            EXPECT_FALSE(store->HasKey(key));
        store->SetInt("LevelValue", 4);   // a store erased by the debug button is usable at once
    }
    EXPECT_EQ(OpenStore()->GetInt("LevelValue"), 4);
    EXPECT_EQ(_errors.str(), "");
}

TEST_F(PrefsFileTest, CheckpointEmptiesTheLogAndKeepsEveryValue) {
    {
        auto store = OpenStore();
        for (int i = 0; i < 50; ++i) store->SetInt("Brake", i);
        EXPECT_GT(std::filesystem::file_size(_path + "-wal"), 0u);
        store->Checkpoint();
        // The log must still exist but hold 0 bytes; file_size throws if the file is missing.
        EXPECT_EQ(std::filesystem::file_size(_path + "-wal"), 0u);
        // A write after the checkpoint starts the log again and must survive the reopen alongside
        // the last value of the loop, 49.
        store->SetInt("Motor", 7);
    }
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("Brake"), 49);
    EXPECT_EQ(store->GetInt("Motor"), 7);
}

// The file size limit stands in for a full disk: writes to the WAL fail with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process. It has to be ignored before the limit drops, so
        // that an oversized write returns an error instead.
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &_old);
        rlimit limit = _old;
        // Only the soft limit is lowered. An unprivileged process cannot raise its hard limit
        // again, so the destructor could not undo a change to that.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse order, so the low limit is never in force while the signal could end the
    // process.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _old{};
    void (*_oldHandler)(int) = nullptr;
};

// Counts newline characters, so a message counts only once its line is ended.
std::size_t LineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(PrefsFileTest, WriteFailureKeepsValuesAndCatchesUpLater) {
    {
        auto store = OpenStore();
        store->SetInt("Brake", 1);
        store->SetString("CameraType", "Right");
        {
            const auto walSize = std::filesystem::file_size(_path + "-wal");
            // With the limit at the log's present size, what is there stays readable but any write
            // past its end fails.
            FileSizeLimit full(walSize);
            store->SetInt("Brake", 2);
            store->SetInt("Motor", 3);
            store->DeleteKey("CameraType");
        }
        EXPECT_EQ(LineCount(_errors.str()), 1u) << _errors.str();   // reported once, not per write
        EXPECT_NE(_errors.str().find(_path), std::string::npos) << _errors.str();
        EXPECT_EQ(store->GetInt("Brake"), 2);   // memory keeps what the player did
        EXPECT_EQ(store->GetInt("Motor"), 3);
        EXPECT_TRUE(store->IsPersistent());

        store->SetInt("Turbo", 4);   // space again: everything missed is written now
        // One line for the failure and one more when writing works again make two.
        EXPECT_EQ(LineCount(_errors.str()), 2u) << _errors.str();
    }
    // The reopened file must hold the two writes and the deletion that failed earlier, not only
    // the write that succeeded.
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("Brake"), 2);
    EXPECT_EQ(store->GetInt("Motor"), 3);
    EXPECT_EQ(store->GetInt("Turbo"), 4);
    EXPECT_FALSE(store->HasKey("CameraType"));
}

TEST_F(PrefsFileTest, RemovedFileIsRecreatedWithEveryValue) {
    {
        auto store = OpenStore();
        store->SetInt("LevelValue", 3);
        store->SetFloat("MusicSound", 0.5f);
        // On POSIX an open file can be unlinked and still be written to, so the store has to
        // notice the loss itself or later values would vanish with the nameless file.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(_path + suffix);
        store->SetInt("Sedan", 1);
        EXPECT_EQ(LineCount(_errors.str()), 1u) << _errors.str();
        EXPECT_TRUE(std::filesystem::exists(_path));
        // The second write after the removal finds the new file in place, so the count of messages
        // stays at one.
        store->SetInt("Pickup", 1);
        EXPECT_EQ(LineCount(_errors.str()), 1u) << _errors.str();
    }
    auto store = OpenStore();
    // These two were set before the removal, so they reach the new file only because the store
    // rewrites everything it holds.
    EXPECT_EQ(store->GetInt("LevelValue"), 3);
    EXPECT_EQ(store->GetFloat("MusicSound"), 0.5f);
    EXPECT_EQ(store->GetInt("Sedan"), 1);
    EXPECT_EQ(store->GetInt("Pickup"), 1);
}

// A second copy of the game must not write over the first one's progress.
TEST_F(PrefsFileTest, SecondOpenWhileInUseRunsInMemory) {
    auto first = OpenStore();
    first->SetInt("LevelValue", 3);
    // A stream of its own keeps the second store's message apart, so _errors can be checked as
    // empty for the first.
    std::ostringstream secondErrors;
    auto second = PrefsStore::Open(_path, secondErrors);
    EXPECT_FALSE(second->IsPersistent());
    EXPECT_EQ(LineCount(secondErrors.str()), 1u) << secondErrors.str();
    EXPECT_NE(secondErrors.str().find(_path), std::string::npos) << secondErrors.str();
    second->SetInt("LevelValue", 1);
    first->SetInt("Sedan", 1);
    // The second store closes while the first is still open; neither its write nor its closing may
    // change LevelValue from 3 to 1.
    second.reset();
    first.reset();
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("LevelValue"), 3);
    EXPECT_EQ(store->GetInt("Sedan"), 1);
    EXPECT_EQ(_errors.str(), "");
}

// Sets a variable for one scope, or unsets it when value is null. The name is kept as a pointer,
// so it must outlive the guard; string literals do.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied because the pointer from getenv may go stale once the
        // environment changes. An empty optional means the variable was not set, which differs
        // from set but empty.
        if (const char* old = std::getenv(name)) _old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old) setenv(_name, _old->c_str(), 1);
        else unsetenv(_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST(PrefsStore, DefaultPathHonoursOverrideElseUserDataFolder) {
    TempDir dir;
    {
        ScopedEnv prefs("SCRAPRUN_PREFS", "/somewhere/else.db");
        EXPECT_EQ(DefaultPrefsPath(), "/somewhere/else.db");
    }
    // The override has to be absent for the fallback to be reached, whatever the environment of
    // the test run holds.
    ScopedEnv prefs("SCRAPRUN_PREFS", nullptr);
    ScopedEnv data("XDG_DATA_HOME", dir.Path().c_str());
    const std::filesystem::path path = DefaultPrefsPath();
    EXPECT_EQ(path.filename(), "progress.db");
    // rfind with position 0 can match only at the start, so 0 means the path begins with the
    // folder and npos means it does not.
    EXPECT_EQ(path.string().rfind(dir.Path().string(), 0), 0u) << path;
    EXPECT_TRUE(std::filesystem::is_directory(path.parent_path())) << path;
}

}  // namespace
}  // namespace engine
