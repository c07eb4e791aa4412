/*
 * Hands the image's fields to a visitor under fixed names, with those of the Graphic base right
 * after the sprite; units and limits are passed along, not applied here.
 */
#include "engine/ui/UiImage.h"

#include "engine/scene/Reflect.h"

namespace engine {

void UiImage::Reflect(FieldVisitor& f) {
    f.Field("sprite", sprite);
    ReflectGraphic(f);
    f.Field("imageType", imageType);
    f.Field("sliceScale", sliceScale, {.unit = "canvas units per border pixel", .min = 0.001});
    f.Field("fillMethod", fillMethod);
    f.Field("fillOrigin", fillOrigin);
    f.Field("fillAmount", fillAmount, {.unit = "fraction shown", .min = 0, .max = 1});
    f.Field("fillClockwise", fillClockwise);
    f.Field("preserveAspect", preserveAspect);
}

}  // namespace engine
