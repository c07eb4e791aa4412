#pragma once
// Scene-file names of the enumerations UI components use. The fill and text enumerations are
// the 2D layer's own (engine/render), so images hand them to the renderer unchanged.

#include <cstdint>

#include "engine/core/EnumNames.h"
#include "engine/render/Font.h"
#include "engine/render/Quad2D.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

// Simple stretches the whole picture; Sliced keeps the sprite's border at its size and
// stretches only the middle (panels with round corners at any size).
enum class ImageType : std::uint8_t { Simple, Sliced };
enum class VerticalAlign : std::uint8_t { Top, Middle, Bottom };
enum class CanvasScaleMode : std::uint8_t { ConstantPixelSize, ScaleWithScreenSize };
enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

const EnumDesc& DescribeEnum(FillMethod);
const EnumDesc& DescribeEnum(FillOrigin);
const EnumDesc& DescribeEnum(TextAlign);
const EnumDesc& DescribeEnum(ImageType);
const EnumDesc& DescribeEnum(VerticalAlign);
const EnumDesc& DescribeEnum(CanvasScaleMode);
const EnumDesc& DescribeEnum(SliderDirection);
const EnumDesc& DescribeEnum(PointerEventType);

}  // namespace engine
