/*
 * Checks sprite pictures from two sources: the ones generated in code by name, and PNG files read
 * through the asset library. The first group inspects the raw RGBA bytes directly. The second uses
 * a fixture that writes a small sheet and a damaged file into a temporary folder, opens a library
 * rooted there, registers the UI asset types on it and deletes the folder afterwards. A sprite's
 * name carries the whole request: a path, a path with a piece such as #2,0,2,2, or a builtin:
 * prefix.
 */
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/ui/BuiltinSprites.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiModule.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;
using engine::Sprite;

// Pixels lie row by row, four bytes each with alpha last: in a 4 wide image the alpha of pixel (1,
// 1) is byte (1 * 4 + 1) * 4 + 3 = 23. The caller must keep x and y inside the image.
std::uint8_t AlphaAt(const engine::Image& img, int x, int y) {
    return img.rgba[static_cast<size_t>((y * img.width + x) * 4 + 3)];
}

TEST(BuiltinSprites, EveryPictureHasSoftEdgesAndAClearBorder) {
    for (const char* name : {"circle", "ring", "roundrect", "bar", "wheel", "pedal", "arrow-left", "arrow-right",
                             "arrow-up", "arrow-down"}) {
        const auto img = engine::GenerateBuiltinSprite(name);
        ASSERT_TRUE(img) << name;
        ASSERT_EQ(img->rgba.size(), static_cast<size_t>(img->width * img->height * 4)) << name;
        int partial = 0, opaque = 0;
        for (int y = 0; y < img->height; ++y)
            for (int x = 0; x < img->width; ++x) {
                const int a = AlphaAt(*img, x, y);
                partial += a > 0 && a < 255;
                opaque += a == 255;
            }
        EXPECT_GT(partial, 0) << name << ": edges are not anti-aliased";
        EXPECT_GT(opaque, 0) << name;
        EXPECT_EQ(AlphaAt(*img, 0, 0), 0) << name << ": corner should be clear";
        EXPECT_EQ(AlphaAt(*img, img->width - 1, img->height - 1), 0) << name;
    }
    EXPECT_FALSE(engine::GenerateBuiltinSprite("teapot"));
}

TEST(BuiltinSprites, ArrowsPointTheirWay) {
    // The chevron's tip is right of centre for the right arrow and left of it for the left one.
    auto tipSide = [](const engine::Image& img) {
        const int y = img.height / 2;
        int first = -1, last = -1;
        // Scans the middle half of the centre row, x 64 to 191 in a 256 wide picture, so bright
        // pixels nearer the sides cannot shift the result.
        for (int x = img.width / 4; x < img.width * 3 / 4; ++x)
            if (img.rgba[static_cast<size_t>((y * img.width + x) * 4)] > 200 && AlphaAt(img, x, y) > 200) {
                if (first < 0) first = x;
                last = x;
            }
        return (first + last) / 2 - img.width / 2;
    };
    EXPECT_GT(tipSide(*engine::GenerateBuiltinSprite("arrow-right")), 0);
    EXPECT_LT(tipSide(*engine::GenerateBuiltinSprite("arrow-left")), 0);
}

class SpriteFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        _root = fs::temp_directory_path() / ("scraprun-ui-sprites-" + std::to_string(::getpid()));
        fs::create_directories(_root / "sprites" / "icons");
        engine::Image img;
        img.width = 4;
        img.height = 2;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                const bool left = x < 2;
                // Pixels are appended in storage order, so y must stay the outer loop. The left
                // two columns become red and the right two blue.
                img.rgba.insert(img.rgba.end(), {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255), 255});
            }
        ASSERT_TRUE(engine::WritePng((_root / "sprites" / "icons" / "two.png").string(), img).IsOk());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a test asks for the file.
        std::ofstream(_root / "sprites" / "broken.png") << "not a picture";
        _assets = std::make_unique<engine::AssetLibrary>(_root.string());
        engine::RegisterUiAssets(*_assets);
    }
    void TearDown() override { fs::remove_all(_root); }
    std::shared_ptr<const Sprite> Get(const std::string& name, std::string& error) {
        // Clears the text of an earlier call, so a message seen afterwards belongs to this
        // request.
        error.clear();
        return _assets->Get<Sprite>(name, error);
    }
    fs::path _root;
    std::unique_ptr<engine::AssetLibrary> _assets;
};

TEST_F(SpriteFiles, LoadsPngsWholeOrAsPiecesOfOneSheet) {
    std::string error;
    const auto whole = Get("icons/two", error);
    ASSERT_TRUE(whole) << error;
    EXPECT_EQ(whole->Size(), glm::vec2(4, 2));
    EXPECT_EQ(whole->UvRect(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(whole->image->rgba[0], 255);  // top-left is red

    const auto right = Get("icons/two#2,0,2,2", error);
    ASSERT_TRUE(right) << error;
    EXPECT_EQ(right->Size(), glm::vec2(2, 2));
    // The edges are fractions of the sheet: left 2/4 = 0.5, top 0/2 = 0, right (2 + 2)/4 = 1,
    // bottom (0 + 2)/2 = 1.
    EXPECT_EQ(right->UvRect(), glm::vec4(0.5f, 0, 1, 1));
    EXPECT_EQ(right->image, whole->image);  // one texture for the sheet
    EXPECT_NE(right->id, whole->id);
    EXPECT_EQ(right->id, engine::SpriteIdOf("icons/two#2,0,2,2"));
    EXPECT_EQ(Get("icons/two", error), whole);  // cached
}

TEST_F(SpriteFiles, FailuresSayWhatAndWhere) {
    struct Case { const char* name; const char* mentions; };
    // The piece 3,0,2,2 would end at column 3 + 2 = 5 of a 4 wide image, and 1,2 lacks its width
    // and height.
    const Case cases[] = {
        {"icons/missing", "icons/missing.png"},
        {"broken", "broken.png"},
        {"icons/two#3,0,2,2", "outside the 4 x 2 image"},
        {"icons/two#1,2", "x,y,width,height"},
        {"builtin:teapot", "no built-in picture"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Get(c.name, error)) << c.name;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.name), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(SpriteFiles, BuiltinsLoadByName) {
    std::string error;
    const auto wheel = Get("builtin:wheel", error);
    ASSERT_TRUE(wheel) << error;
    EXPECT_EQ(wheel->Size(), glm::vec2(256, 256));
    EXPECT_EQ(wheel->id, engine::SpriteIdOf("builtin:wheel"));
}

}  // namespace
}  // namespace uitest
