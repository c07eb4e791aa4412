// Save store latency: reads from memory, durable writes at both synchronous levels.
// Each sample is one call; counters give mean and p99 per call. The store file goes in $TMPDIR
// (or /tmp): point it at the disk that holds the user's data folder, not a RAM disk, or the
// write figures mean nothing.

#include "engine/prefs/PrefsStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The keys the game reads every frame and a garage's worth of upgrade keys besides.
std::vector<std::string> GameKeys() {
    std::vector<std::string> keys = {"Brake", "Motor", "Turbo", "Capsule", "Gasoline", "Steel",
                                     "Suspension", "Ammo", "LevelValue", "Sedan", "Pickup",
                                     "Bugee", "Military6X6", "MusicSound", "SFXSound",
                                     "SteeringType", "QualitySettings", "DetailSettings",
                                     "CameraType", "FpsCounter"};
    // Builds names such as "Hatchback_Engine": 7 cars times 5 areas add 35 keys to the 20 above,
    // 55 in all.
    for (const char* car : {"Hatchback", "Fustang", "KnightRider", "Sedan", "Pickup", "Bugee",
                            "Military6X6"})
        for (const char* area : {"Engine", "Brakes", "Suspension", "Armor", "Turbo"})
            keys.push_back(std::string(car) + "_" + area);
    return keys;
}

// Gives a benchmark its own folder for the store and removes the folder with everything in it at
// the end, so files the store puts beside the main one go too. Declare it before the store, so
// that the store is destroyed first.
class TempStoreFile {
public:
    TempStoreFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable string, and the finished name
        // is read back from it. On failure _dir stays empty and the destructor has nothing to
        // remove.
        if (::mkdtemp(pattern.data())) _dir = pattern;
    }
    ~TempStoreFile() {
        // The error_code form reports failure without throwing, which a destructor must not do.
        std::error_code ec;
        if (!_dir.empty()) std::filesystem::remove_all(_dir, ec);
    }
    // A copy would remove the folder while the other object still used it.
    TempStoreFile(const TempStoreFile&) = delete;
    TempStoreFile& operator=(const TempStoreFile&) = delete;
    std::string Path() const { return (_dir / "progress.db").string(); }

private:
    std::filesystem::path _dir;
};

// Cost of reading the clock twice, taken off each sample of a call far shorter than the clock.
double TimerOverheadNs() {
    std::vector<double> samples(20000);
    for (double& s : samples) {
        const auto t0 = Clock::now();
        const auto t1 = Clock::now();
        s = std::chrono::duration<double, std::nano>(t1 - t0).count();
    }
    // Takes the median, which a few readings interrupted by the scheduler can't shift as they
    // would a mean. nth_element puts just that one element in place, which is cheaper than a full
    // sort.
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

// Sorts the caller's samples in place, so their recorded order is lost. With no samples it adds no
// counters, which also keeps the mean from dividing by zero.
void ReportLatency(benchmark::State& state, std::vector<double>& samplesNs) {
    if (samplesNs.empty()) return;
    double sum = 0;
    for (double s : samplesNs) sum += s;
    std::sort(samplesNs.begin(), samplesNs.end());
    const auto at = [&](double q) {
        // Truncates to an index: a million samples at 0.999 give 999000. With the checkpoint run's
        // 200 samples it gives 199, the last one, so p999 and max are the same there.
        const auto index = static_cast<std::size_t>(q * static_cast<double>(samplesNs.size()));
        return samplesNs[std::min(samplesNs.size() - 1, index)];
    };
    state.counters["mean_ns"] = sum / static_cast<double>(samplesNs.size());
    state.counters["p50_ns"] = at(0.50);
    state.counters["p99_ns"] = at(0.99);
    state.counters["p999_ns"] = at(0.999);
    state.counters["max_ns"] = samplesNs.back();
}

std::unique_ptr<engine::PrefsStore> FilledStore(const std::string& path,
                                                engine::PrefsDurability durability) {
    std::ostringstream errors;
    auto store = engine::PrefsStore::Open(path, errors, {durability});
    // Messages from opening are held back and shown if the store ended up in memory, where write
    // timings would say nothing about the disk.
    if (!store->IsPersistent()) std::cerr << errors.str();
    int i = 0;
    // Numbers the keys 1 to 55 in list order. The float and the string are written after the loop,
    // so they are the last values given to those two keys.
    for (const std::string& key : GameKeys()) store->SetInt(key, ++i);
    store->SetFloat("MusicSound", 0.5f);
    store->SetString("CameraType", "Right");
    return store;
}

// Reads cycle through the game's keys; throughput timing, so this is the true mean.
void BM_ReadInt(benchmark::State& state) {
    // Declared ahead of the store, so the folder outlives it: locals are destroyed in reverse
    // order.
    TempStoreFile file;
    auto store = FilledStore(file.Path(), engine::PrefsDurability::ProcessCrash);
    const std::vector<std::string> keys = GameKeys();
    // The views point into `keys`, which therefore must stay alive and unchanged while the loop
    // runs. Making them here keeps string building out of the timing.
    std::vector<std::string_view> views(keys.begin(), keys.end());
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt(views[next]));
        // Wraps by comparing instead of taking a remainder, as a division would weigh on so short
        // a read.
        if (++next == views.size()) next = 0;
    }
}
BENCHMARK(BM_ReadInt);

// One clock pair per read, less the clock's own cost: gives the tail as well.
template <typename Read>
void SampledRead(benchmark::State& state, Read read) {
    TempStoreFile file;
    auto store = FilledStore(file.Path(), engine::PrefsDurability::ProcessCrash);
    const std::vector<std::string> keys = GameKeys();
    std::vector<std::string_view> views(keys.begin(), keys.end());
    const double overhead = TimerOverheadNs();
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(state.max_iterations));
    std::size_t next = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        read(*store, views[next]);
        const auto t1 = Clock::now();
        // The overhead is a median, so a quick reading can fall below it; with 40 ns of overhead a
        // 38 ns sample becomes 0 instead of -2.
        samples.push_back(
            std::max(0.0, std::chrono::duration<double, std::nano>(t1 - t0).count() - overhead));
        if (++next == views.size()) next = 0;
    }
    state.counters["timer_ns"] = overhead;
    ReportLatency(state, samples);
}

void BM_ReadIntSampled(benchmark::State& state) {
    SampledRead(state, [](const engine::PrefsStore& s, std::string_view key) {
        benchmark::DoNotOptimize(s.GetInt(key));
    });
}
// A fixed count gives p999 a thousand samples above it and sets how much memory is reserved.
BENCHMARK(BM_ReadIntSampled)->Iterations(1'000'000);

// Ignores the cycling key and reads the one that FilledStore gave a string.
void BM_ReadStringSampled(benchmark::State& state) {
    SampledRead(state, [](const engine::PrefsStore& s, std::string_view) {
        benchmark::DoNotOptimize(s.GetString("CameraType"));
    });
}
BENCHMARK(BM_ReadStringSampled)->Iterations(1'000'000);

// Each write changes the value, so each is a real commit.
template <typename Write>
void SampledWrite(benchmark::State& state, engine::PrefsDurability durability, Write write) {
    TempStoreFile file;
    auto store = FilledStore(file.Path(), durability);
    const std::vector<std::string> keys = GameKeys();
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(state.max_iterations));
    // Starts above the 1 to 55 that FilledStore wrote, so the first write to a key changes it too.
    // The first pass picks key 1000 % 55 = 10, "Pickup", and writes 1001; that key comes round 55
    // writes later with 1056.
    int value = 1000;
    for (auto _ : state) {
        const std::string& key = keys[static_cast<std::size_t>(value) % keys.size()];
        const auto t0 = Clock::now();
        write(*store, key, ++value);
        const auto t1 = Clock::now();
        const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count();
        samples.push_back(ns);
        // The library expects seconds, so nanoseconds are scaled down.
        state.SetIterationTime(ns * 1e-9);
    }
    // Checked after the loop, so a fallback during the writes is caught as well as one at opening;
    // such timings would be of memory, not the disk.
    if (!store->IsPersistent()) state.SkipWithError("store fell back to memory");
    ReportLatency(state, samples);
}

void SetIntWrite(engine::PrefsStore& s, const std::string& key, int value) { s.SetInt(key, value); }
// The string is built inside the timed call, so its small cost is part of the sample.
void SetStringWrite(engine::PrefsStore& s, const std::string& key, int value) {
    s.SetString(key, "Name" + std::to_string(value));
}

void BM_WriteInt_Normal(benchmark::State& state) {
    SampledWrite(state, engine::PrefsDurability::ProcessCrash, SetIntWrite);
}
BENCHMARK(BM_WriteInt_Normal)->UseManualTime()->Iterations(50'000);

void BM_WriteString_Normal(benchmark::State& state) {
    SampledWrite(state, engine::PrefsDurability::ProcessCrash, SetStringWrite);
}
BENCHMARK(BM_WriteString_Normal)->UseManualTime()->Iterations(50'000);

void BM_WriteInt_Full(benchmark::State& state) {
    SampledWrite(state, engine::PrefsDurability::PowerLoss, SetIntWrite);
}
// Far fewer writes than the Normal runs, which keeps the run short when commits have to survive a
// power loss.
BENCHMARK(BM_WriteInt_Full)->UseManualTime()->Iterations(3'000);

// What a scene load pays to fold a level's worth of writes (100) into the main file.
void BM_Checkpoint_Normal(benchmark::State& state) {
    TempStoreFile file;
    auto store = FilledStore(file.Path(), engine::PrefsDurability::ProcessCrash);
    std::vector<double> samples;
    int value = 0;
    for (auto _ : state) {
        // The writes are left out of the timing. They all go to one key, and `value` carries on
        // between iterations, so successive writes differ.
        for (int i = 0; i < 100; ++i) store->SetInt("Brake", ++value);
        const auto t0 = Clock::now();
        store->Checkpoint();
        const auto t1 = Clock::now();
        const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count();
        samples.push_back(ns);
        state.SetIterationTime(ns * 1e-9);
    }
    ReportLatency(state, samples);
}
// 200 checkpoints mean 20,000 untimed writes besides, so the run takes longer than its reported
// times add up to.
BENCHMARK(BM_Checkpoint_Normal)->UseManualTime()->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
