#pragma once
// Fonts for text labels: a font file baked at one of a few pixel sizes, shared through the
// asset library (kind "font") so each size of each file is baked once per run. Text draws
// with the smallest baked size at least as large as it needs, scaled down.

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Font.h"

namespace engine {

struct UiFont {
    Font font;
};

// Pixel size to bake for text drawn at `pixels` (em size on screen).
int UiFontBakeSize(float pixels);
// Asset name of `path` baked at `bakeSize`: "<path>@<bakeSize>".
std::string UiFontAssetName(std::string_view path, int bakeSize);
// Loader for those names (kind "font"); the error names the file. With a `cacheDir`, a bake
// is kept there and taken from there by later runs.
std::shared_ptr<const UiFont> LoadUiFont(const std::string& name, std::string& error, const std::string& cacheDir = {});

}  // namespace engine
