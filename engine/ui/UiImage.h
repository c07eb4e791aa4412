#pragma once
// A picture on a UI element: a sprite (or plain colour without one) stretched over the
// element's rectangle, optionally only partly shown as a fill bar or a radial dial.
// Registered as "Image" (the C++ name keeps clear of the renderer's pixel Image).

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiEnums.h"

namespace engine {

class UiImage final : public Graphic {
public:
    static constexpr std::string_view StaticTypeName = "Image";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(FieldVisitor& f) override;

    std::shared_ptr<const Sprite> sprite;  // none: a plain colour rectangle
    // Sliced needs a sprite with a border and draws without fill (a fill method wins).
    ImageType imageType = ImageType::Simple;
    float sliceScale = 1.0f;  // canvas units per border pixel of a Sliced sprite, > 0
    FillMethod fillMethod = FillMethod::None;
    // Horizontal: Left or Right; Vertical: Bottom or Top; Radial360: the edge it sweeps from.
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1.0f;     // 0..1, fraction shown when a fill method is set
    bool fillClockwise = true;   // Radial360 sweep direction
    bool preserveAspect = false; // fit the sprite's proportions inside the rect, centred
};

}  // namespace engine
