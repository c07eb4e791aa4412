// Layout and hit testing of the UiSystem.

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>

#include <glm/matrix.hpp>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// glm matrices are indexed by column, so m[2] is the translation.
glm::mat3 Translate(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

// Rotation about z (the UI's only turn) and scale in x and y from the object's Transform.
glm::mat3 RotateScale(const Transform& t) {
    // The angle is where the local x axis lands in the xy plane; any tilt out of that plane is
    // ignored.
    const glm::vec3 x = t.LocalRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    const float angle = std::atan2(x.y, x.x);
    const float c = std::cos(angle), s = std::sin(angle);
    const glm::vec3 scale = t.LocalScale();
    glm::mat3 m(1.0f);
    // Each column is a turned axis times its scale, so a point is scaled first and turned second.
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
    return m;
}

// typeid of these final classes is exact and much cheaper than a dynamic_cast per type.
template <class T>
bool Is(const Component& c) {
    return typeid(c) == typeid(T);
}

// The search starts at the parent, so the object's own canvas does not count. A canvas below
// another is laid out as an ordinary child.
bool HasCanvasAbove(const SceneObject& o) {
    return o.Parent() && o.Parent()->GetComponentInParent<Canvas>() != nullptr;
}

std::size_t IndexIn(const std::vector<SceneObject*>& list, const SceneObject* o) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == o) return i;
    return list.size();
}

// True when `a` comes before `b` in the scene's depth-first order (roots in order).
bool HierarchyBefore(const SceneObject& a, const SceneObject& b) {
    // Fixed arrays keep the comparison free of allocations; a chain holds at most 64 objects,
    // counted upward from the object itself.
    constexpr std::size_t MaxDepth = 64;
    std::array<const SceneObject*, MaxDepth> ca{}, cb{};
    std::size_t na = 0, nb = 0;
    for (const SceneObject* o = &a; o && na < MaxDepth; o = o->Parent()) ca[na++] = o;
    for (const SceneObject* o = &b; o && nb < MaxDepth; o = o->Parent()) cb[nb++] = o;
    // Walk down from the roots to the first place the chains part.
    std::size_t i = na, j = nb;
    while (i > 0 && j > 0 && ca[i - 1] == cb[j - 1]) {
        --i;
        --j;
    }
    // For a panel and a button inside it, the panel's chain runs out first (i = 0, j = 1), so the
    // panel comes before. For the same object both reach 0 and the answer is false, as a strict
    // order needs.
    if (i == 0 || j == 0) return i == 0 && j != 0;  // an ancestor comes first
    const SceneObject* x = ca[i - 1];
    const SceneObject* y = cb[j - 1];
    // The chains part just below a shared parent, or among the roots, so x and y are found in the
    // same list.
    const std::vector<SceneObject*>& siblings = x->Parent() ? x->Parent()->Children() : x->GetScene().Roots();
    return IndexIn(siblings, x) < IndexIn(siblings, y);
}

}  // namespace

void UiSystem::AddCanvas(Canvas& canvas) {
    if (std::find(_activeCanvases.begin(), _activeCanvases.end(), &canvas) == _activeCanvases.end())
        _activeCanvases.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) { std::erase(_activeCanvases, &canvas); }

// The first component of each type wins. Image and text share one slot, so whichever comes first
// on the object hides the other.
UiSystem::Parts UiSystem::PartsOf(const SceneObject& o) {
    Parts parts;
    for (const auto& owned : o.Components()) {
        Component& c = *owned;
        if (Is<RectTransform>(c)) { if (!parts.rect) parts.rect = static_cast<RectTransform*>(&c); }
        else if (Is<UiImage>(c)) { if (!parts.image && !parts.text) parts.image = static_cast<UiImage*>(&c); }
        else if (Is<Text>(c)) { if (!parts.image && !parts.text) parts.text = static_cast<Text*>(&c); }
        else if (Is<Slider>(c)) { if (!parts.slider) parts.slider = static_cast<Slider*>(&c); }
    }
    return parts;
}

// Rebuilds the nodes depth first, canvas by canvas. Drawing runs through this order forwards and
// Raycast backwards, so a change to it changes both what covers what and what gets pressed.
void UiSystem::Layout() {
    const App& app = _scene.GetApp();
    const glm::vec2 screen(static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight));

    // The id is checked before the pointer is used, since a RectTransform may have gone with its
    // object. Clearing first leaves no old rectangle on elements that drop out of this layout.
    for (auto& [id, rt] : _laidOut)
        if (_scene.IsAlive(id)) rt->ClearLayout();
    _laidOut.clear();
    _nodes.clear();

    _canvases.clear();
    for (Canvas* c : _activeCanvases)
        if (!c->Object().IsDestroyed() && c->Object().ActiveInHierarchy() && !HasCanvasAbove(c->Object()))
            _canvases.push_back(c);
    // By sort order, then hierarchy order; insertion sort allocates nothing and the list is short.
    auto before = [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return HierarchyBefore(a->Object(), b->Object());
    };
    for (std::size_t i = 1; i < _canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && before(_canvases[j], _canvases[j - 1]); --j)
            std::swap(_canvases[j - 1], _canvases[j]);

    for (Canvas* canvas : _canvases) {
        const float scale = canvas->ScaleFor(screen);
        // Canvas units have their zero at the screen's centre. A 1920x1080 screen at scale 2 gives
        // a 960x540 canvas from (-480, -270) to (480, 270), and x = 480 maps to 480 * 2 + 960 =
        // 1920.
        const glm::vec2 size = screen / scale;
        glm::mat3 toScreen = Translate(screen * 0.5f);
        toScreen[0][0] = toScreen[1][1] = scale;
        const Node root{&canvas->Object(), canvas, toScreen, -size * 0.5f, size * 0.5f, PartsOf(canvas->Object())};
        _nodes.push_back(root);
        // A root canvas always spans the screen: its RectTransform receives the result, but its
        // anchors and size are not read.
        if (RectTransform* rt = root.parts.rect) {
            rt->SetLayout(root.rectMin, root.rectMax, root.toScreen, canvas);
            _laidOut.emplace_back(root.object->Id(), rt);
        }
        LayoutChildren(root);
    }
}

// Leaves lo and hi alone when no inset is positive. Insets are in pixels: at scale 2, a left inset
// of 100 moves the left edge of a parent starting at -480 to -430. They come off the parent's own
// rectangle, so they match the screen's edges only where the parent does.
void UiSystem::SafeAnchors(const Node& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2& lo,
                           glm::vec2& hi) const {
    const App& app = _scene.GetApp();
    const App::Insets& inset = app.safeArea;
    if (inset.left <= 0.0f && inset.right <= 0.0f && inset.top <= 0.0f && inset.bottom <= 0.0f) return;
    const float scale = parent.canvas->ScaleFor(glm::vec2(static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)));
    // The parent's rectangle shrunk by the insets, in canvas units; the anchors pick from that.
    const glm::vec2 safeMin = parent.rectMin + glm::vec2(inset.left, inset.bottom) / scale;
    const glm::vec2 safeMax = parent.rectMax - glm::vec2(inset.right, inset.top) / scale;
    lo = safeMin + anchorMin * (safeMax - safeMin);
    hi = safeMin + anchorMax * (safeMax - safeMin);
}

void UiSystem::LayoutChildren(const Node& parent) {
    // A slider places its fill and handle before they are laid out.
    if (parent.parts.slider) parent.parts.slider->UpdateVisuals();
    const glm::vec2 parentSize = parent.rectMax - parent.rectMin;
    for (SceneObject* child : parent.object->Children()) {
        // ActiveSelf is enough, because the children of an inactive object are never reached.
        if (!child->ActiveSelf() || child->IsDestroyed()) continue;
        // An object without a RectTransform fills its parent.
        glm::vec2 anchorMin(0.0f), anchorMax(1.0f), pivot(0.5f), anchored(0.0f), sizeDelta(0.0f);
        const Parts parts = PartsOf(*child);
        RectTransform* rt = parts.rect;
        if (rt) {
            anchorMin = rt->anchorMin;
            anchorMax = rt->anchorMax;
            pivot = rt->pivot;
            anchored = rt->anchoredPosition;
            sizeDelta = rt->sizeDelta;
        }
        glm::vec2 lo = parent.rectMin + anchorMin * parentSize;
        glm::vec2 hi = parent.rectMin + anchorMax * parentSize;
        if (rt && rt->safeArea) SafeAnchors(parent, anchorMin, anchorMax, lo, hi);
        // sizeDelta is added to the span between the anchors. In a parent 200 wide, anchors 0 and
        // 1 with -20 give 180; with equal anchors the span is zero and sizeDelta is the whole
        // size.
        const glm::vec2 size = hi - lo + sizeDelta;
        const glm::vec2 origin = lo + (hi - lo) * pivot + anchored;
        // Read from the right: scale and turn about the pivot, move to the origin in the parent's
        // space, then apply the parent's own placement. The rect is stored around the pivot so
        // that local zero is the turning point.
        Node node{child, parent.canvas, parent.toScreen * Translate(origin) * RotateScale(child->GetTransform()),
                  -pivot * size, (1.0f - pivot) * size, parts};
        _nodes.push_back(node);
        if (rt) {
            rt->SetLayout(node.rectMin, node.rectMax, node.toScreen, node.canvas);
            _laidOut.emplace_back(child->Id(), rt);
        }
        // Passes the local node, not the element in _nodes, because the recursion appends to that
        // vector and may move its contents.
        LayoutChildren(node);
    }
}

// Runs from the last node to the first, so the topmost hit wins. Graphics that are no raycast
// target let the point through to what lies beneath.
SceneObject* UiSystem::Raycast(glm::vec2 screen) const {
    for (std::size_t i = _nodes.size(); i-- > 0;) {
        const Node& n = _nodes[i];
        // Handlers run between layout and this test may have hidden or destroyed objects.
        if (n.object->IsDestroyed() || !n.object->ActiveInHierarchy()) continue;
        const Graphic* g = n.parts.image ? static_cast<const Graphic*>(n.parts.image) : n.parts.text;
        if (!g || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
        // An element scaled to nothing has no inverse matrix and cannot be hit.
        if (std::abs(glm::determinant(n.toScreen)) < 1e-12f) continue;
        // Taking the point into the element's own space turns the test of a rotated rectangle into
        // a plain box test.
        const glm::vec2 p = glm::vec2(glm::inverse(n.toScreen) * glm::vec3(screen, 1.0f));
        // A negative sizeDelta can invert the rect, so its corners are sorted first.
        const glm::vec2 lo = glm::min(n.rectMin, n.rectMax), hi = glm::max(n.rectMin, n.rectMax);
        if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y) return n.object;
    }
    return nullptr;
}

std::vector<UiSystem::PressTarget> UiSystem::PressTargets() {
    Layout();
    std::vector<PressTarget> out;
    for (const Node& n : _nodes) {
        const Graphic* g = n.parts.image ? static_cast<const Graphic*>(n.parts.image) : n.parts.text;
        if (!g || !g->raycastTarget || !g->IsActiveAndEnabled() || !n.object->ActiveInHierarchy()) continue;
        SceneObject* handler = HandlerObject(n.object);
        if (!handler) continue;
        // Starts inside out, so the first corner sets both bounds. For a turned element the result
        // is the upright box around it, larger than the element itself.
        PressTarget t{n.object, handler, glm::vec2(INFINITY), glm::vec2(-INFINITY)};
        for (const glm::vec2 corner : {n.rectMin, n.rectMax, glm::vec2(n.rectMin.x, n.rectMax.y), glm::vec2(n.rectMax.x, n.rectMin.y)}) {
            const glm::vec2 p(n.toScreen * glm::vec3(corner, 1.0f));
            t.min = glm::min(t.min, p);
            t.max = glm::max(t.max, p);
        }
        out.push_back(t);
    }
    return out;
}

// Lays out first, so the point reflects the current scene. It is the rectangle's centre, not its
// pivot, and an object under no active canvas gives false.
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
