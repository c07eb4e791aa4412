/*
 * Routes pointer input to UI objects and drives a scene's layout and drawing. BeforeFrame lays out
 * and then turns the input's pointers into Press, Drag and Lift calls, which send events through
 * Deliver. The state they share is _held, one entry per pressed pointer, which fixes the receiving
 * object from press to lift. Render lays out again before it builds and submits the draw list.
 */
#include "engine/ui/UiSystem.h"

#include <ostream>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world, glm::vec2 screenSize) {
    // Without a camera, world x and y are already taken as screen pixels.
    if (!camera) return {world.x, world.y};
    return camera->WorldToScreen(world, Viewport{0.0f, 0.0f, screenSize.x, screenSize.y}).position;
}

UiSystem::UiSystem(Scene& scene, UiSettings settings) : _scene(scene), _settings(std::move(settings)) {}

UiSystem::~UiSystem() {
    // Texture ids mean something only to the renderer that made them, so they are released only
    // while the app still uses that same one.
    if (_textureRenderer && _textureRenderer == _scene.GetApp().renderer) {
        for (auto& [key, entry] : _textures) _textureRenderer->DestroyTexture(entry.id);
        _atlas.Release(*_textureRenderer);
    }
}

std::unique_ptr<SceneSystem> MakeUiSystem(Scene& scene) { return std::make_unique<UiSystem>(scene); }

SceneSystemFactory::Maker UiSystemMaker(UiSettings settings) {
    return [settings](Scene& scene) -> std::unique_ptr<SceneSystem> { return std::make_unique<UiSystem>(scene, settings); };
}

void UiSystem::Log(const std::string& message) const {
    if (std::ostream* log = _scene.GetApp().log) *log << "ui: " << message << "\n";
}

void UiSystem::BeforeFrame() {
    Layout();
    RoutePointers();
}

void UiSystem::Render() {
    Renderer* r = _scene.GetApp().renderer;
    // A headless renderer draws nothing: the list would go unread. Pointers are laid out for
    // before the frame, and ScreenPointOf lays out for itself.
    if (r && !r->WantsScene()) return;
    // Laid out again because the behaviours' steps since BeforeFrame may have moved things; the
    // draw list is built from this result.
    Layout();
    BuildDrawList();
    if (r) Submit(*r);
}

// --- pointer routing ---

std::size_t UiSystem::FindHeld(int pointerId) const {
    for (std::size_t i = 0; i < _held.size(); ++i)
        if (_held[i].pointerId == pointerId) return i;
    // The size stands for "not found"; callers compare against it before indexing.
    return _held.size();
}

SceneObject* UiSystem::PointerTarget(int pointerId) const {
    const std::size_t i = FindHeld(pointerId);
    return i < _held.size() ? _held[i].target.Get() : nullptr;
}

namespace {

// A Behaviour can be disabled on its own, while other components depend only on their object being
// active.
bool Receives(const Component& c) {
    if (const auto* b = dynamic_cast<const Behaviour*>(&c)) return b->IsActiveAndEnabled();
    return c.Object().ActiveInHierarchy();
}

}  // namespace

// A disabled handler does not end the search: the press passes on to the nearest ancestor with one
// that can receive it.
SceneObject* UiSystem::HandlerObject(SceneObject* hit) const {
    for (SceneObject* o = hit; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (dynamic_cast<PointerHandler*>(c.get()) && Receives(*c)) return o;
    return nullptr;
}

void UiSystem::Deliver(SceneObject* target, PointerEventType type, const PointerEventData& data) {
    if (!target || target->IsDestroyed()) return;
    // By index: a handler may add components.
    for (std::size_t i = 0; i < target->Components().size(); ++i) {
        Component* c = target->Components()[i].get();
        auto* h = dynamic_cast<PointerHandler*>(c);
        // Checked at each component's turn, so one disabled by an earlier handler of the same
        // event is skipped.
        if (!h || !Receives(*c)) continue;
        switch (type) {
            case PointerEventType::PointerDown: h->OnPointerDown(data); break;
            case PointerEventType::PointerUp: h->OnPointerUp(data); break;
            case PointerEventType::Drag: h->OnDrag(data); break;
            case PointerEventType::PointerClick: h->OnPointerClick(data); break;
        }
    }
}

void UiSystem::RoutePointers() {
    const Input* input = _scene.GetApp().input;
    if (!input) return;
    // _seen runs parallel to _held, so whatever adds or removes an entry in one must do the same
    // in the other. Lift erases only from _held, hence the matching erase after each call inside
    // the loop.
    _seen.assign(_held.size(), false);
    for (const Pointer& p : input->Pointers()) {
        std::size_t i = FindHeld(p.id);
        if (p.pressed) {
            // Down again without an up seen: the old press ends without a click.
            if (i < _held.size()) {
                Lift(i, p.position, false);
                _seen.erase(_seen.begin() + static_cast<std::ptrdiff_t>(i));
            }
            Press(p);
            _seen.push_back(true);
            i = _held.size() - 1;
        }
        if (i >= _held.size()) continue;  // held since before this scene: not ours
        _seen[i] = true;
        // A new press already starts at this position and needs no drag. A pointer both pressed
        // and released since the last frame still gets its down and up in this one pass.
        if (!p.pressed && p.position != _held[i].last) Drag(i, p.position);
        if (!p.down) {
            Lift(i, p.position, true);
            _seen.erase(_seen.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Pointers that vanished without an up (focus lost): end them without a click.
    for (std::size_t i = _held.size(); i-- > 0;)
        if (!_seen[i]) Lift(i, _held[i].last, false);
}

void UiSystem::Press(const Pointer& p) {
    SceneObject* hit = Raycast(p.position);
    SceneObject* target = HandlerObject(hit);
    // Recorded even when the target is null, so a finger that went down on nothing cannot pick up
    // an object by sliding onto it. It is stored before delivery, so PointerTarget already answers
    // inside the down handler.
    _held.push_back(Held{p.id, ObjectRef(target), p.position, p.position});
    PointerEventData e;
    e.pointerId = p.id;
    e.position = e.pressPosition = p.position;
    e.pointerPress = target;
    e.pointerCurrent = hit;
    Deliver(target, PointerEventType::PointerDown, e);
}

void UiSystem::Drag(std::size_t i, glm::vec2 position) {
    Held& h = _held[i];
    PointerEventData e;
    e.pointerId = h.pointerId;
    e.position = position;
    e.delta = position - h.last;
    e.pressPosition = h.pressPosition;
    e.pointerPress = h.target.Get();
    // Moved on even when the target is gone, so the next delta covers one step only: from (100,
    // 50) to (110, 45) gives (10, -5).
    h.last = position;
    if (!e.pointerPress) return;
    e.pointerCurrent = Raycast(position);
    Deliver(e.pointerPress, PointerEventType::Drag, e);
}

void UiSystem::Lift(std::size_t i, glm::vec2 position, bool allowClick) {
    // A copy, since the entry is erased before any handler runs; by then PointerTarget no longer
    // reports this pointer.
    const Held h = _held[i];
    _held.erase(_held.begin() + static_cast<std::ptrdiff_t>(i));
    SceneObject* target = h.target.Get();
    if (!target) return;
    PointerEventData e;
    e.pointerId = h.pointerId;
    e.position = position;
    e.delta = position - h.last;
    e.pressPosition = h.pressPosition;
    e.pointerPress = target;
    e.pointerCurrent = Raycast(position);
    // Decided before the up handlers run, which may change what is under the pointer.
    const bool click = allowClick && HandlerObject(e.pointerCurrent) == target;
    Deliver(target, PointerEventType::PointerUp, e);
    // Deliver checks the target again, so an object the up handler marked destroyed gets no click.
    if (click) Deliver(target, PointerEventType::PointerClick, e);
}

}  // namespace engine
