/*
 * Pairs the numeric values of the UI enumerations with the names scene files use. Each
 * DescribeEnum overload is picked by the type of its argument, whose value is ignored, and returns
 * a description built over the matching table. The numbers must follow the order of the
 * enumerators, and changing a name affects files that already contain it.
 */
#include "engine/ui/UiEnums.h"

#include <array>

namespace engine {
namespace {

constexpr std::array<EnumEntry, 4> FillMethodEntries{{
    {0, "None"}, {1, "Horizontal"}, {2, "Vertical"}, {3, "Radial360"}}};
constexpr std::array<EnumEntry, 4> FillOriginEntries{{{0, "Left"}, {1, "Right"}, {2, "Bottom"}, {3, "Top"}}};
constexpr std::array<EnumEntry, 3> TextAlignEntries{{{0, "Left"}, {1, "Centre"}, {2, "Right"}}};
constexpr std::array<EnumEntry, 2> ImageTypeEntries{{{0, "Simple"}, {1, "Sliced"}}};
// Numbers follow the declaration order in the header, where Middle comes second; reordering either
// side alone would swap meanings.
constexpr std::array<EnumEntry, 3> VerticalAlignEntries{{{0, "Top"}, {1, "Middle"}, {2, "Bottom"}}};
constexpr std::array<EnumEntry, 2> ScaleModeEntries{{{0, "ConstantPixelSize"}, {1, "ScaleWithScreenSize"}}};
constexpr std::array<EnumEntry, 4> SliderDirectionEntries{{
    {0, "LeftToRight"}, {1, "RightToLeft"}, {2, "BottomToTop"}, {3, "TopToBottom"}}};
constexpr std::array<EnumEntry, 4> PointerEventEntries{{
    {0, "PointerDown"}, {1, "PointerUp"}, {2, "Drag"}, {3, "PointerClick"}}};

// These three enumerations are declared elsewhere, so a value inserted before the last one stops
// the build here. Only the last values are compared: swapping two earlier ones would pass.
static_assert(static_cast<int>(FillMethod::Radial360) == 3 && static_cast<int>(FillOrigin::Top) == 3 &&
              static_cast<int>(TextAlign::Right) == 2, "entry values follow the 2D layer's enumerations");

}  // namespace

// The static is built once, on the first call, and lives until the program ends, so callers may
// keep the reference. The overloads below work alike.
const EnumDesc& DescribeEnum(FillMethod) {
    static const EnumDesc d{"FillMethod", FillMethodEntries};
    return d;
}
const EnumDesc& DescribeEnum(FillOrigin) {
    static const EnumDesc d{"FillOrigin", FillOriginEntries};
    return d;
}
const EnumDesc& DescribeEnum(TextAlign) {
    static const EnumDesc d{"TextAlign", TextAlignEntries};
    return d;
}
const EnumDesc& DescribeEnum(ImageType) {
    static const EnumDesc d{"ImageType", ImageTypeEntries};
    return d;
}
const EnumDesc& DescribeEnum(VerticalAlign) {
    static const EnumDesc d{"VerticalAlign", VerticalAlignEntries};
    return d;
}
const EnumDesc& DescribeEnum(CanvasScaleMode) {
    static const EnumDesc d{"CanvasScaleMode", ScaleModeEntries};
    return d;
}
const EnumDesc& DescribeEnum(SliderDirection) {
    static const EnumDesc d{"SliderDirection", SliderDirectionEntries};
    return d;
}
const EnumDesc& DescribeEnum(PointerEventType) {
    static const EnumDesc d{"PointerEventType", PointerEventEntries};
    return d;
}

}  // namespace engine
