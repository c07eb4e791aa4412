/*
 * Keeps the rectangle and matrix that a layout pass hands to SetLayout and answers screen queries
 * from them. Points go to the screen through the matrix and come back through its inverse, so the
 * hit test runs in local space, where the rectangle stays axis-aligned however the element is
 * turned.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include <glm/matrix.hpp>

#include "engine/scene/Reflect.h"

namespace engine {
namespace {
// The third component of 1 makes the matrix's translation count.
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }
}  // namespace

void RectTransform::Reflect(FieldVisitor& f) {
    f.Field("anchorMin", anchorMin, {.unit = "fraction of the parent's rect"});
    f.Field("anchorMax", anchorMax, {.unit = "fraction of the parent's rect"});
    f.Field("pivot", pivot, {.unit = "fraction of own rect"});
    f.Field("anchoredPosition", anchoredPosition, {.unit = "canvas units"});
    f.Field("sizeDelta", sizeDelta, {.unit = "canvas units"});
    f.Field("safeArea", safeArea);
}

void RectTransform::SetLayout(glm::vec2 rectMin, glm::vec2 rectMax, const glm::mat3& toScreen, Canvas* canvas) {
    _rectMin = rectMin;
    _rectMax = rectMax;
    _toScreen = toScreen;
    _canvas = canvas;
    _laidOut = true;
}

glm::vec2 RectTransform::ScreenPosition() const { return Apply(_toScreen, glm::vec2(0.0f)); }
glm::vec3 RectTransform::WorldPosition() const { return glm::vec3(ScreenPosition(), 0.0f); }
glm::vec2 RectTransform::ScreenCentre() const { return Apply(_toScreen, (_rectMin + _rectMax) * 0.5f); }

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
    return {Apply(_toScreen, _rectMin), Apply(_toScreen, {_rectMax.x, _rectMin.y}), Apply(_toScreen, _rectMax),
            Apply(_toScreen, {_rectMin.x, _rectMax.y})};
}

bool RectTransform::ScreenToLocal(glm::vec2 screen, glm::vec2& local) const {
    // A zero scale on either axis makes the matrix singular, with no inverse to take. ClearLayout
    // leaves the old matrix in place, hence the separate check of _laidOut.
    const float det = glm::determinant(_toScreen);
    if (!_laidOut || std::abs(det) < 1e-12f) return false;
    local = Apply(glm::inverse(_toScreen), screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::vec2 p;
    if (!ScreenToLocal(screen, p)) return false;
    // Corners are stored as given, so a negative size swaps them: x from 10 to -10 is tested as
    // -10..10.
    const glm::vec2 lo = glm::min(_rectMin, _rectMax), hi = glm::max(_rectMin, _rectMax);
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

}  // namespace engine
