#pragma once
// Base of the drawn UI elements (Image, Text): a colour, and whether the element catches
// pointers. A disabled graphic draws nothing and catches nothing.

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

class Graphic : public Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "Graphic";  // for reference messages

    glm::vec4 color{1.0f};      // RGBA 0..1, multiplies the picture
    bool raycastTarget = true;  // catches pointers (and so hides what is below it from them)

    // A multiplier over `color` set by a Button while pressed or not interactable, so game
    // code that sets `color` and the button's feedback do not overwrite each other.
    void SetTint(const glm::vec4& tint) { _tint = tint; }
    const glm::vec4& Tint() const { return _tint; }
    glm::vec4 DrawColour() const { return color * _tint; }

    RectTransform* GetRectTransform() const;

protected:
    void ReflectGraphic(FieldVisitor& f);

private:
    glm::vec4 _tint{1.0f};
};

}  // namespace engine
