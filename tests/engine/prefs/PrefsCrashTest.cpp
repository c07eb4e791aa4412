// Kills a writing process at random moments and checks that the store it leaves behind holds
// every write the writer had reported as done, intact.

#include "engine/prefs/PrefsStore.h"

#include "tests/engine/prefs/TempDir.h"
#include "tests/support/KilledChild.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>

namespace engine {
namespace {

// Every write is a function of its sequence number, so a value read back tells which write
// made it and whether it is whole.
constexpr int KeyCount = 40;
constexpr int RoundCount = 80;
// Upper bounds on reported writes before the kill; unit: writes, range: >= 1. Every eighth
// round runs long enough for the WAL to reach a checkpoint, so some kills land inside one.
constexpr int MaxWritesShortRound = 200;
constexpr int MaxWritesLongRound = 1500;

int KeyIndexOf(std::uint32_t seq) { return static_cast<int>((seq * 13u) % KeyCount); }
std::string KeyName(int index) { return "Key" + std::to_string(index); }
int KindOf(std::uint32_t seq) { return static_cast<int>(seq % 3); }   // 0 int, 1 float, 2 string
float FloatFor(std::uint32_t seq) { return static_cast<float>(seq) + 0.25f; }   // exact below 2^21

// Lengths up to a few pages, so some values span overflow pages and could tear.
std::string StringFor(std::uint32_t seq) {
    std::string s = "seq" + std::to_string(seq) + ";";
    const std::size_t length = s.size() + (seq * 7919u) % 9000u;
    while (s.size() < length) s.push_back(static_cast<char>('a' + (seq + s.size()) % 26));
    return s;
}

void Write(PrefsStore& store, std::uint32_t seq) {
    const std::string key = KeyName(KeyIndexOf(seq));
    switch (KindOf(seq)) {
    case 0: store.SetInt(key, static_cast<int>(seq)); break;
    case 1: store.SetFloat(key, FloatFor(seq)); break;
    default: store.SetString(key, StringFor(seq)); break;
    }
}

// The sequence number of the write that produced the key's value, or nothing if the value is
// not exactly what any write under this key stored.
std::optional<std::uint32_t> WhichWrite(const PrefsStore& store, int keyIndex) {
    const std::string key = KeyName(keyIndex);
    std::uint32_t seq = 0;
    int kind = 0;
    if (const std::string text = store.GetString(key, "-"); text != "-") {
        unsigned long parsed = 0;
        if (std::sscanf(text.c_str(), "seq%lu;", &parsed) != 1) return std::nullopt;
        seq = static_cast<std::uint32_t>(parsed);
        if (text != StringFor(seq)) return std::nullopt;
        kind = 2;
    } else if (const int i = store.GetInt(key, -1); i != -1) {
        seq = static_cast<std::uint32_t>(i);
        kind = 0;
    } else {
        const float f = store.GetFloat(key, -1.0f);
        seq = static_cast<std::uint32_t>(f);
        if (std::bit_cast<std::uint32_t>(f) != std::bit_cast<std::uint32_t>(FloatFor(seq)))
            return std::nullopt;
        kind = 1;
    }
    if (KeyIndexOf(seq) != keyIndex || KindOf(seq) != kind) return std::nullopt;
    return seq;
}

// Child: writes from `firstSeq` on, reporting each write on `reportFd` once SetX has returned.
[[noreturn]] void RunWriter(const std::string& path, std::uint32_t firstSeq, int reportFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);   // never outlive a test that died
    std::ostringstream errors;
    auto store = PrefsStore::Open(path, errors);
    if (!store->IsPersistent() || !errors.str().empty()) {
        std::cerr << "writer: " << errors.str();
        _exit(3);
    }
    for (std::uint32_t seq = firstSeq; seq < firstSeq + 1'000'000; ++seq) {
        Write(*store, seq);
        if (::write(reportFd, &seq, sizeof seq) != static_cast<ssize_t>(sizeof seq)) _exit(4);
    }
    _exit(0);
}

// Reads whole reports from the pipe; false at end of file.
class ReportReader {
public:
    explicit ReportReader(int fd) : _fd(fd) {}
    bool Next(std::uint32_t& seq) {
        while (_filled < sizeof seq) {
            const ssize_t n = ::read(_fd, _buffer + _filled, sizeof _buffer - _filled);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            _filled += static_cast<std::size_t>(n);
        }
        std::memcpy(&seq, _buffer, sizeof seq);
        std::memmove(_buffer, _buffer + sizeof seq, _filled - sizeof seq);
        _filled -= sizeof seq;
        return true;
    }

private:
    int _fd;
    char _buffer[4096];
    std::size_t _filled = 0;
};

TEST(PrefsCrash, KilledWriterLosesNoReportedWrite) {
    test::TempDir dir;
    const std::string path = dir.File("progress.db");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    // Per key, the newest write known to be committed: reported by a writer, or seen on disk.
    std::map<int, std::uint32_t> committed;
    std::uint32_t nextSeq = 0;
    int killedMidStream = 0;
    for (int round = 0; round < RoundCount; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ::test::KilledChild writer([&](int reportFd) { RunWriter(path, nextSeq, reportFd); });
        ASSERT_TRUE(writer.Started());

        // Some rounds kill while the writer is still opening the store, most mid-stream.
        ReportReader reports(writer.ReportFd());
        std::uint32_t seq = 0;
        std::optional<std::uint32_t> lastReported;
        if (round % 8 == 3) {
            ::usleep(static_cast<useconds_t>(random() % 3000));
        } else {
            const int limit = round % 8 == 7 ? MaxWritesLongRound : MaxWritesShortRound;
            const int target = 1 + static_cast<int>(random() % static_cast<unsigned>(limit));
            for (int n = 0; n < target && reports.Next(seq); ++n) {
                committed[KeyIndexOf(seq)] = seq;
                lastReported = seq;
            }
        }
        ASSERT_TRUE(writer.Kill()) << "writer ended on its own";
        while (reports.Next(seq)) {   // reports still in the pipe count as well
            committed[KeyIndexOf(seq)] = seq;
            lastReported = seq;
        }
        writer.Close();
        if (lastReported) ++killedMidStream;
        // At most one write can be committed but unreported: the writer's last.
        const std::uint32_t newestPossible = lastReported ? *lastReported + 1 : nextSeq;

        std::ostringstream errors;
        auto store = PrefsStore::Open(path, errors);
        ASSERT_TRUE(store->IsPersistent()) << errors.str();
        ASSERT_EQ(errors.str(), "");
        int unreported = 0;
        for (int key = 0; key < KeyCount; ++key) {
            const auto known = committed.find(key);
            if (!store->HasKey(KeyName(key))) {
                ASSERT_EQ(known, committed.end())
                    << KeyName(key) << " lost write " << known->second;
                continue;
            }
            const std::optional<std::uint32_t> found = WhichWrite(*store, key);
            ASSERT_TRUE(found) << KeyName(key) << " holds a torn or foreign value";
            ASSERT_LE(*found, newestPossible) << KeyName(key) << " holds a write never made";
            if (known != committed.end()) {
                ASSERT_GE(*found, known->second) << KeyName(key) << " went back to an older write";
            }
            if (known == committed.end() || *found != known->second) ++unreported;
            committed[key] = *found;
            nextSeq = std::max(nextSeq, *found + 1);
        }
        ASSERT_LE(unreported, 1);
        if (lastReported) nextSeq = std::max(nextSeq, *lastReported + 2);
    }
    EXPECT_TRUE(test::FilesStartingWith(dir.Path(), "progress.db.damaged").empty());
    // The kills must have hit running writers, or the test proved nothing.
    EXPECT_GT(killedMidStream, RoundCount / 2);
}

}  // namespace
}  // namespace engine
