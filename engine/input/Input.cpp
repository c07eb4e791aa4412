/*
 * Keeps two kinds of state: what is held now, and edges that stay latched until the next
 * BeginFrame. The key, pad and mouse-button setters compare the new state with the held one to
 * find an edge, so a repeated down adds no second press. BeginFrame has to run before a frame's
 * events are fed in, or their edges are wiped before game code sees them.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

// Both keys of a side count once: A with Left is -1, and adding D gives 0.
float Input::GetAxis(std::string_view name) const {
    auto axis = [this](Key negA, Key negB, Key posA, Key posB) {
        const float neg = (GetKey(negA) || GetKey(negB)) ? 1.0f : 0.0f;
        const float pos = (GetKey(posA) || GetKey(posB)) ? 1.0f : 0.0f;
        return pos - neg;
    };
    if (name == "Horizontal") return axis(Key::Left, Key::A, Key::Right, Key::D);
    if (name == "Vertical") return axis(Key::Down, Key::S, Key::Up, Key::W);
    return 0.0f;
}

bool Input::AnyKey() const {
    if (std::any_of(_keys.begin(), _keys.end(), [](bool b) { return b; })) return true;
    if (_mouseHeld) return true;
    if (std::any_of(_pointers.begin(), _pointers.end(), [](const Pointer& p) { return p.down; })) return true;
    return std::any_of(_padButtons.begin(), _padButtons.end(), [](bool b) { return b; });
}

bool Input::AnyKeyDown() const {
    auto any = [](const auto& flags) { return std::any_of(flags.begin(), flags.end(), [](bool b) { return b; }); };
    if (_otherKeyPressed || _mousePressed || any(_keysPressed) || any(_padPressed)) return true;
    return std::any_of(_pointers.begin(), _pointers.end(), [](const Pointer& p) { return p.pressed; });
}

void Input::SetKey(Key key, bool down) {
    const size_t i = Index(key);
    if (down && !_keys[i]) _keysPressed[i] = true;
    if (!down && _keys[i]) _keysReleased[i] = true;
    _keys[i] = down;
}

void Input::SetPadButton(PadButton b, bool down) {
    const auto i = static_cast<size_t>(b);
    if (down && !_padButtons[i]) _padPressed[i] = true;
    _padButtons[i] = down;
}

void Input::SetMouseButtonHeld(bool held) {
    if (held && !_mouseHeld) _mousePressed = true;
    _mouseHeld = held;
}

void Input::BeginFrame() {
    _keysPressed.fill(false);
    _keysReleased.fill(false);
    _padPressed.fill(false);
    _otherKeyPressed = false;
    _mousePressed = false;
    // A lifted pointer stays listed for the frame of its release, so readers see the edge, and is
    // dropped here.
    std::erase_if(_pointers, [](const Pointer& p) { return !p.down; });
    for (Pointer& p : _pointers) {
        p.pressed = false;
        p.released = false;
    }
}

// An id still listed is reused, so a lift and a new touch within one frame share one entry, with
// both released and pressed set.
void Input::PointerDown(int id, glm::vec2 position) {
    for (Pointer& p : _pointers)
        if (p.id == id) {
            p.position = position;
            p.down = p.pressed = true;
            return;
        }
    _pointers.push_back(Pointer{id, position, true, true, false});
}

void Input::PointerMove(int id, glm::vec2 position) {
    for (Pointer& p : _pointers)
        if (p.id == id) p.position = position;
}

void Input::PointerUp(int id, glm::vec2 position) {
    for (Pointer& p : _pointers)
        if (p.id == id) {
            p.position = position;
            p.down = false;
            p.released = true;
        }
}

// Keys go through SetKey so that held ones latch a release; pad buttons have no release edge and
// are simply cleared.
void Input::ReleaseAll() {
    for (size_t i = 0; i < _keys.size(); ++i) SetKey(static_cast<Key>(i), false);
    _padButtons.fill(false);
    _padAxes.fill(0.0f);
    _mouseHeld = false;
    for (Pointer& p : _pointers)
        if (p.down) {
            p.down = false;
            p.released = true;
        }
}

}  // namespace engine
