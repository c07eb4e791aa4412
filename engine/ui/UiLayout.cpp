// Layout and hit testing of the UiSystem.

#include <cmath>

#include <glm/matrix.hpp>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

glm::mat3 Translate(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

// Rotation about z (the UI's only turn) and scale in x and y from the object's Transform.
glm::mat3 RotateScale(const Transform& t) {
    const glm::vec3 x = t.LocalRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    const float angle = std::atan2(x.y, x.x);
    const float c = std::cos(angle), s = std::sin(angle);
    const glm::vec3 scale = t.LocalScale();
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
    return m;
}

bool HasCanvasAbove(const SceneObject& o) {
    return o.Parent() && o.Parent()->GetComponentInParent<Canvas>() != nullptr;
}

}  // namespace

void UiSystem::Layout() {
    const App& app = _scene.GetApp();
    const glm::vec2 screen(static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight));

    for (auto& [id, rt] : _laidOut)
        if (_scene.IsAlive(id)) rt->ClearLayout();
    _laidOut.clear();
    _nodes.clear();

    _canvases.clear();
    _scene.FindAll(_canvases);
    std::erase_if(_canvases, [](const Canvas* c) { return HasCanvasAbove(c->Object()); });
    // Insertion sort keeps hierarchy order among equal sort orders, without allocating.
    for (std::size_t i = 1; i < _canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && _canvases[j - 1]->sortOrder > _canvases[j]->sortOrder; --j)
            std::swap(_canvases[j - 1], _canvases[j]);

    for (Canvas* canvas : _canvases) {
        const float scale = canvas->ScaleFor(screen);
        const glm::vec2 size = screen / scale;
        glm::mat3 toScreen = Translate(screen * 0.5f);
        toScreen[0][0] = toScreen[1][1] = scale;
        const Node root{&canvas->Object(), canvas, toScreen, -size * 0.5f, size * 0.5f};
        _nodes.push_back(root);
        if (auto* rt = root.object->GetComponent<RectTransform>()) {
            rt->SetLayout(root.rectMin, root.rectMax, root.toScreen, canvas);
            _laidOut.emplace_back(root.object->Id(), rt);
        }
        LayoutChildren(root);
    }
}

void UiSystem::LayoutChildren(const Node& parent) {
    // A slider places its fill and handle before they are laid out.
    if (auto* slider = parent.object->GetComponent<Slider>()) slider->UpdateVisuals();
    const glm::vec2 parentSize = parent.rectMax - parent.rectMin;
    for (SceneObject* child : parent.object->Children()) {
        if (!child->ActiveSelf() || child->IsDestroyed()) continue;
        // An object without a RectTransform fills its parent.
        glm::vec2 anchorMin(0.0f), anchorMax(1.0f), pivot(0.5f), anchored(0.0f), sizeDelta(0.0f);
        RectTransform* rt = child->GetComponent<RectTransform>();
        if (rt) {
            anchorMin = rt->anchorMin;
            anchorMax = rt->anchorMax;
            pivot = rt->pivot;
            anchored = rt->anchoredPosition;
            sizeDelta = rt->sizeDelta;
        }
        const glm::vec2 lo = parent.rectMin + anchorMin * parentSize;
        const glm::vec2 hi = parent.rectMin + anchorMax * parentSize;
        const glm::vec2 size = hi - lo + sizeDelta;
        const glm::vec2 origin = lo + (hi - lo) * pivot + anchored;
        Node node{child, parent.canvas, parent.toScreen * Translate(origin) * RotateScale(child->GetTransform()),
                  -pivot * size, (1.0f - pivot) * size};
        _nodes.push_back(node);
        if (rt) {
            rt->SetLayout(node.rectMin, node.rectMax, node.toScreen, node.canvas);
            _laidOut.emplace_back(child->Id(), rt);
        }
        LayoutChildren(node);
    }
}

SceneObject* UiSystem::Raycast(glm::vec2 screen) const {
    for (std::size_t i = _nodes.size(); i-- > 0;) {
        const Node& n = _nodes[i];
        // Handlers run between layout and this test may have hidden or destroyed objects.
        if (n.object->IsDestroyed() || !n.object->ActiveInHierarchy()) continue;
        bool catches = false;
        for (const auto& c : n.object->Components())
            if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget && g->IsActiveAndEnabled()) {
                catches = true;
                break;
            }
        if (!catches) continue;
        if (std::abs(glm::determinant(n.toScreen)) < 1e-12f) continue;
        const glm::vec2 p = glm::vec2(glm::inverse(n.toScreen) * glm::vec3(screen, 1.0f));
        const glm::vec2 lo = glm::min(n.rectMin, n.rectMax), hi = glm::max(n.rectMin, n.rectMax);
        if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y) return n.object;
    }
    return nullptr;
}

bool UiSystem::ScreenPointOf(const std::string& objectPath, glm::vec2& out) {
    Layout();
    const SceneObject* o = _scene.Find(objectPath);
    if (!o || !o->ActiveInHierarchy()) return false;
    for (const Node& n : _nodes)
        if (n.object == o) {
            out = glm::vec2(n.toScreen * glm::vec3((n.rectMin + n.rectMax) * 0.5f, 1.0f));
            return true;
        }
    return false;
}

}  // namespace engine
