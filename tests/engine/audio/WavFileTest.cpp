/*
 * Checks WAV decoding and encoding in two ways: clips go out through the encoder and back through
 * the decoder, and hand-assembled byte strings go to the decoder alone, so a mistake shared by
 * both directions still shows. The builder appends little-endian fields to one growing buffer and
 * returns itself, so a whole chunk reads as one chain. Header fields must be appended in file
 * order, and the RIFF size can be filled in only after the last chunk.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace engine {
namespace {

// Builds WAV files byte by byte, independently of the writer under test.
class WavBytes {
public:
    // Copies exactly four characters, so t needs at least four; a terminating zero is not written.
    WavBytes& Tag(const char* t) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::byte>(t[i]));
        return *this;
    }
    WavBytes& U16(std::uint16_t v) {
        bytes.push_back(static_cast<std::byte>(v & 0xFF));
        bytes.push_back(static_cast<std::byte>(v >> 8));
        return *this;
    }
    // Low half first, and U16 puts the low byte first, so 0x11223344 is stored as 44 33 22 11.
    WavBytes& U32(std::uint32_t v) { return U16(static_cast<std::uint16_t>(v & 0xFFFF)).U16(static_cast<std::uint16_t>(v >> 16)); }
    WavBytes& F32(float v) { return U32(std::bit_cast<std::uint32_t>(v)); }
    // Writes the plain 16-byte form of the chunk and derives the two dependent fields. Stereo
    // 32-bit at 48000 gives a block of 2 * 32 / 8 = 8 bytes and a byte rate of 384000.
    WavBytes& Fmt(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
        const std::uint16_t block = static_cast<std::uint16_t>(channels * bits / 8);
        return Tag("fmt ").U32(16).U16(format).U16(channels).U32(rate).U32(rate * block).U16(block).U16(bits);
    }
    // Fixes up the RIFF size once everything is in.
    std::vector<std::byte> Done() {
        // The RIFF size leaves out the tag and the size field itself, hence the 8. The buffer must
        // already hold those 8 bytes, or the subtraction wraps and the writes below miss the
        // buffer; starting from Riff() ensures it.
        const std::uint32_t size = static_cast<std::uint32_t>(bytes.size() - 8);
        for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<std::byte>((size >> (8 * i)) & 0xFF);
        return bytes;
    }
    std::vector<std::byte> bytes;
};

// The zero is a placeholder at offset 4 that Done() overwrites.
WavBytes Riff() {
    WavBytes w;
    w.Tag("RIFF").U32(0).Tag("WAVE");
    return w;
}

TEST(WavFileTest, Pcm16RoundTripsMonoAndStereo) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        std::vector<std::int16_t> samples;
        // In stereo i reaches 1999, where 53963 exceeds the 16-bit range and the cast wraps it to
        // -11573, so the ramp covers both signs.
        for (int i = 0; i < 1000 * channels; ++i) samples.push_back(static_cast<std::int16_t>(i * 37 - 20000));
        // Both ends of the 16-bit range must survive unchanged, which a detour through a scaled
        // float could break.
        samples[0] = -32768;
        samples[1] = 32767;
        const auto clip = AudioClip::FromPcm16("x", 22050, channels, samples);
        const WavLoadResult back = DecodeWav(EncodeWav(*clip), "x.wav");
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(back.clip->SampleRate(), 22050);
        EXPECT_EQ(back.clip->Channels(), channels);
        // The four-iterator form also compares lengths, so a dropped or extra sample fails too.
        EXPECT_TRUE(std::equal(back.clip->Samples().begin(), back.clip->Samples().end(), samples.begin(), samples.end()));
    }
}

TEST(WavFileTest, FileRoundTripNamesClipAfterFile) {
    const auto dir = std::filesystem::temp_directory_path() / "scraprun_wav_test";
    std::filesystem::create_directories(dir);
    const auto path = dir / "horn.wav";
    // The clip's own name differs from the file's, so the check below can pass only if the name
    // comes from the path, without its extension.
    const auto clip = AudioClip::FromPcm16("whatever", 8000, 1, std::vector<std::int16_t>{1, -2, 3, -4});
    std::string error;
    ASSERT_TRUE(SaveWavFile(*clip, path, &error)) << error;
    const WavLoadResult back = LoadWavFile(path);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.clip->Name(), "horn");
    EXPECT_EQ(back.clip->FrameCount(), 4u);
    std::filesystem::remove_all(dir);
}

TEST(WavFileTest, ReadsFloat32AndSkipsUnknownChunks) {
    WavBytes w = Riff();
    // An odd-sized chunk first: 3 bytes and a pad byte to skip.
    w.Tag("LIST").U32(3);
    // The fourth byte is the pad, which the declared size of 3 leaves out. A reader that moved on
    // by 3 would look for the next tag one byte early.
    for (char c : {'a', 'b', 'c', '\0'}) w.bytes.push_back(static_cast<std::byte>(c));
    w.Fmt(3, 2, 48000, 32);
    // Sixteen bytes of stereo floats: two frames, four samples.
    w.Tag("data").U32(4 * 4).F32(0.0f).F32(1.0f).F32(-0.5f).F32(1.5f);
    const WavLoadResult r = DecodeWav(w.Done(), "float.wav");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->SampleRate(), 48000);
    EXPECT_EQ(r.clip->Channels(), 2);
    ASSERT_EQ(r.clip->Samples().size(), 4u);
    EXPECT_EQ(r.clip->Samples()[0], 0);
    EXPECT_EQ(r.clip->Samples()[1], 32767);
    // Half scale comes out as -16384, while +1.0 above has to stop at 32767, the largest 16-bit
    // value.
    EXPECT_EQ(r.clip->Samples()[2], -16384);
    EXPECT_EQ(r.clip->Samples()[3], 32767);  // out-of-range float clipped
}

TEST(WavFileTest, ReadsExtensibleFormat) {
    WavBytes w = Riff();
    // WAVE_FORMAT_EXTENSIBLE whose sub-format GUID names PCM.
    w.Tag("fmt ").U32(40).U16(0xFFFE).U16(1).U32(8000).U32(16000).U16(2).U16(16);
    w.U16(22).U16(16).U32(4);                                // cbSize, valid bits, channel mask
    w.U16(1).U16(0).U32(0x00100000).U32(0xAA000080).U32(0x719B3800);  // PCM GUID
    // The cast keeps the bit pattern, so -100 is stored as 65436 and must be read back as signed.
    w.Tag("data").U32(4).U16(100).U16(static_cast<std::uint16_t>(-100));
    const WavLoadResult r = DecodeWav(w.Done(), "ext.wav");
    ASSERT_TRUE(r) << r.error;
    ASSERT_EQ(r.clip->FrameCount(), 2u);
    EXPECT_EQ(r.clip->Samples()[1], -100);
}

TEST(WavFileTest, RefusesBrokenFilesNamingThem) {
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
        // Text the error must contain, so a file refused for the wrong reason still fails the
        // test.
        const char* mentions;
    };
    std::vector<Case> cases;
    // Takes the raw bytes without Done(), so the size field stays zero; the wrong leading tag has
    // to be what the error reports.
    cases.push_back({"not RIFF", WavBytes().Tag("OggS").U32(0).Tag("WAVE").bytes, "RIFF"});
    cases.push_back({"empty", {}, "RIFF"});
    cases.push_back({"no data", Riff().Fmt(1, 1, 8000, 16).Done(), "no data"});
    cases.push_back({"data before fmt", Riff().Tag("data").U32(2).U16(0).Done(), "fmt"});
    cases.push_back({"8-bit", Riff().Fmt(1, 1, 8000, 8).Tag("data").U32(2).U16(0).Done(), "16-bit"});
    cases.push_back({"24-bit", Riff().Fmt(1, 1, 8000, 24).Tag("data").U32(2).U16(0).Done(), "16-bit"});
    cases.push_back({"six channels", Riff().Fmt(1, 6, 8000, 16).Tag("data").U32(12).U32(0).U32(0).U32(0).Done(), "channels"});
    // The chunk promises 1000 bytes but only 2 follow.
    cases.push_back({"cut short", Riff().Fmt(1, 1, 8000, 16).Tag("data").U32(1000).U16(0).Done(), "truncated"});
    cases.push_back({"zero rate", Riff().Fmt(1, 1, 0, 16).Tag("data").U32(2).U16(0).Done(), "sample rate"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WavLoadResult r = DecodeWav(c.bytes, "broken.wav");
        // These are expectations, not assertions, so one failing case does not hide the ones after
        // it.
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find("broken.wav"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}

TEST(WavFileTest, MissingFileNamesPath) {
    const WavLoadResult r = LoadWavFile("/nonexistent/engine_rev.wav");
    EXPECT_FALSE(r);
    // A failed load reports the whole path as given, not just the file name.
    EXPECT_NE(r.error.find("/nonexistent/engine_rev.wav"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace engine
