/*
 * Writes small images as PNG, reads them back and checks that pixels survive and that failures are
 * reported. Files that do get written go to the temporary directory and are removed at the end of
 * the test.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Image.h"

namespace engine {
namespace {

// The seed stays the same within a test iteration, so tests must pass different names to keep
// their files apart.
std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("render_image_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + name);
}

TEST(Image, PngRoundTripKeepsPixelsAndRowOrder) {
    Image img;
    img.width = 3;
    img.height = 2;
    // The last pixel of the top row is blue with zero alpha; its colour must survive, so neither
    // direction may multiply by alpha.
    img.rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0,  // top row
                10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    const auto path = TempPath("roundtrip.png");
    ASSERT_TRUE(WritePng(path.string(), img));
    Image back;
    const RenderStatus s = LoadImageFile(path.string(), back);
    ASSERT_TRUE(s) << s.Message();
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, img.rgba);
    std::filesystem::remove(path);
}

TEST(Image, ErrorsNameTheFile) {
    Image img;
    RenderStatus s = LoadImageFile("/nonexistent/sprite.png", img);
    EXPECT_FALSE(s);
    EXPECT_NE(s.Message().find("/nonexistent/sprite.png"), std::string::npos);

    const auto path = TempPath("not_an_image.png");
    std::ofstream(path) << "this is text";
    s = LoadImageFile(path.string(), img);
    EXPECT_FALSE(s);
    EXPECT_NE(s.Message().find("not_an_image.png"), std::string::npos);
    std::filesystem::remove(path);

    Image bad;
    bad.width = 4;
    bad.height = 4;
    // A 4 x 4 RGBA image needs 64 bytes.
    bad.rgba.resize(10);
    EXPECT_FALSE(WritePng(TempPath("bad.png").string(), bad)) << "buffer does not match the size";
    EXPECT_FALSE(WritePng("/nonexistent/dir/out.png", Image{1, 1, {0, 0, 0, 0}}));
}

}  // namespace
}  // namespace engine
