/*
 * Rounds an on-screen text size to one of a fixed set of bake sizes, joins it to the font path as
 * an asset name, and splits such a name again to load the font.
 */
#include "engine/ui/UiFont.h"

#include <array>
#include <charconv>

namespace engine {

// Takes the first size not below the request: 30 gives 32. Above 256 the largest bake is used and
// enlarged.
int UiFontBakeSize(float pixels) {
    static constexpr std::array<int, 18> Sizes{10, 12, 14, 16, 18, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 128, 192, 256};
    for (const int s : Sizes)
        if (static_cast<float>(s) >= pixels) return s;
    return Sizes.back();
}

std::string UiFontAssetName(std::string_view path, int bakeSize) {
    return std::string(path) + "@" + std::to_string(bakeSize);
}

std::shared_ptr<const UiFont> LoadUiFont(const std::string& name, std::string& error, const std::string& cacheDir) {
    // Splits at the last '@', so the path may contain others.
    const std::size_t at = name.rfind('@');
    int size = 0;
    if (at == std::string::npos ||
        std::from_chars(name.data() + at + 1, name.data() + name.size(), size).ec != std::errc{}) {
        error = "font \"" + name + "\": expected \"<path>@<pixel size>\"";
        return nullptr;
    }
    auto font = std::make_shared<UiFont>();
    const RenderStatus status = Font::LoadCached(name.substr(0, at), static_cast<float>(size), cacheDir, font->font);
    if (!status) {
        error = status.Message();
        return nullptr;
    }
    return font;
}

}  // namespace engine
