#include "engine/audio/SynthCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/audio/LazyClip.h"
#include "engine/scene/AssetLibrary.h"
#include "tests/support/CacheFiles.h"
#include "tests/support/TestApp.h"

namespace engine::synth {
namespace {

bool SameClip(const AudioClip& a, const AudioClip& b) {
    return a.Name() == b.Name() && a.SampleRate() == b.SampleRate() && a.Channels() == b.Channels() &&
           std::ranges::equal(a.Samples(), b.Samples());
}

// Kept once, one whole file; read back, it is the clip the synthesiser makes.
TEST(SynthCache, AClipReadBackIsTheOneMade) {
    test::TempDir dir;
    const std::string folder = dir.Path().string();
    const AudioClipPtr fresh = Make("pickup");
    bool fromCache = true;
    const AudioClipPtr made = MakeCached("pickup", {}, folder, &fromCache);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(fromCache);
    const auto files = ::test::FilesIn(dir.Path());
    ASSERT_EQ(files.size(), 1u) << "no part file left behind";
    EXPECT_EQ(files[0].string(), CachePath(folder, "pickup", {}));

    const AudioClipPtr read = MakeCached("pickup", {}, folder, &fromCache);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(fromCache);
    EXPECT_TRUE(SameClip(*read, *fresh));
    EXPECT_TRUE(SameClip(*made, *fresh));

    // Other options are another file, not this one read back.
    const SynthOptions slow{.sampleRate = 22050, .seed = 1};
    const AudioClipPtr other = MakeCached("pickup", slow, folder, &fromCache);
    EXPECT_FALSE(fromCache);
    EXPECT_EQ(other->SampleRate(), 22050);
    EXPECT_EQ(::test::FilesIn(dir.Path()).size(), 2u);
}

TEST(SynthCache, TheKeyFollowsTheNameAndTheOptions) {
    const std::uint64_t key = CacheKey("crash", {});
    EXPECT_EQ(CacheKey("crash", {}), key);
    EXPECT_NE(CacheKey("click", {}), key);
    EXPECT_NE(CacheKey("crash", {.sampleRate = 48000}), key);
    EXPECT_NE(CacheKey("crash", {.seed = 2}), key);
}

// Whatever sits where the clip would be kept, only a whole file for this very clip is used:
// anything else is made again and the file replaced with a good one.
TEST(SynthCache, AShortDamagedOrForeignFileIsMadeAgainAndReplaced) {
    test::TempDir dir;
    const std::string folder = dir.Path().string();
    ASSERT_NE(MakeCached("click", {}, folder), nullptr);
    const std::string foreign = ::test::ReadFileBytes(CachePath(folder, "click", {}));
    ASSERT_NE(MakeCached("pickup", {}, folder), nullptr);
    const std::filesystem::path file = CachePath(folder, "pickup", {});
    const std::string good = ::test::ReadFileBytes(file);
    std::string flipped = good;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 32)},
        {"cut short", good.substr(0, good.size() / 2)},
        {"one byte changed", flipped},
        {"longer than written", good + "trailing"},
        {"another clip's file", foreign},
    };
    const AudioClipPtr fresh = Make("pickup");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::test::WriteFileBytes(file, c.bytes);
        bool fromCache = true;
        const AudioClipPtr clip = MakeCached("pickup", {}, folder, &fromCache);
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(fromCache);
        EXPECT_TRUE(SameClip(*clip, *fresh));
        EXPECT_EQ(::test::ReadFileBytes(file), good) << "replaced by a good file";
    }
}

// No folder, a folder that cannot be made, or a name the synthesiser does not know: the clip
// (or its absence) is as Make gives it, and nothing is written.
TEST(SynthCache, WithoutAUsableFolderClipsAreMadeAsEver) {
    test::TempDir dir;
    const std::filesystem::path blocked = dir.Path() / "a-file";
    ::test::WriteFileBytes(blocked, "not a folder");
    const AudioClipPtr fresh = Make("click");
    for (const std::string& folder : {std::string(), (blocked / "cache").string()}) {
        SCOPED_TRACE(folder);
        bool fromCache = true;
        const AudioClipPtr clip = MakeCached("click", {}, folder, &fromCache);
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(fromCache);
        EXPECT_TRUE(SameClip(*clip, *fresh));
    }
    EXPECT_EQ(MakeCached("../escape", {}, dir.Path().string()), nullptr);
    EXPECT_EQ(::test::FilesIn(dir.Path()).size(), 1u);
}

// The clip assets keep synthesised clips between libraries (runs) sharing a folder, and a
// library makes each clip once however, and however often, it is asked for.
TEST(SynthCache, ClipAssetsAreKeptBetweenRuns) {
    test::TempDir dir;
    std::string error;
    AssetLibrary first("assets");
    RegisterAudioAssets(first, dir.Path().string());
    const AudioClipPtr a = first.Get<AudioClip>("success", error);
    ASSERT_NE(a, nullptr) << error;
    EXPECT_EQ(first.Get<AudioClip>("success", error), a);
    const LazyClipPtr lazy = first.Get<LazyClip>("success", error);
    ASSERT_NE(lazy, nullptr) << error;
    EXPECT_EQ(lazy->Poll(), a) << "one clip, asked for either way";
    ASSERT_EQ(::test::FilesIn(dir.Path()).size(), 1u);
    const auto written = std::filesystem::last_write_time(::test::FilesIn(dir.Path())[0]);

    AssetLibrary second("assets");
    RegisterAudioAssets(second, dir.Path().string());
    const AudioClipPtr b = second.Get<AudioClip>("success", error);
    ASSERT_NE(b, nullptr) << error;
    EXPECT_TRUE(SameClip(*a, *b));
    EXPECT_EQ(std::filesystem::last_write_time(::test::FilesIn(dir.Path())[0]), written) << "read, not written again";
}

}  // namespace
}  // namespace engine::synth

namespace engine {
namespace {

// A name that is neither synthesised nor a file is refused where the scene names it, even
// when it is asked for without waiting.
TEST(ClipAssets, AnUnknownNameIsRefusedEitherWay) {
    test::TempDir dir;
    AssetLibrary assets(dir.Path().string());
    RegisterAudioAssets(assets);
    for (const char* name : {"no_such_clip", "../escape"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_EQ(assets.Get<LazyClip>(name, error), nullptr);
        EXPECT_FALSE(error.empty());
        error.clear();
        EXPECT_EQ(assets.Get<AudioClip>(name, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace engine
